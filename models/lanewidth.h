// How wide the lanes of the stops' minute loop are: pairs of doubles (SSE2,
// which every x86-64 processor has) or fours (AVX2), chosen at start for the
// machine. Both give the same results bit for bit.
#pragma once

namespace lanewidth {

enum class path { pairs, fours, eights };

// Whether this machine can run `p`.
bool runs(path p);

// The path the stops take: the widest this machine runs, unless use() chose.
path current();

// Makes the stops take `p`, which this machine must run; for the tests and
// benchmarks of each path.
void use(path p);

extern path taken;
inline bool eights() { return taken == path::eights; }
// Whether the stops take four lanes or more: a model whose compartments do not
// come eight at a time takes fours where eights were chosen.
inline bool fours() { return taken != path::pairs; }

}  // namespace lanewidth

// How wide the lanes of the stops' minute loop are: pairs of doubles (SSE2,
// which every x86-64 processor has) or fours (AVX2), chosen at start for the
// machine. Both give the same results bit for bit.
#pragma once

namespace lanewidth {

enum class path { pairs, fours };

// Whether this machine can run `p`.
bool runs(path p);

// The path the stops take: the widest this machine runs, unless use() chose.
path current();

// Makes the stops take `p`, which this machine must run; for the tests and
// benchmarks of each path.
void use(path p);

extern path taken;
inline bool fours() { return taken == path::fours; }

}  // namespace lanewidth

#include "models/lanewidth.h"

namespace {

#if defined(__x86_64__)
// The processor's word on AVX2, and the system's that it keeps the wide
// registers: the compiler's runtime asks both, once initialised (static
// objects may start before its own).
const bool machine_runs_fours = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));
#else
const bool machine_runs_fours = false;
#endif

}  // namespace

namespace lanewidth {

path taken = machine_runs_fours ? path::fours : path::pairs;

bool runs(path p)
{
    return p == path::pairs || (p == path::fours && machine_runs_fours);
}

path current() { return taken; }

void use(path p)
{
    if (runs(p))
        taken = p;
}

}  // namespace lanewidth

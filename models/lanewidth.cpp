#include "models/lanewidth.h"

namespace {

bool fours_run()
{
#if defined(__x86_64__)
    // The processor's word on AVX2, and the system's that it keeps the wide
    // registers: the compiler's runtime asks both.
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

bool eights_run()
{
#if defined(__x86_64__)
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f");
#else
    return false;
#endif
}

const bool machine_runs_fours = fours_run();
const bool machine_runs_eights = machine_runs_fours && eights_run();

}  // namespace

namespace lanewidth {

path taken = machine_runs_eights ? path::eights : machine_runs_fours ? path::fours : path::pairs;

bool runs(path p)
{
    return p == path::pairs || (p == path::fours && machine_runs_fours) || (p == path::eights && machine_runs_eights);
}

path current() { return taken; }

void use(path p)
{
    if (runs(p))
        taken = p;
}

}  // namespace lanewidth

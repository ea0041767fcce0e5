#include "models/coefficients16.h"

#include <algorithm>
#include <cmath>

namespace coefficients16 {

namespace {

// An a or b coefficient weighted for the gas's nitrogen and helium.
float mean(float nitrogen, float helium, double n2, double he, double inert)
{
    return static_cast<float>((static_cast<double>(nitrogen) * n2 + static_cast<double>(helium) * he) / inert);
}

}  // namespace

void weighted::weigh(float nitrogen, float helium)
{
    n2 = nitrogen;
    he = helium;
    const double fn2 = nitrogen, fhe = helium;
    const double inert = fn2 + fhe;
    // With one inert gas alone the weighting gives that gas's coefficients
    // exactly: a coefficient times a float fraction is exact in double, and
    // so is that product divided by the same fraction again.
    const bool nitrogen_only = fhe == 0.0 && std::isfinite(fn2) && fn2 != 0.0;
    const bool helium_only = fn2 == 0.0 && std::isfinite(fhe) && fhe != 0.0;
    if (inert == 0.0 || nitrogen_only || helium_only) {
        std::copy_n(helium_only ? helium_a : nitrogen_a, 16, a);
        std::copy_n(helium_only ? helium_b : nitrogen_b, 16, b);
        return;
    }
    for (int i = 0; i < 16; ++i) {
        a[i] = mean(nitrogen_a[i], helium_a[i], fn2, fhe, inert);
        b[i] = mean(nitrogen_b[i], helium_b[i], fn2, fhe, inert);
    }
}

}  // namespace coefficients16

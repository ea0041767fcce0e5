#include "models/coefficients16.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace coefficients16 {

namespace {

// An a or b coefficient weighted for the gas's nitrogen and helium.
float mean(float nitrogen, float helium, double n2, double he, double inert)
{
    return static_cast<float>((static_cast<double>(nitrogen) * n2 + static_cast<double>(helium) * he) / inert);
}

}  // namespace

bool weighted::of(float nitrogen, float helium) const
{
    return std::bit_cast<std::uint32_t>(n2) == std::bit_cast<std::uint32_t>(nitrogen) &&
           std::bit_cast<std::uint32_t>(he) == std::bit_cast<std::uint32_t>(helium);
}

weighted weigh(float n2, float he)
{
    weighted w;
    w.n2 = n2;
    w.he = he;
    const double nitrogen = n2, helium = he;
    const double inert = nitrogen + helium;
    // With one inert gas alone the weighting gives that gas's coefficients
    // exactly: a coefficient times a float fraction is exact in double, and
    // so is that product divided by the same fraction again.
    const bool nitrogen_only = helium == 0.0 && std::isfinite(nitrogen) && nitrogen != 0.0;
    const bool helium_only = nitrogen == 0.0 && std::isfinite(helium) && helium != 0.0;
    if (inert == 0.0 || nitrogen_only || helium_only) {
        for (int i = 0; i < 16; ++i) {
            w.a[i] = helium_only ? helium_a[i] : nitrogen_a[i];
            w.b[i] = helium_only ? helium_b[i] : nitrogen_b[i];
        }
        return w;
    }
    for (int i = 0; i < 16; ++i) {
        w.a[i] = mean(nitrogen_a[i], helium_a[i], nitrogen, helium, inert);
        w.b[i] = mean(nitrogen_b[i], helium_b[i], nitrogen, helium, inert);
    }
    return w;
}

}  // namespace coefficients16

// The 16-compartment model's a (atm) and b coefficients by compartment, for
// nitrogen and for helium, and the same weighted for a gas of both.
#pragma once

#include <bit>
#include <cstdint>

namespace coefficients16 {

// The model takes its M-values from the nitrogen ones too.
inline constexpr float nitrogen_a[16] = {2.2f,   1.5f,   1.08f,  0.9f,   0.75f,  0.58f,  0.47f,  0.455f,
                                         0.455f, 0.455f, 0.455f, 0.38f,  0.255f, 0.255f, 0.255f, 0.255f};
inline constexpr float helium_a[16] = {2.2f,   1.5f,   1.08f,  0.9f,   0.75f,  0.58f,  0.47f,  0.455f,
                                       0.455f, 0.515f, 0.515f, 0.515f, 0.515f, 0.515f, 0.515f, 0.515f};
inline constexpr float nitrogen_b[16] = {0.82f,  0.82f,  0.825f, 0.835f, 0.845f, 0.86f,  0.87f,  0.89f,
                                         0.934f, 0.934f, 0.944f, 0.962f, 0.962f, 0.962f, 0.962f, 0.962f};
inline constexpr float helium_b[16] = {0.82f,  0.82f,  0.825f, 0.835f, 0.845f, 0.86f,  0.87f,  0.89f,
                                       0.934f, 0.926f, 0.926f, 0.926f, 0.926f, 0.926f, 0.926f, 0.926f};

// The coefficients of one gas, with the fractions they were weighed for.
struct weighted {
    float n2;
    float he;
    float a[16];
    float b[16];

    // Weighs the coefficients for a gas of these nitrogen and helium
    // fractions, each the float of the fractions' weighted mean in double; a
    // gas with neither gets the nitrogen coefficients. In place: a copy of
    // them would cost the stop that changes gas more than the weighing.
    void weigh(float nitrogen, float helium);

    // Whether these were weighed for these fractions: compared bit for bit,
    // so that a fraction that is no number still matches itself.
    bool of(float nitrogen, float helium) const
    {
        return std::bit_cast<std::uint32_t>(n2) == std::bit_cast<std::uint32_t>(nitrogen) &&
               std::bit_cast<std::uint32_t>(he) == std::bit_cast<std::uint32_t>(helium);
    }
};

}  // namespace coefficients16

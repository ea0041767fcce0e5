// The published nitrogen and helium a (atm) and b coefficients by
// compartment, transcribed for the tests independently of the model's own
// tables.
#pragma once

namespace published {

inline constexpr float nitrogen_a[16] = {2.2f,   1.5f,   1.08f,  0.9f,   0.75f,  0.58f,  0.47f,  0.455f,
                                         0.455f, 0.455f, 0.455f, 0.38f,  0.255f, 0.255f, 0.255f, 0.255f};
inline constexpr float helium_a[16] = {2.2f,   1.5f,   1.08f,  0.9f,   0.75f,  0.58f,  0.47f,  0.455f,
                                       0.455f, 0.515f, 0.515f, 0.515f, 0.515f, 0.515f, 0.515f, 0.515f};
inline constexpr float nitrogen_b[16] = {0.82f,  0.82f,  0.825f, 0.835f, 0.845f, 0.86f,  0.87f,  0.89f,
                                         0.934f, 0.934f, 0.944f, 0.962f, 0.962f, 0.962f, 0.962f, 0.962f};
inline constexpr float helium_b[16] = {0.82f,  0.82f,  0.825f, 0.835f, 0.845f, 0.86f,  0.87f,  0.89f,
                                       0.934f, 0.926f, 0.926f, 0.926f, 0.926f, 0.926f, 0.926f, 0.926f};

}  // namespace published

// Oxygen partial pressures, atm, that decide what a diver may breathe.
#pragma once

// Below this a gas is too thin in oxygen to keep the diver conscious: the
// stop's gas choice never takes it, and the plan-file notes flag it.
inline constexpr double po2_hypoxic = 0.16;
// Above this the plan-file notes flag a gas as toxic.
inline constexpr double po2_toxic = 1.6;
// The range of a highest PO2 on decompression that a diver may choose.
inline constexpr double decompo2_lowest = 0.4;
inline constexpr double decompo2_highest = 3.0;

// The length of a tissue graph bar.
#pragma once

#include <cstdint>

// Bar length in tenths of the M-value, rounded up. Clamped before it becomes
// an integer: anything past 21 draws the same as 21, and a ratio that is no
// number draws no bar.
std::int16_t bartenths(float tension, float mvalue);

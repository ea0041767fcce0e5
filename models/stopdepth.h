// The depth of the next decompression stop for a ceiling: stops lie on a
// 10 ft grid, at the first grid depth not shallower than the ceiling. The
// models hold their stops there and the ascent chooses its gas for it.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

inline std::int16_t stopdepth_for(float ceiling)
{
    const double grid = std::ceil(static_cast<double>(ceiling) / 10.0) * 10.0;
    // Clamped so that the conversion is defined for any ceiling; fmax takes
    // the bound for a value that is no number.
    const double lowest = std::numeric_limits<std::int16_t>::min();
    const double highest = std::numeric_limits<std::int16_t>::max();
    return static_cast<std::int16_t>(std::fmin(std::fmax(grid, lowest), highest));
}

// The depth of the next decompression stop for a ceiling: stops lie on a
// 10 ft grid, at the first grid depth not shallower than the ceiling. The
// models hold their stops there and the ascent chooses its gas for it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

// The spacing of decompression stops, ft.
inline constexpr double stop_grid_feet = 10.0;

inline std::int16_t stopdepth_for(float ceiling)
{
    constexpr std::int16_t lowest = std::numeric_limits<std::int16_t>::min();
    constexpr std::int16_t highest = std::numeric_limits<std::int16_t>::max();
    // Past 40000 ft either way the depth is clamped to its range anyway; a
    // ceiling that is no number gives the lowest.
    const double tens = static_cast<double>(ceiling) / stop_grid_feet;
    if (!(tens > -4000.0))
        return lowest;
    if (tens >= 4000.0)
        return highest;
    // Rounded up to a whole number of tens: the conversion cuts towards zero.
    int grid = static_cast<int>(tens);
    if (grid < tens)
        ++grid;
    constexpr int grid_step = static_cast<int>(stop_grid_feet);
    return static_cast<std::int16_t>(std::clamp(grid * grid_step, static_cast<int>(lowest), static_cast<int>(highest)));
}

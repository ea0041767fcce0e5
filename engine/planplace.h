// Where a plan is and in what unit it counts: its depths are whole feet or
// whole metres, its stops lie on a grid of 10 ft or 3 m down to its last
// stop, and its water and surface pressure say where each gas may be
// breathed. A plan without settings of its own is in feet at sea level in
// the models' water, as the interactive program plans.
#pragma once

#include "gas/units.h"

struct planplace {
    bool metric = false;
    int laststop = 0;  // in the plan's unit; 0: one step of the grid
    units::site water = {};
    // Whether the water or the surface pressure is the plan's own; if not,
    // gas use and the doses read a depth in feet as they always have.
    bool ownwater = false;

    units::depth at(int depth) const { return metric ? units::depth::metres(depth) : units::depth::feet(depth); }
    double tenths(int depth) const { return static_cast<double>(at(depth).tenthmm()); }
    // A depth in tenths of a millimetre in the plan's unit.
    double inunit(double tenths) const
    {
        return tenths / (metric ? units::tenths_per_metre : units::tenths_per_foot);
    }
    units::rate rate(int perminute) const
    {
        return metric ? units::rate::metresperminute(perminute) : units::rate::feetperminute(perminute);
    }
    int grid() const { return metric ? 3 : 10; }
    int last() const { return laststop > 0 ? laststop : grid(); }
    // The stop above one at `depth`: the next grid depth up, or the surface
    // once that is shallower than the last stop.
    int above(int depth) const
    {
        const int up = depth > 0 ? (depth - 1) / grid() * grid() : 0;
        return up < last() ? 0 : up;
    }
    // The depth, ft, at which `w` on one atmosphere has the pressure that
    // `depth` has here: how a depth reaches gas use and the oxygen doses,
    // which count in feet of waters of their own.
    double feetin(const units::water& w, int depth) const
    {
        return ownwater ? w.feet(ambient(depth) / units::bar_per_atm) : at(depth).infeet();
    }
    // Ambient pressure at `depth`, bar.
    double ambient(int depth) const { return water.surfacebar + at(depth).inmetres() * water.barpermetre; }
    // The deepest depth, in the plan's unit and not rounded, at which a gas
    // of `o2` has the partial pressure `po2` (bar).
    double deepest(float o2, float po2) const
    {
        const double metres =
            (static_cast<double>(po2) / static_cast<double>(o2) - water.surfacebar) / water.barpermetre;
        return inunit(metres * units::tenths_per_metre);
    }
};

// The tissue model chosen when a plan starts: the operations every model
// offers, each passed on to the one in use. Nothing here runs per minute; a
// stop's minutes are counted inside the model.
//
// Depths come in as units::depth and ceilings go out in tenths of a
// millimetre, the unit a depth is held in, so that a plan in feet or in
// metres reads every model the same way. The feet-based operations below
// them are the interactive program's, which plans in feet alone.
#pragma once

#include <variant>

#include "gas/mixzhl.h"
#include "gas/units.h"
#include "models/tiss12.h"
#include "models/tiss16.h"

class tissuemodel {
public:
    // `compartments` is 12 or 16; any other count is taken as 16. The
    // models count in feet of their own water, 33.44 ft to the atmosphere:
    // a depth in other water is read as the depth of the same pressure in
    // theirs. Their surface is one atmosphere whatever `water` says.
    tissuemodel(int compartments, float bias, const units::site& water = {});

    int compartments() const { return sixteen() != nullptr ? tiss16::compartments : tiss12::compartments; }
    void reset();
    void load(units::depth at, float time, const mix* gas);
    void travel(units::depth from, units::depth to, double minutes, const mix* gas);
    // The shallowest depth the diver may reach now with the gradient factor
    // `factor`, tenths of a millimetre; 0 or less when the surface is allowed.
    double ceilingat(double factor) const;
    // Holds a stop at `at` on `gas` for at least `atleast` minutes and until
    // the ceiling with `factor` is no deeper than `until` (tenths of a
    // millimetre), calling `minute()` for every minute held; 0 when it
    // outlasted its limit. Then heldminutes() and leftceilingat() tell it.
    template <class Minute>
    int hold(const mix* gas, units::depth at, double until, double factor, int atleast, Minute&& minute)
    {
        const double feet = at.infeet() * depthscale, untilfeet = until / units::tenths_per_foot * depthscale;
        if (tiss16* m = sixteen())
            return m->hold(gas, feet, untilfeet, factor, atleast, minute);
        return twelve().hold(gas, feet, untilfeet, factor, atleast, minute);
    }
    int heldminutes() const { return stagetime(); }
    double leftceilingat() const { return static_cast<double>(leftceiling()) / depthscale * units::tenths_per_foot; }

    // In feet, as the interactive program plans.
    float ceiling(double factor = 1.0) const;
    // Holds the next stop from the ceiling `entry` until the ceiling with
    // the gradient factor `factor` allows the stop above, calling `minute()`
    // for every minute held; 0 when it outlasted its limit.
    template <class Minute>
    int stop(const mix* gas, float entry, double factor, Minute&& minute)
    {
        if (tiss16* m = sixteen())
            return m->stop(gas, entry, factor, minute);
        return twelve().stop(gas, entry, factor, minute);
    }
    int stagedepth() const;
    int stagetime() const;
    // What ceiling() gave once the last stop ended.
    float leftceiling() const;
    float read(int tnumber) const;
    float getmval(int tnumber) const;

private:
    // The tests' way to set up and read a state that no dialogue reaches.
    friend struct sessionprobe;

    // Only the model in use is built.
    std::variant<tiss16, tiss12> model;
    // Feet of the models' water to a foot of the plan's: exactly 1 in theirs.
    double depthscale;

    tiss16* sixteen() { return std::get_if<tiss16>(&model); }
    const tiss16* sixteen() const { return std::get_if<tiss16>(&model); }
    tiss12& twelve() { return *std::get_if<tiss12>(&model); }
    const tiss12& twelve() const { return *std::get_if<tiss12>(&model); }
};

// The tissue model chosen when a plan starts: the operations every model
// offers, each passed on to the one in use. Nothing here runs per minute; a
// stop's minutes are counted inside the model.
//
// Depths come in as units::depth and ceilings go out in tenths of a
// millimetre, the unit a depth is held in, so that a plan in feet or in
// metres reads every model the same way. The operations in feet below them
// are the interactive program's, which plans in feet alone.
#pragma once

#include <variant>

#include "gas/mixzhl.h"
#include "gas/units.h"
#include "models/stopdepth.h"
#include "models/tiss12.h"
#include "models/tiss16.h"
#include "models/zhl16c.h"

// The model a plan asks for beside a count of compartments: ZH-L16C.
inline constexpr int zhl16c_model = 1616;

class tissuemodel {
public:
    // `model` is 12 or 16 compartments or zhl16c_model; any other value is
    // taken as 16. ZH-L16C counts in bar in the water and surface of
    // `water`. The 12- and 16-compartment models count in feet of their own
    // water, 33.44 ft to the atmosphere: a depth in other water is read as
    // the depth of the same pressure in theirs, and their surface is one
    // atmosphere whatever `water` says.
    tissuemodel(int model, float bias, const units::site& water = {});

    int compartments() const;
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
        if (zhl16c* z = std::get_if<zhl16c>(&model))
            return z->hold(gas, at, until, factor, atleast, minute);
        const double feet = at.infeet() * depthscale, untilfeet = until / units::tenths_per_foot * depthscale;
        if (tiss16* m = std::get_if<tiss16>(&model))
            return m->hold(gas, feet, untilfeet, factor, atleast, minute);
        return std::get<tiss12>(model).hold(gas, feet, untilfeet, factor, atleast, minute);
    }
    // The same, the ceiling judged on arriving at `to` after `travel`
    // minutes of ascent there, where the model can: ZH-L16C. The 12- and
    // 16-compartment models judge it at the stop, as their minute loops do.
    template <class Minute>
    int holdbefore(const mix* gas, units::depth at, units::depth to, double travel, double until, double factor,
                   int atleast, Minute&& minute)
    {
        if (zhl16c* z = std::get_if<zhl16c>(&model))
            return z->holdbefore(gas, at, to, travel, until, factor, atleast, minute);
        return hold(gas, at, until, factor, atleast, minute);
    }
    int heldminutes() const;
    double leftceilingat() const;

    // In feet, as the interactive program plans: the ceiling, and the next
    // stop of the 10 ft grid from the ceiling `entry`, held until the
    // ceiling with the gradient factor `factor` allows the stop above,
    // calling `minute()` for every minute held; 0 when it outlasted its
    // limit. What ceiling() gave once the last stop ended is leftceiling().
    float ceiling(double factor = 1.0) const;
    template <class Minute>
    int stop(const mix* gas, float entry, double factor, Minute&& minute)
    {
        if (tiss16* m = std::get_if<tiss16>(&model))
            return m->stop(gas, entry, factor, minute);
        if (tiss12* m = std::get_if<tiss12>(&model))
            return m->stop(gas, entry, factor, minute);
        const int at = stopdepth_for(entry);
        return hold(gas, units::depth::feet(at), static_cast<double>(units::depth::feet(at - 10).tenthmm()), factor, 0,
                    minute);
    }
    float leftceiling() const { return static_cast<float>(leftceilingat() / units::tenths_per_foot); }
    float read(int tnumber) const;
    float getmval(int tnumber) const;

private:
    // The tests' way to set up and read a state that no dialogue reaches.
    friend struct sessionprobe;

    // Only the model in use is built.
    std::variant<tiss16, tiss12, zhl16c> model;
    // Feet of the 12- and 16-compartment models' water to a foot of the
    // plan's: exactly 1 in theirs.
    double depthscale;
};

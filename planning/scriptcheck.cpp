/*
 * Checks a script before its directives run, stopping at the first fault. The settings are tested
 * first, since a level's depth limit depends on whether they are metric, and then the directives
 * in file order. std::visit hands each directive to the overload of wellmade that fits its type.
 * Whichever test fails fills the shared fault, whose line is 0 for a setting and the directive's
 * own line otherwise, and the false result is passed straight up.
 */
#include "planning/scriptcheck.h"

#include <cmath>
#include <variant>

#include "engine/settings.h"
#include "gas/units.h"

namespace planning {

namespace {

bool validslot(int slot) { return slot >= 0 && slot < 9; }

bool inrange(int value) { return value >= 0 && value <= most_feet_or_minutes; }

// Returns false so that a caller can record the fault and leave in a single return statement.
bool fail(scriptfault* fault, int line, const char* message)
{
    fault->line = line;
    fault->message = message;
    return false;
}

// A directive's figures as the reader bounds them, its depths by the
// settings' units.
bool wellmade(const directives::level& l, const settings& set, scriptfault* fault)
{
    if (!validslot(l.slot))
        return fail(fault, l.line, "no such gas slot");
    if (!inrange(l.depth) || !inrange(l.time))
        return fail(fault, l.line, "depth and time are whole numbers from 0 to 9999");
    // In feet this limit is the 9999 already tested, so only a metric depth can fail here: 3500
    // passes in feet and is refused in metres.
    if (l.depth > mostdepth(set.metric))
        return fail(fault, l.line, "a metric depth is a whole number of metres from 0 to 3000");
    return true;
}

// Only a cylinder has its slot tested; other kinds pass as they are. `what` must not be null, as
// it is dereferenced unchecked.
bool wellmade(const directives::gasplan& g, const settings&, scriptfault* fault)
{
    if (g.what->what == gasdirective::kind::cylinder && !validslot(g.what->set.slot))
        return fail(fault, g.line, "no such gas slot");
    return true;
}

// `gas` and `optimise`: a slot.
template <class Slotted>
    requires requires(Slotted s) { s.slot; }
// The constraint makes this template win over the unconstrained one below for a type with a slot.
// A level has a slot too, but its non-template overload is preferred.
bool wellmade(const Slotted& s, const settings&, scriptfault* fault)
{
    return validslot(s.slot) || fail(fault, s.line, "no such gas slot");
}

// The rest hold no figure.
template <class Bare>
bool wellmade(const Bare&, const settings&, scriptfault*)
{
    return true;
}

// Minutes held on the ascent: 0 to `most`, and none unless the file gave them.
bool heldwithin(int minutes, bool given, int most) { return minutes >= 0 && minutes <= most && (minutes == 0 || given); }

// What is wrong with the settings a plan file adds, or null.
const char* addedfault(const settings& set)
{
    // NaN differs from 0, so the tests below would take it for a given value and report a range;
    // it gets its own message first.
    if (std::isnan(set.density) || std::isnan(set.surfacembar) || std::isnan(set.metricrate) ||
        std::isnan(set.decorate))
        return "a setting is not a number";
    // 0 means not given and passes, though the message counts from 1. A speed of 91 is refused in
    // a metric file and accepted in feet.
    if (set.descent < 0 || set.descent > mostspeed(set.metric) || set.ascent < 0 ||
        set.ascent > mostspeed(set.metric))
        return set.metric ? "descent and ascent lie within 1 to 90 m/min"
                          : "descent and ascent lie within 1 to 300 ft/min";
    if (set.metric && !set.unitsgiven)
        return "metric without units given";
    if (set.metricrate != 0.0f && !(set.metric && litresrate_allowed(set.metricrate)))
        return "a metric breathing rate lies within 5 to 50 l/min, in a metric plan only";
    // The unit decides the test: litres need only lie in a range, while cubic feet must equal a
    // menu entry exactly.
    if (set.decorate != 0.0f && !(set.metric ? litresrate_allowed(set.decorate) : rateentry(set.decorate) >= 0))
        return "the ascent's breathing rate is one of the menu's, or within 5 to 50 l/min in a metric plan";
    if (set.density != 0.0f && !density_allowed(set.density))
        return "the water's density lies within 0.990 to 1.050 kg/l";
    if (set.altitude < -1 || set.altitude > most_altitude)
        return "the altitude lies within 0 to 6000 m";
    if (set.altitude >= 0) {
        // The pressure must be the very float that the altitude converts to, so an altitude with
        // the pressure left at 0 is refused. The 500 mbar minimum is not applied here, as the
        // standard atmosphere at 6000 m is about 472 mbar.
        if (set.surfacembar != static_cast<float>(units::surfacembar(static_cast<double>(set.altitude))))
            return "the pressure at the surface is the standard atmosphere's at the altitude";
    } else if (set.surfacembar != 0.0f && !within(set.surfacembar, static_cast<float>(least_surface_mbar),
                                                   static_cast<float>(most_surface_mbar))) {
        return "the pressure at the surface lies within 500 to 1100 mbar";
    }
    if (set.laststop != 0 && !laststop_allowed(set.laststop, set.metric))
        return set.metric ? "the last stop is at 3 or 6 m" : "the last stop is at 10 or 20 ft";
    if (!heldwithin(set.switchminutes, set.switchgiven, most_switch_minutes))
        return "a gas switch is held 0 to 10 minutes";
    if (!heldwithin(set.safetyminutes, set.safetygiven, most_safety_minutes))
        return "a safety stop is held 0 to 10 minutes";
    return nullptr;
}

}  // namespace

bool wellmade(const planscript& script, scriptfault* fault)
{
    const settings& set = script.set;
    if (set.rateindex < 0 || set.rateindex >= sacrate_entries || set.biasindex < 0 || set.biasindex > 3 ||
        (set.model != 12 && set.model != 16 && set.model != zhl16c_model))
        return fail(fault, 0, "no such rate, model or bias");
    // Without po2set the value is ignored, whatever it holds.
    if (set.po2set && !decompo2_allowed(set.po2))
        return fail(fault, 0, "the highest PO2 lies within 0.4 to 3.0");
    if (set.gflow > 0 && set.biasindex != 0)
        return fail(fault, 0, "gradient factors take the normal bias only");
    if (set.model == zhl16c_model && set.biasindex != 0)
        return fail(fault, 0, "the ZH-L16C model takes the normal bias only");
    if (const char* wrong = addedfault(set))
        return fail(fault, 0, wrong);
    // This refuses an altitude with the other models too, because addedfault has already required
    // a pressure to go with it.
    if (set.model != zhl16c_model && set.surfacembar != 0.0f)
        return fail(fault, 0, "a surface pressure of its own takes the ZH-L16C model");
    for (const directive& d : script.steps)
        if (!std::visit([&set, fault](const auto& each) { return wellmade(each, set, fault); }, d))
            return false;
    return true;
}

}  // namespace planning

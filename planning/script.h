// A plan file as its reader gives it to the runner: the settings of one
// session and the directives after them in order.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <memory>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/settings.h"
#include "planning/cylinders.h"

namespace planning {

// When a plan's dive begins in the logbook formats; year 0: not given.
struct plandate {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0;
    int line = 0;  // of the `date` that gave it
};

// The start of the first dive when the file has no `date`.
inline constexpr plandate default_date{2000, 1, 1, 9, 0};

// `model zhl16c`, beside the 12 and 16 compartments of `model 12|16`.
inline constexpr int zhl16c_model = 1616;

// The settings of the start-up dialogue, fixed before the first other
// directive, and those a plan file adds, fixed before the first level.
struct settings {
    int rateindex = 3;   // rate menu a..i as 0..8: 0.2 to 1.0 cu ft/min; 0.5 by default
    int model = 16;      // 12 or 16 compartments, or zhl16c_model
    int biasindex = 0;   // bias menu a..d: normal, -5%, -10%, -20%; normal only with zhl16c_model
    bool po2set = false; // po2 given; otherwise the bias's default
    float po2 = 0.0f;    // highest PO2 on decompression, atm, when po2set
    // Travel and gradient factors; 0 when not given (with zhl16c_model the
    // model itself, as gf 100 100).
    int descent = 0;     // the file's unit of depth a minute: ft/min, m/min in a metric file
    int ascent = 0;      // likewise
    int gflow = 0;       // percent
    int gfhigh = 0;      // percent
    plandate date;       // the `date` directive, for the logbook formats

    // Where the dive is and in what units, and how its ascent stops; each
    // field's zero (false) is "not given", which keeps the table of a file
    // without them as it has always been.
    bool metric = false;        // `units metric`: the file's depths in m, its travel in m/min, its rates in l/min
    bool unitsgiven = false;    // `units` given, either way
    float density = 0.0f;       // `water`, kg/l, 0.990 to 1.050
    float surfacembar = 0.0f;   // `altitude` (by the standard atmosphere) or `surface` (500 to 1100), mbar
    int altitude = -1;          // `altitude`, m, 0 to 6000; -1 when not given
    int laststop = 0;           // `laststop`, in the file's unit of depth: 3 or 6 m, 10 or 20 ft
    int switchminutes = 0;      // `switch`: minutes held at a gas switch, 0 to 10
    bool switchgiven = false;   // `switch` given, 0 too
    int safetyminutes = 0;      // `safetystop`: minutes held at the last stop on top of what it owes, 0 to 10
    bool safetygiven = false;   // `safetystop` given, 0 too
    float metricrate = 0.0f;    // `rate` in a metric file, l/min, 5 to 50 (then rateindex is unused)
    float decorate = 0.0f;      // `rate`'s second value, for the ascent and its stops: a menu's cu ft/min,
                                // or l/min (5 to 50) in a metric file

    // Whether the file asks for travel or gradient factors, which the
    // tables' data then carry.
    bool rulesgiven() const { return descent > 0 || ascent > 0 || gflow > 0; }
    // Whether the file asks for any of the settings of the standard
    // ascent (model ZH-L16C, units, water, surface, last stop, switch time,
    // a second breathing rate): then the first stop is found during the
    // ascent and each gas is taken at its maximum operating depth.
    bool standardgiven() const
    {
        return model == zhl16c_model || unitsgiven || density > 0.0f || surfacembar > 0.0f || laststop > 0 ||
               switchgiven || safetygiven || decorate > 0.0f;
    }
};

// The bias menu's entries by name, as a file gives them and the outputs
// write them.
inline constexpr std::array<std::string_view, 4> biasnames = {"normal", "-5%", "-10%", "-20%"};

// The name of bias `index`, empty for none.
constexpr std::string_view biasname(int index)
{
    return index >= 0 && index < 4 ? biasnames[static_cast<std::size_t>(index)] : std::string_view();
}

// The largest depth (ft) or time (min) a plan file takes, and so the
// largest a contingency may reach.
constexpr int most_feet_or_minutes = 9999;
// The largest depth of a metric plan file, m.
constexpr int most_metres = 3000;

// The ranges of the settings a plan file adds, which its reader and the
// check of a script both hold a file to.
constexpr int most_metres_per_minute = 90;
constexpr int most_feet_per_minute = 300;
constexpr int most_altitude = 6000;  // m
constexpr int least_surface_mbar = 500, most_surface_mbar = 1100;
constexpr int most_switch_minutes = 10;
constexpr int most_safety_minutes = 10;

// The deepest level (the file's unit), and the fastest descent or ascent.
constexpr int mostdepth(bool metric) { return metric ? most_metres : most_feet_or_minutes; }
constexpr int mostspeed(bool metric) { return metric ? most_metres_per_minute : most_feet_per_minute; }

// Whether `value` lies within `least` to `most`; never for NaN.
inline bool within(float value, float least, float most)
{
    return !std::isnan(value) && value >= least && value <= most;
}

// A metric breathing rate, l/min: 5 to 50.
inline bool litresrate_allowed(float litres) { return within(litres, 5.0f, 50.0f); }

// The water's density, kg/l: 0.990 to 1.050, the float of each held within.
inline bool density_allowed(float density) { return within(density, 0.990f, 1.050f); }

// The rate menu's entry of `rate` cu ft/min, the very float, or -1.
inline int rateentry(float rate)
{
    if (std::isnan(rate))
        return -1;
    for (int entry = 0; entry < sacrate_entries; ++entry)
        if (rate == sacrate_for(entry))
            return entry;
    return -1;
}

// The depth of the last stop: 3 or 6 m, or 10 or 20 ft.
constexpr bool laststop_allowed(int depth, bool metric)
{
    return metric ? depth == 3 || depth == 6 : depth == 10 || depth == 20;
}

// The most that one plan holds, so that memory stays bounded whatever a file
// asks: its lines (bottom segments and stops), a plan that passes them
// refused at the directive that passes them; and, for the pictures, the
// model's samples, one a minute and one at the end of each line and travel,
// a longer plan pictured more coarsely.
constexpr std::size_t most_plan_lines = 10000;
constexpr std::size_t most_plan_samples = 10000;
// Each line's travel, gas switch and the line itself, and the travel to the
// surface and the surface.
constexpr std::size_t most_plan_segments = 3 * most_plan_lines + 2;

// The directives after the settings, each with the line of the file it
// came from; a slot is 0..8 for a..i.
namespace directives {

// `gas S O2 HE`: the slot's gas by its percentages.
struct gas {
    int line = 0;
    int slot = 0;
    float o2 = 0.0f, he = 0.0f;
};

// `optimise S DEPTH END PO2`: the slot's gas made for a target depth and
// narcotic depth (the file's unit) within a PO2.
struct optimise {
    int line = 0;
    int slot = 0;
    float depth = 0.0f, end = 0.0f, po2 = 0.0f;
};

// `level S DEPTH TIME`: a bottom segment on the slot's gas.
struct level {
    int line = 0;
    int slot = 0;
    int depth = 0;  // ft, 0..9999, or m, 0..3000, in a metric file
    int time = 0;   // min, 0..9999, its travel within them
};

// `deco S...`: the ascent, with the gases named besides the bottom gas.
struct deco {
    int line = 0;
    std::array<bool, 9> marked{};
};

// `reset`: the plan so far thrown away.
struct reset {
    int line = 0;
};

// `table`: the plan finished and its table given.
struct table {
    int line = 0;
};

// `cylinder`, `reserve` or `mingas`. Shared, as it is large and rare, so that
// a directive stays small however many a file has and a plan run alone
// copies its directives cheaply.
struct gasplan {
    int line = 0;
    std::shared_ptr<const gasdirective> what;
};

}  // namespace directives

using directive = std::variant<directives::gas, directives::optimise, directives::level, directives::deco,
                               directives::reset, directives::table, directives::gasplan>;

// The line of the file that gave `d`.
inline int lineof(const directive& d)
{
    return std::visit([](const auto& each) { return each.line; }, d);
}

struct planscript {
    settings set;
    std::vector<directive> steps;  // in the order of the file
    int lastline = 0;  // the file's last line, for a plan that the end of the file finishes
};

}  // namespace planning

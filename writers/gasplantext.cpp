/*
 * Lays a gas plan out as text: a rule line, a column heading, then for each cylinder a row with
 * indented lines beneath it. Figures are turned into the style's units before they are formatted,
 * pressures starting from the cylinder's own unit. The heading and the rows have separate format
 * strings that must keep the same widths.
 */
#include "writers/gasplantext.h"

#include <cmath>
#include <cstdio>

#include "tabletext/numbertext.h"
#include "writers/tablefields.h"

namespace writers {

using namespace planning;
using tabletext::roundedfixed;
using tabletext::shortest;

std::string gasplantext(const gasplan& plan, const tablestyle& style)
{
    if (plan.empty())
        return "";
    std::string out = "\nGas plan: ";
    out += plan.reserve == reservekind::none ? std::string("no reserve")
                                             : std::string("reserve ") + reservename(plan.reserve);
    // The rule to a hundredth keeps the line within 80 columns.
    const auto hundredth = [](double value) { return shortest(std::round(value * 100.0) / 100.0); };
    out += ", minimum gas " + hundredth(plan.rule.factor) + " x (" + hundredth(plan.rule.minutes) +
           " min at the deepest + ascent)\n";
    const std::string unit = unitnamesof(style).volume;
    char line[160];
    std::snprintf(line, sizeof line, "%-18s %9s %8s %8s %9s %8s\n", "Gas", "Start", unit.c_str(), "Used", "End",
                  "Usable");
    out += line;
    for (const cylinderplan& one : plan.cylinders) {
        const cylinder& c = one.set;
        const pressureunit shown = pressureunitin(style, c.unit);
        const auto pressure = [&](double value) { return pressuretext(pressurein(style, value, c.unit), shown); };
        const auto volume = [&](double cuft) { return roundedfixed(volumein(style, cuft), 1); };
        // When both hold, the row says short and not over reserve.
        const char* flag = one.endslow() ? "  short" : one.overreserve() ? "  over reserve" : "";
        // The letter, a space and 16 characters fill the heading's first column of 18; the .16
        // cuts a longer gas name, so that the figures stay aligned. Slot 0 prints as a, slot 3 as
        // d.
        std::snprintf(line, sizeof line, "%c %-16.16s %9s %8s %8s %9s %8s%s\n", static_cast<char>('a' + c.slot),
                      c.gas.c_str(), pressure(one.start).c_str(), volume(one.startvolume).c_str(),
                      volume(one.used).c_str(), pressure(one.end).c_str(), volume(one.usable).c_str(), flag);
        out += line;
        out += "    cylinders " + c.size + "\n";
        // A cylinder with a minimum must have its volume and margin set too, as both are read here
        // without a test; only the turn pressure may be absent by itself.
        if (one.minimum) {
            out += "    minimum   " + volume(*one.minimumvolume) + " " + unit + ", " + pressure(*one.minimum) +
                   "; margin " + pressure(*one.margin);
            if (one.turn)
                out += "; turn " + pressure(*one.turn);
            out += "\n";
        }
        if (one.worst)
            out += "    worst     " + one.worst->contingency + "\n              " + volume(one.worst->used) + " " +
                   unit + " used, " + pressure(one.worst->end) + " left\n";
    }
    return out;
}

}  // namespace writers

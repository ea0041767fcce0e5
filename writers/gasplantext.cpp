#include "writers/gasplantext.h"

#include <cmath>
#include <cstdio>

#include "tabletext/numbertext.h"

namespace writers {

using namespace planning;
using tabletext::roundedfixed;
using tabletext::shortest;

std::string gasplantext(const gasplan& plan)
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
    char line[160];
    std::snprintf(line, sizeof line, "%-18s %9s %8s %8s %9s %8s\n", "Gas", "Start", "cu ft", "Used", "End", "Usable");
    out += line;
    for (const cylinderplan& one : plan.cylinders) {
        const cylinder& c = one.set;
        const char* flag = one.endslow() ? "  short" : one.overreserve() ? "  over reserve" : "";
        std::snprintf(line, sizeof line, "%c %-16.16s %9s %8s %8s %9s %8s%s\n", static_cast<char>('a' + c.slot),
                      c.gas.c_str(), pressuretext(one.start, c.unit).c_str(), roundedfixed(one.startvolume, 1).c_str(),
                      roundedfixed(one.used, 1).c_str(), pressuretext(one.end, c.unit).c_str(),
                      roundedfixed(one.usable, 1).c_str(), flag);
        out += line;
        out += "    cylinders " + c.size + "\n";
        if (one.minimum) {
            out += "    minimum   " + roundedfixed(*one.minimumvolume, 1) + " cu ft, " + pressuretext(*one.minimum, c.unit) +
                   "; margin " + pressuretext(*one.margin, c.unit);
            if (one.turn)
                out += "; turn " + pressuretext(*one.turn, c.unit);
            out += "\n";
        }
        if (one.worst)
            out += "    worst     " + one.worst->contingency + "\n              " + roundedfixed(one.worst->used, 1) +
                   " cu ft used, " + pressuretext(one.worst->end, c.unit) + " left\n";
    }
    return out;
}

}  // namespace writers

// The gas plan of a finished plan: what each cylinder set holds as a real
// gas, what the plan breathes of it (the summary's volume), the pressure
// left, the share usable under the reserve, the bottom gas's minimum gas and
// turn pressure, and the contingency that needs most of each gas.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "planning/cylinders.h"
#include "planning/safety.h"
#include "planning/tables.h"

namespace planning {

// Water volume of one cylinder of the set, litres: an imperial cylinder's
// rated volume of air at its rated pressure.
double waterlitres(const cylinder& c);

struct worstcase {
    std::string contingency;  // its name, as its heading gives it
    double used = 0.0;        // cu ft
    double end = 0.0;         // pressure left, in the cylinder's unit
};

// One cylinder set after the plan. Pressures are in its unit, volumes in cu ft.
struct cylinderplan {
    cylinder set;
    double water = 0.0;  // litres of one cylinder
    double start = 0.0, end = 0.0;
    double startvolume = 0.0, used = 0.0, usable = 0.0;
    bool bottomgas = false;
    // The bottom gas's: minimum gas (volume and pressure), the pressure at the
    // end of the last bottom segment less the minimum, the turn pressure.
    std::optional<double> minimumvolume, minimum, margin, turn;
    std::optional<worstcase> worst;

    bool overreserve() const { return used > usable; }
    bool endslow() const;  // below 10 bar
    bool shortmargin() const { return margin && *margin < 0.0; }
};

struct gasplan {
    reservekind reserve = reservekind::none;
    mingasrule rule;
    std::vector<cylinderplan> cylinders;  // in slot order

    bool empty() const { return cylinders.empty(); }
};

// The gas plan of `table` with the cylinders it carries; empty without any.
gasplan plangas(const plantable& table);

// Takes each gas's need in the contingency `table` named `name`, kept when it
// is the largest so far.
void takeworst(gasplan* plan, const plantable& table, const std::string& name);

// One note per cylinder set that the plan needs more of than is usable, that
// ends below 10 bar or whose minimum gas margin is negative, at the line of its
// `cylinder`. `contingency` names the contingency, empty for a plan of the file.
std::vector<safetynote> gasnotes(const gasplan& plan, std::string_view contingency = {}, bool metric = false);

// A pressure or volume as the gas plan's data gives it: rounded to 0.1.
double tenth(double value);

// A pressure as the gas plan shows it: whole, with its unit, "232 bar".
std::string pressuretext(double value, pressureunit unit);

}  // namespace planning

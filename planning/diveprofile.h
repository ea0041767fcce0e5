// A table's dive as the logbooks hold it: its profile as timed points with
// travel between every two depths, and when each dive of a log starts.
#pragma once

#include <cstddef>
#include <vector>

#include "gas/units.h"
#include "planning/script.h"
#include "planning/tables.h"

namespace planning {

// Where a plan has no travel (no rate given for that way), its profile
// travels at these rates, ft/min.
constexpr int logbook_descent = 60;
constexpr int logbook_ascent = 30;

struct profilepoint {
    long long seconds = 0;  // from the start of the dive, whole seconds
    units::depth depth;     // exactly as the timeline has it, in feet or metres
    std::size_t row = 0;    // the plan line whose gas is breathed from here on
    bool switched = false;  // the gas changes here
};

// A table's dive as a logbook holds it: the start, each line's arrival and
// end, and the surface. Travel the plan has (its rates) keeps the table's
// times; a change of depth without it is travelled at logbook_descent or
// logbook_ascent and moves every later point by the travel's time. Times are
// rounded to whole seconds, and a point at another depth comes at least a
// second after the one before, so that no two points at one time differ in
// depth. Repeated points (no travel, same depth) are left out.
struct diveprofile {
    std::vector<profilepoint> points;
    long long seconds = 0;  // the dive's duration: the surface
    units::depth deepest;
};

diveprofile profileof(const plantable& table);

// The start of each dive of a log in turn: the first's date, or
// default_date when its year is 0, for the first, each later one an hour
// after the one before surfaced, in whole minutes, so that no two dives of a
// log overlap.
class divestarts {
public:
    // The start of the next dive, which lasts `seconds`; `date` is the
    // date its plan gives.
    plandate next(const plandate& date, long long seconds);

private:
    bool started = false;
    long long minute = 0;  // of the next start, from 1970-01-01 00:00
};

}  // namespace planning

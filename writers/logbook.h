// What the logbook formats (UDDF and the divelog XML) share: the dive's
// start, its profile as timed points with travel between every two depths,
// the gas plan's cylinders, and XML text in the C locale.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "planning/gasplan.h"
#include "planning/tableout.h"
#include "planning/tables.h"
#include "tabletext/numbertext.h"

namespace writers {

// Where a plan has no travel (no rate given for that way), its profile
// travels at these rates, ft/min.
constexpr int logbook_descent = 60;
constexpr int logbook_ascent = 30;

// A cylinder of the gas plan for one gas of one table.
struct logcylinder {
    int slot = 0;            // the gas, 0..8
    double litres = 0.0;     // water capacity
    double workbar = 0.0;    // working pressure
    double startbar = 0.0;   // at the start of the dive
    double endbar = 0.0;     // at the surface
};

// What the logbook writers take besides the tables.
struct logbookinput {
    std::string version;  // the program's, for the generator
    // The cylinders of each table, in the order of the tables; a table
    // without an entry, or a gas without one, has none.
    std::vector<std::vector<logcylinder>> cylinders;
};

// The cylinders of one table for a logbook writer that takes the tables as
// they come: given the table and its place among all tables, from 0.
using cylindersource = std::function<std::vector<logcylinder>(const planning::tableout&, std::size_t)>;

// The cylinders of `input` as such a source.
cylindersource cylindersofinput(const logbookinput& input);

struct profilepoint {
    long long seconds = 0;  // from the start of the dive, whole seconds
    int feet = 0;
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
    int deepest = 0;        // ft
};

diveprofile profileof(const planning::plantable& table);

// The start of each dive of a log in turn: the first's date, or
// default_date when its year is 0, for the first, each later one an hour
// after the one before surfaced, in whole minutes, so that no two dives of a
// log overlap.
class divestarts {
public:
    // The start of the next dive, which lasts `seconds`; `date` is the
    // date its plan gives.
    planning::plandate next(const planning::plandate& date, long long seconds);

private:
    bool started = false;
    long long minute = 0;  // of the next start, from 1970-01-01 00:00
};

// The cylinders a gas plan gives, for a logbook: each slot's set as one
// cylinder of its whole water capacity, pressures in bar.
std::vector<logcylinder> logcylindersof(const planning::gasplan& plan);

// The cylinder of `slot` among `cylinders`, or null.
const logcylinder* cylinderof(const std::vector<logcylinder>& cylinders, int slot);

// Whole numbers with leading zeros to `width` digits.
std::string padded(long long value, int width);

// Feet as metres, exactly (1 ft = 0.3048 m): "39.624".
std::string metresof(int feet);

// The planning::settings of a table in words, for a logbook's notes.
std::string settingsnote(const planning::plantable& table);

}  // namespace writers

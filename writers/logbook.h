// What the logbook formats (UDDF and the divelog XML) share besides the
// dive's start and profile (planning/diveprofile.h): the gas plan's
// cylinders, and XML text in the C locale.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "gas/units.h"
#include "planning/diveprofile.h"
#include "planning/gasplan.h"
#include "planning/tableout.h"
#include "planning/tables.h"
#include "tabletext/numbertext.h"

namespace writers {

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

// The cylinders a gas plan gives, for a logbook: each slot's set as one
// cylinder of its whole water capacity, pressures in bar.
std::vector<logcylinder> logcylindersof(const planning::gasplan& plan);

// The cylinder of `slot` among `cylinders`, or null.
const logcylinder* cylinderof(const std::vector<logcylinder>& cylinders, int slot);

// Whole numbers with leading zeros to `width` digits.
std::string padded(long long value, int width);

// A depth in metres, exactly (1 ft = 0.3048 m): "39.624".
std::string metresof(units::depth depth);

// The planning::settings of a table in words, for a logbook's notes.
std::string settingsnote(const planning::plantable& table);

}  // namespace writers

// The tables as CSV, for spreadsheets: one header row, then one row per
// plan line, per gas volume, per cylinder set, per warning and one for the
// CNS dose of each table; "\n" line ends. The layout is in the manual page.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "planning/script.h"
#include "planning/tableout.h"
#include "planning/tablestyle.h"
#include "writers/document.h"

namespace writers {

std::string writecsv(const std::vector<planning::tableout>& tables);

// The columns of travel, of the gas plan and of the standard ascent, which
// are the file's to decide, as writecsv decides them from the tables; JSON
// takes its keys and units from the same.
struct csvshape {
    bool rules = false;      // the travel and gradient factor columns
    bool cylinders = false;  // the gas plan's columns
    bool units = false;      // the standard ascent's columns and the document's units
    bool metric = false;     // those units: metres, litres and bar

    // The units the document's tables are written in.
    tablestyle style() const;
};

// The shape of the document of a file with the settings `set`, with the gas
// plan's columns when `cylinders`.
csvshape fileshape(const planning::settings& set, bool cylinders);

// The same output written a table at a time into `document`, the header
// first, with the columns of `shape`: put together in order, the pieces are
// exactly what writecsv gives for the whole list of a file of that shape.
std::unique_ptr<documentwriter> makecsvwriter(textsink& document, const csvshape& shape);

}  // namespace writers

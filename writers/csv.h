// The tables as CSV, for spreadsheets: one header row, then one row per
// plan line, per gas volume, per cylinder set, per warning and one for the
// CNS dose of each table; "\n" line ends. The layout is in the manual page.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "planning/tableout.h"
#include "writers/document.h"

namespace writers {

std::string writecsv(const std::vector<planning::tableout>& tables);

// The columns of travel and of the gas plan, which are the file's to decide,
// as writecsv decides them from the tables.
struct csvshape {
    bool rules = false;      // the travel and gradient factor columns
    bool cylinders = false;  // the gas plan's columns
};

// The same output written a table at a time into `document`, the header
// first, with the columns of `shape`: put together in order, the pieces are
// exactly what writecsv gives for the whole list of a file of that shape.
std::unique_ptr<documentwriter> makecsvwriter(textsink& document, const csvshape& shape);

}  // namespace writers

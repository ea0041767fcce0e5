// The tables as CSV, for spreadsheets: one header row, then one row per
// plan line, per gas volume, per cylinder set, per warning and one for the
// CNS dose of each table; "\n" line ends. The layout is in the manual page.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "planning/tableout.h"
#include "writers/document.h"

namespace writers {

std::string writecsv(const std::vector<planning::tableout>& tables);

// The same output one table at a time, for a caller that writes each table
// out as soon as it is worked out: put together in order, the pieces are
// exactly what writecsv gives for the whole list. `index` counts the tables
// from 0; the header comes first. The columns of travel and of the gas plan
// are the file's to decide, as writecsv decides them from the tables.
struct csvshape {
    bool rules = false;      // the travel and gradient factor columns
    bool cylinders = false;  // the gas plan's columns
};
csvshape csvshapeof(const std::vector<planning::tableout>& tables);
std::string csvheader(const csvshape& shape);
std::string csvtable(const planning::tableout& t, std::size_t index, const csvshape& shape);

// A table's piece appended to `out`, which a caller may reuse from table to
// table so that writing allocates nothing once it is large enough.
void appendcsv(std::string* out, const planning::tableout& t, std::size_t index, const csvshape& shape);

// The CSV written a table at a time, the header first, each table into one
// buffer that serves every table.
class csvwriter final : public documentwriter {
public:
    csvwriter(textsink& document, const csvshape& columns);
    void add(std::span<const planning::tableout> group) override;
    void finish() override {}

private:
    textsink& out;
    csvshape shape;
    std::size_t count = 0;  // tables so far
    std::string piece;      // a table's rows as they are written
};

}  // namespace writers

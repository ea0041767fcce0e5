// The tables of a run as the user gets them: text as the printer gets it,
// CSV for spreadsheets, JSON for scripts, and the job sent to the printer.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "planfile/contingency.h"
#include "planfile/gasplan.h"
#include "planfile/jsontext.h"
#include "planfile/plantypes.h"

namespace planfile {

// One table of the output: a plan of the file, or a contingency of the plan
// before it.
struct tableout {
    variant kind = variant::plan;
    int feet = 0;      // deeper, both: ft added
    int minutes = 0;   // longer, both: min added
    int lostslot = 0;  // lostgas: 0..8
    std::string heading;   // the line naming a contingency; empty for a plan
    bool failed = false;   // a contingency without a table; its heading says why
    plantable table;
    std::vector<std::string> warnings;  // safety notes on the plan
    std::optional<float> otu;           // oxygen toxicity units, when worked out
    gasplan carried;                    // the cylinders' plan; empty without any
};

// Each table's heading (if any) and printer lines with "\n" line ends, one
// empty line between tables.
std::string writetext(const std::vector<tableout>& tables);

// One header row, then one row per plan line, per gas volume, per warning and
// one for the CNS dose of each table; "\n" line ends. The layout is in the
// manual page.
std::string writecsv(const std::vector<tableout>& tables);

// {"tables": [...]}, one object per table; the shape is in the manual page.
std::string writejson(const std::vector<tableout>& tables);

// The same output one table at a time, for a caller that writes each table
// out as soon as it is worked out: put together in order, the pieces are
// exactly what the functions above give for the whole list. `index` counts
// the tables from 0; the CSV header and the JSON opening come first, the
// JSON closing, given the number of tables, last. The columns and keys of
// travel and of the gas plan are the file's to decide, as the whole-list
// writers decide them from the tables.
struct csvshape {
    bool rules = false;      // the travel and gradient factor columns
    bool cylinders = false;  // the gas plan's columns
};
csvshape csvshapeof(const std::vector<tableout>& tables);
std::string texttable(const tableout& t, std::size_t index);
std::string csvheader(const csvshape& shape);
std::string csvtable(const tableout& t, std::size_t index, const csvshape& shape);
std::string jsonopening();
std::string jsontable(const tableout& t, std::size_t index, bool rules);
std::string jsonclosing(std::size_t count);

// A table's piece appended to `out`, which a caller may reuse from table to
// table so that writing allocates nothing once it is large enough.
void appendtext(std::string* out, const tableout& t, std::size_t index);
void appendcsv(std::string* out, const tableout& t, std::size_t index, const csvshape& shape);
void appendjson(std::string* out, const tableout& t, std::size_t index, bool rules);
// The same laid out by `layout`, which keeps the digits of decimals from
// table to table.
void appendjson(std::string* out, const tableout& t, std::size_t index, bool rules, jsonwriter* layout);

// The printer's job: each table's heading and lines, every table followed by
// a form feed that ejects its page.
std::vector<std::string> printjob(const std::vector<tableout>& tables);

}  // namespace planfile

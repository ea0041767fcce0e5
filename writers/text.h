// The tables as text: each table's heading and the printer's lines, and the
// gas plan after them.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "planning/tableout.h"

namespace writers {

// Each table's heading (if any) and printer lines with "\n" line ends, one
// empty line between tables.
std::string writetext(const std::vector<planning::tableout>& tables);

// The same one table at a time, for a caller that writes each table out as
// soon as it is worked out: put together in order, the pieces are exactly
// what writetext gives for the whole list. `index` counts the tables from 0.
std::string texttable(const planning::tableout& t, std::size_t index);

// A table's piece appended to `out`, which a caller may reuse from table to
// table so that writing allocates nothing once it is large enough.
void appendtext(std::string* out, const planning::tableout& t, std::size_t index);

}  // namespace writers

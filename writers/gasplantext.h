// The gas plan of a table as text, the block the text output and the
// printer give after the table.
#pragma once

#include <string>

#include "planning/gasplan.h"
#include "planning/tablestyle.h"

namespace writers {

// The text block after a table: an empty line, then the gas plan, each line
// with "\n", in the units of a table of `style`; nothing for an empty plan.
std::string gasplantext(const planning::gasplan& plan, const tablestyle& style);

}  // namespace writers

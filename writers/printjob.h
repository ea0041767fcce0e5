// The printer's job of the tables: their text, a page each.
#pragma once

#include <string>
#include <vector>

#include "planning/tableout.h"

namespace writers {

// Each table's heading and lines, every table followed by a form feed that
// ejects its page.
std::vector<std::string> printjob(const std::vector<planning::tableout>& tables);

}  // namespace writers

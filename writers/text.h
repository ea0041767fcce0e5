// The tables as text: each table's heading and the printer's lines, and the
// gas plan after them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "planning/tableout.h"
#include "writers/document.h"

namespace writers {

// Each table's heading (if any) and printer lines with "\n" line ends, one
// empty line between tables.
std::string writetext(const std::vector<planning::tableout>& tables);

// The same text written a table at a time into `document`.
std::unique_ptr<documentwriter> maketextwriter(textsink& document);

}  // namespace writers

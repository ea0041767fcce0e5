// The tables of a run as a slate for wetnotes: per plan its table and each
// contingency's side by side, a column each, at most 80 columns wide.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "planning/tableout.h"
#include "writers/document.h"

namespace writers {

// Per plan one block of columns, "\n" line ends, an empty line between
// blocks; the columns that do not fit go on in the blocks after, written into
// `document`. The layout is in the manual page. `printing`: the printer's
// job instead, each plan's blocks followed by a form feed and no empty line
// between them.
std::unique_ptr<documentwriter> makeslatewriter(textsink& document, bool printing);

// The whole slate of `tables` at once.
std::string writeslate(const std::vector<planning::tableout>& tables);

}  // namespace writers

// The tables of a run as a slate for wetnotes: per plan its table and each
// contingency's side by side, a column each, at most 80 columns wide.
#pragma once

#include <string>
#include <vector>

#include "planfile/writers.h"

namespace planfile {

// The widest a slate's line may be.
inline constexpr std::size_t slate_width = 80;

// Per plan one block of columns, "\n" line ends, an empty line between
// blocks; the columns that do not fit go on in the blocks after. The layout
// is in the manual page.
std::string writeslate(const std::vector<tableout>& tables);

// The printer's job: each plan's blocks followed by a form feed.
std::vector<std::string> slatejob(const std::vector<tableout>& tables);

}  // namespace planfile

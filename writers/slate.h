// The tables of a run as a slate for wetnotes: per plan its table and each
// contingency's side by side, a column each, at most 80 columns wide.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "planning/tableout.h"
#include "writers/document.h"

namespace writers {

// The widest a slate's line may be.
inline constexpr std::size_t slate_width = 80;

// Per plan one block of columns, "\n" line ends, an empty line between
// blocks; the columns that do not fit go on in the blocks after. The layout
// is in the manual page. `printing`: the printer's job instead, each plan's
// blocks followed by a form feed and no empty line between them.
class slatewriter final : public documentwriter {
public:
    slatewriter(textsink& document, bool printing);
    void add(std::span<const planning::tableout> group) override;
    void finish() override;

private:
    textsink& out;
    bool job;
    int plans = 0;  // so far
};

// The whole slate of `tables` at once.
std::string writeslate(const std::vector<planning::tableout>& tables);

}  // namespace writers

// The tables as text: each table's heading and the printer's lines, and the
// gas plan after them.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "planning/tableout.h"
#include "writers/document.h"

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

// The text written a table at a time, as appendtext gives it, into one buffer
// that serves every table.
class textwriter final : public documentwriter {
public:
    explicit textwriter(textsink& document) : out(document) {}
    void add(std::span<const planning::tableout> group) override;
    void finish() override {}

private:
    textsink& out;
    std::size_t count = 0;  // tables so far
    std::string piece;      // a table's text as it is written
};

}  // namespace writers

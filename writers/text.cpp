#include "writers/text.h"

#include <cstddef>

#include "writers/gasplantext.h"

namespace writers {

using namespace planning;

namespace {

// A table's piece appended to `out`, which a caller may reuse from table to
// table so that writing allocates nothing once it is large enough. `index`
// counts the tables from 0.
void appendtext(std::string* out, const tableout& t, std::size_t index)
{
    if (index > 0)
        *out += '\n';
    if (!t.heading.empty()) {
        out->append(t.heading);
        *out += '\n';
    }
    if (!t.failed) {
        for (const std::string& line : t.table.text) {
            out->append(line);
            *out += '\n';
        }
        if (!t.carried.empty())
            out->append(gasplantext(t.carried, tablestyleof(t.table.given)));
    }
}

// The text written a table at a time, as appendtext gives it, into one buffer
// that serves every table.
class textwriter final : public documentwriter {
public:
    explicit textwriter(textsink& document) : out(document) {}
    void add(std::span<const tableout> group) override;
    void finish() override {}

private:
    textsink& out;
    std::size_t count = 0;  // tables so far
    std::string piece;      // a table's text as it is written
};

void textwriter::add(std::span<const tableout> group)
{
    for (const tableout& t : group) {
        piece.clear();
        appendtext(&piece, t, count++);
        out.write(piece);
    }
}

}  // namespace

std::unique_ptr<documentwriter> maketextwriter(textsink& document) { return std::make_unique<textwriter>(document); }

std::string writetext(const std::vector<tableout>& tables)
{
    std::string out;
    for (std::size_t i = 0; i < tables.size(); ++i)
        appendtext(&out, tables[i], i);
    return out;
}

}  // namespace writers

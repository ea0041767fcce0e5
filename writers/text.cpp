#include "writers/text.h"

#include "writers/gasplantext.h"

namespace writers {

using namespace planning;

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
            out->append(gasplantext(t.carried));
    }
}

void textwriter::add(std::span<const tableout> group)
{
    for (const tableout& t : group) {
        piece.clear();
        appendtext(&piece, t, count++);
        out.write(piece);
    }
}

std::string texttable(const tableout& t, std::size_t index)
{
    std::string out;
    appendtext(&out, t, index);
    return out;
}

std::string writetext(const std::vector<tableout>& tables)
{
    std::string out;
    for (std::size_t i = 0; i < tables.size(); ++i)
        appendtext(&out, tables[i], i);
    return out;
}

}  // namespace writers

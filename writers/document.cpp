/*
 * Splits a whole list before each plan but one at its start: plan, deeper, longer, plan, both
 * becomes groups of three and two.
 */
#include "writers/document.h"

namespace writers {

using namespace planning;

void writeall(documentwriter& writer, const std::vector<tableout>& tables)
{
    const std::span<const tableout> all(tables);
    std::size_t first = 0;
    while (first < all.size()) {
        std::size_t end = first + 1;
        while (end < all.size() && all[end].kind != variant::plan)
            ++end;
        writer.add(all.subspan(first, end - first));
        first = end;
    }
    writer.finish();
}

}  // namespace writers

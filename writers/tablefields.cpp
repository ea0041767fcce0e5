#include "writers/tablefields.h"

#include <cmath>
#include <cstddef>

namespace writers {

using namespace planning;

std::string_view slotletter(int slot)
{
    static constexpr std::string_view letters = "abcdefghi";
    return slot >= 0 && slot < 9 ? letters.substr(static_cast<std::size_t>(slot), 1) : std::string_view();
}

const char* kindname(variant kind)
{
    switch (kind) {
    case variant::deeper: return "deeper";
    case variant::longer: return "longer";
    case variant::both: return "deeper and longer";
    case variant::lostgas: return "lost gas";
    case variant::plan: break;
    }
    return "";
}

bool rulesgiven(const std::vector<tableout>& tables)
{
    for (const tableout& t : tables)
        if (!t.failed && t.table.given.rulesgiven())
            return true;
    return false;
}

double thousandth(double value)
{
    return std::round(value * 1000.0) / 1000.0;
}

}  // namespace writers

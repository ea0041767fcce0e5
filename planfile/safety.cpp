#include "planfile/safety.h"

#include "planfile/numbertext.h"

#include <charconv>
#include <cmath>

#include "engine/stopgas.h"

namespace planfile {

namespace {



// `value` with `decimals` decimals, or with as many more as it takes to differ
// from `limit` shown the same way: a value that crossed a limit never reads as
// the limit itself (0.1598, not 0.16). Two doubles on either side of a limit
// of this size differ by the 17th decimal at the latest.
std::string beside(double value, double limit, int decimals)
{
    int shown = decimals;
    while (shown < 17 && fixed(value, shown) == fixed(limit, shown))
        ++shown;
    return fixed(value, shown);
}

}  // namespace

double linepo2(const planrow& row)
{
    // Both factors are widened first, so the product is not rounded to float before it meets the
    // limits.
    return static_cast<double>(row.o2) * static_cast<double>(choiceambient(row.depth));
}

std::vector<safetynote> safetynotes(const plantable& table, std::string_view contingency)
{
    std::string head;
    if (!contingency.empty())
        head = "contingency " + std::string(contingency) + ": ";
    std::vector<safetynote> notes;
    for (const planrow& row : table.rows) {
        const double po2 = linepo2(row);
        const bool toxic = po2 > po2_toxic;
        if (!toxic && !(po2 < po2_hypoxic))
            continue;
        const double limit = toxic ? po2_toxic : po2_hypoxic;
        std::string text = head;
        text += "PO2 " + beside(po2, limit, 2) + " atm breathing ";
        text += row.gas;
        text += row.stop ? " at the " + std::to_string(row.depth) + " ft stop"
                         : " at " + std::to_string(row.depth) + " ft on the bottom";
        text += toxic ? ", above the " + shortest(limit) + " atm limit"
                      : ", below the " + shortest(limit) + " atm minimum (hypoxic)";
        notes.push_back({row.line, text});
    }
    if (static_cast<double>(table.cns) > cnslimit) {
        const double percent = static_cast<double>(table.cns) * 100.0;
        const double limit = cnslimit * 100.0;
        notes.push_back({table.line, head + "CNS oxygen dose " + beside(percent, limit, 0) + " %, above the " +
                                         shortest(limit) + " % limit"});
    }
    return notes;
}

std::string warningline(std::string_view file, const safetynote& note)
{
    return std::string(file) + ":" + std::to_string(note.line) + ": warning: " + note.text;
}

float otu(const plantable& table)
{
    double units = 0.0;
    for (const planrow& row : table.rows) {
        const double po2 = linepo2(row);
        // Besides leaving low pressures out, this keeps the base of pow positive: a negative one
        // with the exponent 0.83 gives NaN, which would spoil the whole sum. Thirty minutes at 1.0
        // atm add 30 units.
        if (po2 > 0.5)
            units += static_cast<double>(row.minutes) * std::pow((po2 - 0.5) / 0.5, 0.83);
    }
    return static_cast<float>(units);
}

}  // namespace planfile

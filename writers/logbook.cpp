/*
 * Turns a gas plan's cylinders into bar and litres, finds them again by table and slot, and words
 * a table's settings as one line. logcylindersof makes one table's list, cylindersofinput hands
 * out stored lists by table index, and cylinderof searches such a list. settingsnote gets its
 * metric speeds through metresof, which works in whole numbers so that no rounding creeps in.
 */
#include "writers/logbook.h"

#include "planning/tablestyle.h"
#include "writers/tablefields.h"

namespace writers {

using namespace planning;
using namespace tabletext;

cylindersource cylindersofinput(const logbookinput& input)
{
    // The source keeps a reference, so `input` must outlive it; an index past the stored lists
    // gives an empty one.
    return [&input](const tableout&, std::size_t index) {
        return index < input.cylinders.size() ? input.cylinders[index] : std::vector<logcylinder>();
    };
}

const logcylinder* cylinderof(const std::vector<logcylinder>& cylinders, int slot)
{
    // The first match wins, and the pointer holds only while the vector lives unchanged.
    for (const logcylinder& c : cylinders)
        if (c.slot == slot)
            return &c;
    return nullptr;
}

std::string padded(long long value, int width)
{
    std::string text = std::to_string(value);
    if (text.size() < static_cast<std::size_t>(width))
        text.insert(0, static_cast<std::size_t>(width) - text.size(), '0');
    return text;
}

std::string metresof(units::depth depth)
{
    const long long tenthousandths = depth.tenthmm();
    std::string text = std::to_string(tenthousandths / 10000);
    // The padding keeps zeros after the point: 10 ft is 30480, so 3 and "0480", which trims to
    // 3.048, not 3.48.
    std::string fraction = padded(tenthousandths % 10000, 4);
    while (!fraction.empty() && fraction.back() == '0')
        fraction.pop_back();
    return fraction.empty() ? text : text + "." + fraction;
}

std::string settingsnote(const plantable& table)
{
    const settings& set = table.given;
    const tablestyle style = tablestyleof(set);
    const unitnames units = unitnamesof(style);
    const std::string rate = style.metric ? plain(datalitres(table.resolved.rate)) : plain(table.resolved.rate);
    // The logbook's own rates are in feet a minute; a metric note gives them exactly in metres.
    const auto speed = [&](int feet) {
        return style.metric ? metresof(units::depth::feet(feet)) + " m/min" : std::to_string(feet) + " ft/min";
    };
    std::string note = std::string(modelname(set.model)) + ", bias " + std::string(biasname(set.biasindex)) +
                       ", rate " + rate + " " + units.rate + ", PO2 " + plain(table.resolved.po2) + " atm";
    const std::string given = std::string(" ") + units.depth + "/min";
    // A rate above zero is already in the table's own unit and is printed unconverted; otherwise
    // the logbook's rate in feet goes through speed().
    note += set.descent > 0 ? ", descent " + std::to_string(set.descent) + given
                            : ", descent " + speed(logbook_descent) + " added to the plan's times";
    note += set.ascent > 0 ? ", ascent " + std::to_string(set.ascent) + given
                           : ", ascent " + speed(logbook_ascent) + " added to the plan's times";
    if (style.gflow > 0)
        note += ", GF " + std::to_string(style.gflow) + "/" + std::to_string(style.gfhigh);
    if (style.named)
        note += std::string(", ") + units.system;
    return note;
}

std::vector<logcylinder> logcylindersof(const gasplan& plan)
{
    std::vector<logcylinder> out;
    for (const cylinderplan& c : plan.cylinders) {
        const double tobar = c.set.unit == pressureunit::psi ? 1.0 / psi_per_bar : 1.0;
        // A rated cylinder works at its rated pressure; one given in litres at its fill.
        const double working = c.set.unit == pressureunit::psi ? c.set.rated : c.set.fill;
        // Only the water is multiplied by the count: two of 12 litres become one of 24 at the same
        // pressures.
        out.push_back(logcylinder{c.set.slot, c.water * static_cast<double>(c.set.count), working * tobar,
                                  c.start * tobar, c.end * tobar});
    }
    return out;
}

}  // namespace writers

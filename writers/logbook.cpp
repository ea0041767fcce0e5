#include "writers/logbook.h"

namespace writers {

using namespace planning;
using namespace tabletext;

cylindersource cylindersofinput(const logbookinput& input)
{
    return [&input](const tableout&, std::size_t index) {
        return index < input.cylinders.size() ? input.cylinders[index] : std::vector<logcylinder>();
    };
}

const logcylinder* cylinderof(const std::vector<logcylinder>& cylinders, int slot)
{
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
    std::string fraction = padded(tenthousandths % 10000, 4);
    while (!fraction.empty() && fraction.back() == '0')
        fraction.pop_back();
    return fraction.empty() ? text : text + "." + fraction;
}

std::string settingsnote(const plantable& table)
{
    const settings& set = table.given;
    std::string note = std::to_string(set.model) + " compartments, bias " +
                       std::string(biasname(set.biasindex)) + ", rate " +
                       plain(table.resolved.rate) + " cu ft/min, PO2 " + plain(table.resolved.po2) + " atm";
    note += set.descent > 0 ? ", descent " + std::to_string(set.descent) + " ft/min"
                            : ", descent " + std::to_string(logbook_descent) + " ft/min added to the plan's times";
    note += set.ascent > 0 ? ", ascent " + std::to_string(set.ascent) + " ft/min"
                           : ", ascent " + std::to_string(logbook_ascent) + " ft/min added to the plan's times";
    if (set.gflow > 0)
        note += ", GF " + std::to_string(set.gflow) + "/" + std::to_string(set.gfhigh);
    return note;
}

std::vector<logcylinder> logcylindersof(const gasplan& plan)
{
    std::vector<logcylinder> out;
    for (const cylinderplan& c : plan.cylinders) {
        const double tobar = c.set.unit == pressureunit::psi ? 1.0 / psi_per_bar : 1.0;
        // A rated cylinder works at its rated pressure; one given in litres at its fill.
        const double working = c.set.unit == pressureunit::psi ? c.set.rated : c.set.fill;
        out.push_back(logcylinder{c.set.slot, c.water * static_cast<double>(c.set.count), working * tobar,
                                  c.start * tobar, c.end * tobar});
    }
    return out;
}

}  // namespace writers

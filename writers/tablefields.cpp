/*
 * Gives the writers one set of names, units and roundings. The scans over a run's tables settle
 * what a whole document shows, while a table's style decides its unit names and conversions.
 * Volumes come in as cubic feet, pressures in the cylinder's own unit.
 */
#include "writers/tablefields.h"

#include <cmath>
#include <cstddef>

#include "gas/units.h"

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
    // Failed tables are passed over, so a run with no other tables gives false.
    for (const tableout& t : tables)
        if (!t.failed && t.table.given.rulesgiven())
            return true;
    return false;
}

tablestyle unitsgiven(const std::vector<tableout>& tables)
{
    for (const tableout& t : tables)
        if (!t.failed && t.table.given.standardgiven())
            return tablestyleof(t.table.given);
    return tablestyle{};
}

// Halves round away from zero: 0.0625 becomes 62.5, then 63, and returns as 0.063.
double thousandth(double value)
{
    return std::round(value * 1000.0) / 1000.0;
}

const char* systemname(bool metric) { return metric ? "metric" : "imperial"; }

std::string settingscaption(const tablestyle& style)
{
    char model[plan_width];
    modeltext(style, model);
    return std::string(model) + ", " + systemname(style.metric);
}

unitnames unitnamesof(const tablestyle& style)
{
    if (style.metric)
        return {systemname(true), "m", "l", "bar", "l/min"};
    return {systemname(false), "ft", "cu ft", "psi", "cu ft/min"};
}

double volumein(const tablestyle& style, double cuft) { return style.metric ? cuft * units::litres_per_cuft : cuft; }

double datalitres(float cuft) { return thousandth(static_cast<double>(cuft) * units::litres_per_cuft); }

// A style that names no units leaves each cylinder in its own, though unitnamesof still says psi
// for an imperial one.
pressureunit pressureunitin(const tablestyle& style, pressureunit own)
{
    if (!style.named)
        return own;
    return style.metric ? pressureunit::bar : pressureunit::psi;
}

double pressurein(const tablestyle& style, double value, pressureunit own)
{
    const pressureunit shown = pressureunitin(style, own);
    // An equal unit returns the value untouched; otherwise 2 bar in a named imperial table becomes
    // 2 * psi_per_bar.
    if (shown == own)
        return value;
    return shown == pressureunit::bar ? value / psi_per_bar : value * psi_per_bar;
}

}  // namespace writers

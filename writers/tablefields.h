// The fields that the data formats (CSV, JSON) write alike for a table: a
// gas slot's letter and a contingency's kind by name, whether the
// travel and gradient factor columns are there, and water volumes rounded;
// and the units every writer writes a table's numbers in.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "planning/contingency.h"
#include "planning/cylinders.h"
#include "planning/tableout.h"
#include "planning/tablestyle.h"

namespace writers {

// A gas slot's letter, a to i for 0 to 8; empty for any other.
std::string_view slotletter(int slot);

// "deeper", "longer", "deeper and longer", "lost gas"; empty for a plan.
const char* kindname(planning::variant kind);

// Whether the file asks for travel or gradient factors: only then do the
// data carry them, so that other files give the same columns and keys as
// before there were any.
bool rulesgiven(const std::vector<planning::tableout>& tables);

// The style of the first table of `tables` that names its units, which the
// document's data are then written in; the default style when none does.
tablestyle unitsgiven(const std::vector<planning::tableout>& tables);

// Water volumes to the millilitre.
double thousandth(double value);

// The ZH-L16C model as the data name it; the others are their numbers.
constexpr std::string_view zhl16cname = "zhl16c";

// The units of a table of `style`, as the data name them. A metric table
// counts in metres, litres and bar; an imperial one in feet and cubic feet,
// and in psi once it names its units: before that each cylinder kept its own.
struct unitnames {
    const char *system, *depth, *volume, *pressure, *rate;
};
unitnames unitnamesof(const tablestyle& style);

// "metric" or "imperial".
const char* systemname(bool metric);

// The settings a table of `style` names, as the captions of the pictures,
// the brief and the slate give them: "ZH-L16C, GF 30/85, metric".
std::string settingscaption(const tablestyle& style);

// `cuft` cubic feet in the unit of volume of `style`.
double volumein(const tablestyle& style, double cuft);

// A volume, or a rate a minute, that the engine keeps in cubic feet, in
// litres as the data of a metric table write it: to the millilitre.
double datalitres(float cuft);

// The unit of pressure of a cylinder given in `own`, and a pressure `value`
// in `own` in that unit.
planning::pressureunit pressureunitin(const tablestyle& style, planning::pressureunit own);
double pressurein(const tablestyle& style, double value, planning::pressureunit own);

}  // namespace writers

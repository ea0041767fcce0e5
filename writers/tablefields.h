// The fields that the data formats (CSV, JSON) write alike for a table: a
// gas slot's letter and a contingency's kind by name, whether the
// travel and gradient factor columns are there, and water volumes rounded.
#pragma once

#include <string_view>
#include <vector>

#include "planning/contingency.h"
#include "planning/tableout.h"

namespace writers {

// A gas slot's letter, a to i for 0 to 8; empty for any other.
std::string_view slotletter(int slot);

// "deeper", "longer", "deeper and longer", "lost gas"; empty for a plan.
const char* kindname(planning::variant kind);

// Whether the file asks for travel or gradient factors: only then do the
// data carry them, so that other files give the same columns and keys as
// before there were any.
bool rulesgiven(const std::vector<planning::tableout>& tables);

// Water volumes to the millilitre.
double thousandth(double value);

}  // namespace writers

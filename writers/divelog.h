// The planned-dive XML divelog of the logbook program that saves its own
// plans as dives of a "planned dive" computer: one dive per table.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "planning/tableout.h"
#include "writers/document.h"
#include "writers/logbook.h"

namespace writers {

// <divelog program='teskplan' version='3'> with a dive per table that was
// worked out (a contingency without a table has none): number, date, time,
// duration, notes, a cylinder per gas breathed, and a divecomputer of model
// "planned dive" with a sample at each point of the profile and at least
// every minute between them, and a gaschange event at each switch, written
// into `document`. The layout is in the manual page. `cylinders` gives each
// table's.
std::unique_ptr<documentwriter> makedivelogwriter(textsink& document, cylindersource cylinders);

// The whole log of `tables` at once.
std::string writedivelog(const std::vector<planning::tableout>& tables, const logbookinput& input);

}  // namespace writers

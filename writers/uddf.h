// UDDF 3.2.2: the tables of a file as one document for logbooks and the
// desktop programs of dive computers. Units are SI: metres, seconds, m³ and
// pascal.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "planning/tableout.h"
#include "writers/document.h"
#include "writers/logbook.h"

namespace writers {

// One document: the generator, a mix per gas breathed, and one repetition
// group holding a dive per table that was worked out (a contingency without
// a table has none), with the profile as waypoints, written into `document`.
// The layout is in the manual page. The mixes, which come first, are those
// of every table, so the dives are held in `dives` until finish() has
// written them. `cylinders` gives each table's.
std::unique_ptr<documentwriter> makeuddfwriter(textsink& document, heldtext& dives, std::string version,
                                               cylindersource cylinders);

// The whole document of `tables` at once.
std::string writeuddf(const std::vector<planning::tableout>& tables, const logbookinput& input);

}  // namespace writers

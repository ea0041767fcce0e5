// UDDF 3.2.2: the tables of a file as one document for logbooks and the
// desktop programs of dive computers. Units are SI: metres, seconds, m³ and
// pascal.
#pragma once

#include <string>
#include <vector>

#include "planfile/logbook.h"
#include "planfile/writers.h"

namespace planfile {

// One document: the generator, a mix per gas breathed, and one repetition
// group holding a dive per table that was worked out (a contingency without
// a table has none), with the profile as waypoints. The layout is in the
// manual page.
std::string writeuddf(const std::vector<tableout>& tables, const logbookinput& input);

}  // namespace planfile

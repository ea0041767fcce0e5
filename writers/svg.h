// The tables of a run as pictures: each table's profile, depth against run
// time with its stops, gas switches and the model's ceiling, above a heat
// map of the compartments' loads, all in one SVG document.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "planning/tableout.h"
#include "writers/document.h"

namespace writers {

// One panel per table, stacked, written into `document`; needs the tables'
// samples (run sampled). The document's size is the sum of the panels', so
// its head is written at finish(), the panels held in `panels` until then.
std::unique_ptr<documentwriter> makesvgwriter(textsink& document, heldtext& panels);

// The whole document of `tables` at once.
std::string writesvg(const std::vector<planning::tableout>& tables);

// The panel of one table as an <svg> element of its own, for the brief.
void svgpanel(textout& out, const planning::tableout& table, std::string_view title);

// The title of a table: a plan's "Plan N", N counting the plans of the file
// up to it, a contingency's heading.
std::string tabletitle(const planning::tableout& t, int plans);

}  // namespace writers

// The tables of a run as pictures: each table's profile, depth against run
// time with its stops, gas switches and the model's ceiling, above a heat
// map of the compartments' loads, all in one SVG document.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "planfile/writers.h"

namespace planfile {

// One panel per table, stacked; needs the tables' samples (run sampled).
std::string writesvg(const std::vector<tableout>& tables);

// The panel of one table as an <svg> element of its own, for the brief.
std::string svgpanel(const tableout& table, std::string_view title);

// The title of each table: a plan's "Plan N", counting the plans of the
// file, a contingency's heading.
std::vector<std::string> tabletitles(const std::vector<tableout>& tables);

// Text made safe for XML and HTML, in character data and quoted attributes.
std::string markupescape(std::string_view text);

}  // namespace planfile

// The tables of a run as a printable dive brief: one self-contained HTML
// page, no script and nothing fetched, each plan beginning a page of its own.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "planning/tableout.h"
#include "writers/document.h"

namespace writers {

// Per plan its planning::settings, its table as printed, its safety notes and its
// profile, then its contingencies' tables side by side, written into
// `document`; needs the tables' samples (run sampled).
std::unique_ptr<documentwriter> makehtmlwriter(textsink& document);

// The whole page of `tables` at once.
std::string writehtml(const std::vector<planning::tableout>& tables);

}  // namespace writers

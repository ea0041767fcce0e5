// The tables of a run as a printable dive brief: one self-contained HTML
// page, no script and nothing fetched, each plan beginning a page of its own.
#pragma once

#include <string>
#include <vector>

#include "planfile/writers.h"

namespace planfile {

// Per plan its settings, its table as printed, its safety notes and its
// profile, then its contingencies' tables side by side; needs the tables'
// samples (run sampled).
std::string writehtml(const std::vector<tableout>& tables);

}  // namespace planfile

// One table of the output: a plan of the file, or a contingency of the plan
// before it, with what was worked out of it for the diver.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "planning/contingency.h"
#include "planning/gasplan.h"
#include "planning/tables.h"

namespace planning {

struct tableout {
    variant kind = variant::plan;
    int feet = 0;      // deeper, both: ft added
    int minutes = 0;   // longer, both: min added
    int lostslot = 0;  // lostgas: 0..8
    std::string heading;   // the line naming a contingency; empty for a plan
    bool failed = false;   // a contingency without a table; its heading says why
    plantable table;
    std::vector<std::string> warnings;  // safety notes on the plan
    std::optional<float> otu;           // oxygen toxicity units, when worked out
    gasplan carried;                    // the cylinders' plan; empty without any
};

}  // namespace planning

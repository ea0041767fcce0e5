// The runner: a plan file's directives played on the planning engine as the
// dialogue would play the same answers.
#pragma once

#include <string>
#include <vector>

#include "engine/modelsample.h"
#include "planning/script.h"
#include "planning/tables.h"

namespace planning {

// What each table keeps beside its lines, text and totals, for the writers
// that read it; the rest of the runs go without the cost.
struct keeping {
    bool samples = false;   // the model through the plan, for the pictures
    bool timeline = false;  // the plan segment by segment, for the pictures, logbooks and slate
};

// Runs every directive of `script` as one session on the planning engine.
runresult run(const planscript& script, keeping keep = {});

// The same for one script after another, its storage reused from run to run:
// once it has held the largest of them, running allocates nothing. The
// result stays the runner's until the next run, which overwrites it; a
// table's storage swapped out for another's goes on being reused.
class runner {
public:
    runresult& run(const planscript& script, keeping keep = {});

private:
    runresult result;
    std::vector<planrow> rows;
    std::vector<modelsample> samples;
    std::vector<divesegment> timeline;
    std::vector<std::string> spare;  // printer's lines beyond a shorter table's
};

}  // namespace planning

// The runner: a plan file's directives played on the planning engine as the
// dialogue would play the same answers.
#pragma once

#include <string>
#include <vector>

#include "engine/modelsample.h"
#include "planning/script.h"
#include "planning/tables.h"

namespace planning {

// Runs every directive of `script` as one session on the planning engine;
// `sampled`: each table keeps the model's samples, for its pictures.
runresult run(const planscript& script, bool sampled = false);

// The same for one script after another, its storage reused from run to run:
// once it has held the largest of them, running allocates nothing. The
// result stays the runner's until the next run, which overwrites it; a
// table's storage swapped out for another's goes on being reused.
class runner {
public:
    runresult& run(const planscript& script, bool sampled = false);

private:
    runresult result;
    std::vector<planrow> rows;
    std::vector<modelsample> samples;
    std::vector<divesegment> timeline;
    std::vector<std::string> spare;  // printer's lines beyond a shorter table's
};

}  // namespace planning

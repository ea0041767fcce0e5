// Contingency tables: the plans a diver carries beside the one planned, each
// described as a plan file of its own, so that its table is exactly the table
// that this plan file gives.
//
// A plan file may hold several plans (each `table` ends one). The plan file
// that stands for one of them alone holds the file's settings, the gas setup
// in force when the plan began (each slot's last `gas` or `optimise` before
// it, in the order of the file), then the plan's own directives from its
// start (the previous `table` or `reset`) to its end.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "planning/script.h"
#include "planning/tables.h"

namespace planning {

enum class variant { plan, deeper, longer, both, lostgas };

struct contingencysteps {
    // Added to every segment at the greatest depth, in the file's unit; 0:
    // one step of its stop grid, 10 ft or 3 m.
    int deeper = 0;
    int longer = 5;   // min added to the last segment at the greatest depth
};

// How much deeper the contingencies of a file in metres (`metric`) or feet go.
constexpr int deeperby(const contingencysteps& steps, bool metric)
{
    return steps.deeper > 0 ? steps.deeper : metric ? 3 : 10;
}

// One plan of a file, or one of its contingencies, as a plan file of its own.
struct alternative {
    variant kind = variant::plan;
    int lostslot = 0;      // lostgas: the deco gas taken away, 0..8
    int depth = 0;         // the greatest depth after the change, in the file's unit
    int time = 0;          // the changed segment's minutes (longer, both)
    planscript script;
};

// The pieces that one session of `script` runs through, in order, each a
// plan file of its own as above: the plans, and the directives between them
// that a `reset` discards (ending with that reset) or that follow the last
// plan. Those give no table but may still be wrong, so running every piece
// alone in order gives the tables, and the first failure, of running the
// whole script. `each` gets a piece and whether it is a plan, and returns
// false to stop.
void eachpiece(const planscript& script, const std::function<bool(const planscript&, bool)>& each);

// The plans of `script` in the order of their tables, each alone.
std::vector<planscript> plansof(const planscript& script);

struct derived {
    std::vector<alternative> alternatives;
    int errorline = 0;   // a segment the change would take past the deepest depth or 9999 min
    std::string error;

    bool ok() const { return error.empty(); }
};

// The contingencies of one plan (as `plansof` gives it), in the order they
// are carried: deeper, longer, both, then one per lost deco gas in list
// order. A plan without a segment has none.
derived contingencies(const planscript& plan, const contingencysteps& steps);
// The same into `into`, whose alternatives and their steps are made over
// those it holds, for a caller that derives plan after plan.
void contingencies(const planscript& plan, const contingencysteps& steps, derived* into);

// The line that heads a contingency's table and names it. `plan` is the table
// of the plan itself, where a lost gas's name is found when it was breathed.
std::string heading(const alternative& a, const contingencysteps& steps, const plantable& plan);
// The same written over `into`.
void heading(const alternative& a, const contingencysteps& steps, const plantable& plan, std::string* into);

// The heading of a contingency that has no table, saying why.
std::string failedheading(const std::string& heading, const runresult& result);

}  // namespace planning

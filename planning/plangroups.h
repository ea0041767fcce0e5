// A plan file's dives planned whole: each plan run alone, with its
// contingencies when asked for, the safety notes, gas plan and oxygen
// toxicity units of every table, the plan's gas plan naming the contingency
// that needs most of each gas. The tables go to a sink a group at a time, a
// plan with its contingencies, so that no more than one plan's tables are
// ever held however many plans a file has.
#pragma once

#include <span>
#include <string>

#include "planning/contingency.h"
#include "planning/safety.h"
#include "planning/script.h"
#include "planning/tableout.h"

namespace planning {

struct planrequest {
    bool contingency = false;  // each plan followed by its contingencies
    contingencysteps steps;    // how much deeper and longer they go
    bool sampled = false;      // each table keeps the model's samples, for its pictures
    bool warnings = false;     // each table holds its notes' texts
    bool timeline = false;     // each table keeps its segments, for the pictures, logbooks and slate
};

// Where the tables and notes go as they are worked out.
class groupsink {
public:
    // A safety note, its text living until the next.
    virtual void note(const noteview& n) = 0;
    // A plan and its contingencies, its storage the planning's again after.
    virtual void group(std::span<const tableout> tables) = 0;

protected:
    ~groupsink() = default;
};

// How the planning of a file ended: done, or its first failure. The
// failures of running come first, a contingency that cannot be made after
// them, so no group is given once a contingency cannot be made.
struct planoutcome {
    enum class failure { none, error, stoplimit } failed = failure::none;
    int line = 0;          // the directive that failed
    std::string message;   // what is wrong

    bool ok() const { return failed == failure::none; }
};

// The plans of `script` in order, each alone (see eachpiece), into `sink`.
// With the timeline kept, a table whose dive would start after 9999-12-31 in
// a logbook fails at the date's line, or its own without a date.
planoutcome plangroups(const planscript& script, const planrequest& request, groupsink& sink);

// A contingency as its notes and the gas plan name it: its heading less the
// first word.
std::string_view contingencyname(std::string_view heading);

}  // namespace planning

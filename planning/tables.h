// What the runner gives for a script: each finished plan as the printer's
// lines and as data, or where the run stopped.
#pragma once

#include <string>
#include <vector>

#include "engine/modelsample.h"
#include "engine/timeline.h"
#include "planning/cylinders.h"
#include "planning/script.h"

namespace planning {

// One line of a plan: a bottom segment or a stop. The gas is described as it
// was when the line was added, since gas setup may redefine a slot later.
struct planrow {
    int depth = 0;       // in the file's unit, ft or m
    int runtime = 0;     // minutes from the start of the plan to the end of this line
    int minutes = 0;     // at this depth
    int slot = 0;        // 0..8
    std::string gas;     // the gas's name
    float o2 = 0.0f, he = 0.0f;  // the gas's fractions, 0..1
    bool stop = false;   // false: a bottom segment
    int line = 0;        // the `level` or `deco` directive that gave it
    double travel = 0.0; // minutes of travel before the line, within its run time
    double po2 = 0.0;    // of the gas at the line's depth, atm, as the engine reckons it
};

struct gasuse {
    int slot = 0;
    std::string name;
    float cuft = 0.0f;   // cubic feet at surface pressure
};

// The figures the engine works from that the file's settings resolve to but
// do not hold: the rate menu's entry as a rate, and the PO2 that a file
// without `po2` takes from its bias.
struct inforce {
    float rate = 0.0f;  // cu ft/min
    float po2 = 0.0f;   // highest PO2 on decompression, atm
};

// A finished plan, as the printer would get it and as data.
struct plantable {
    std::vector<std::string> text;  // the printer's lines without line ends or form feed
    std::vector<planrow> rows;
    std::vector<gasuse> gases;      // every gas with a volume, in list order
    float cns = 0.0f;               // summed CNS dose, fraction of the limit
    float otu = 0.0f;               // oxygen toxicity units of its bottom segments and stops
    settings given;                 // the file's settings, as it gave them
    inforce resolved;               // what the engine made of them
    int line = 0;                   // the `table` that ended it, or the file's last line
    gassetup carried;               // the cylinders, reserve and minimum gas as the plan ends
    std::vector<modelsample> samples;  // the model through the plan, when the run sampled it
    std::vector<divesegment> timeline; // the plan segment by segment, to the surface
};

// What running a script gives: its tables in order, or where it stopped.
struct runresult {
    std::vector<plantable> tables;
    // toolong: the plan passed most_plan_lines, an error too.
    enum class failure { none, error, toolong, stoplimit } failed = failure::none;
    int line = 0;          // the directive that failed
    std::string message;   // what is wrong, for an error
};

}  // namespace planning

// What the plan-file front end passes between its steps: a plan file read
// into settings and steps (the parser), the steps run on the planning engine
// (the runner), and the finished tables that the writers turn into text, CSV
// or JSON.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "planfile/cylinders.h"
#include "engine/modelsample.h"
#include "engine/timeline.h"

namespace planfile {

// When a plan's dive begins in the logbook formats; year 0: not given.
struct plandate {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0;
};

// The settings of the start-up dialogue, fixed before the first other directive.
struct settings {
    int rateindex = 3;   // rate menu a..i as 0..8: 0.2 to 1.0 cu ft/min; 0.5 by default
    int model = 16;      // 12 or 16 compartments
    int biasindex = 0;   // bias menu a..d: normal, -5%, -10%, -20%
    bool po2set = false; // po2 given; otherwise the bias's default
    float po2 = 0.0f;    // highest PO2 on decompression, atm, when po2set
    // Travel and gradient factors, fixed before the first level; 0 when not given.
    int descent = 0;     // ft/min
    int ascent = 0;      // ft/min
    int gflow = 0;       // percent
    int gfhigh = 0;      // percent
    plandate date;       // the `date` directive, for the logbook formats

    // Whether the file asks for travel or gradient factors, which the
    // tables' data then carry.
    bool rulesgiven() const { return descent > 0 || ascent > 0 || gflow > 0; }
};

enum class stepkind { gas, optimise, level, deco, reset, table, gasplan };

// The largest depth (ft) or time (min) a plan file takes, and so the
// largest a contingency may reach.
constexpr int most_feet_or_minutes = 9999;

// The most that one plan holds, so that memory stays bounded whatever a file
// asks: its lines (bottom segments and stops), and, for the pictures, the
// model's samples, one a minute and one at the end of each line and travel.
// A plan that passes either is refused at the directive that passes it.
constexpr std::size_t most_plan_lines = 10000;
constexpr std::size_t most_plan_samples = 10000;
// Each line's travel, gas switch and the line itself, and the travel to the
// surface and the surface.
constexpr std::size_t most_plan_segments = 3 * most_plan_lines + 2;

// One directive after the settings, with the line of the file it came from.
struct step {
    stepkind kind = stepkind::table;
    int line = 0;
    int slot = 0;                 // gas, optimise, level: 0..8 for a..i
    float o2 = 0.0f, he = 0.0f;   // gas: percentages
    float depth = 0.0f, end = 0.0f, maxpo2 = 0.0f;  // optimise: target depth, narcotic depth (ft), PO2
    int leveldepth = 0, time = 0; // level: feet and minutes, 0..9999
    std::array<bool, 9> marked{}; // deco: the gases named besides the bottom gas
    // gasplan: a `cylinder`, `reserve` or `mingas`. Shared, as it is large and
    // rare, so that a step stays small however many a file has and a plan
    // run alone copies its directives cheaply.
    std::shared_ptr<const gasdirective> gasplan;
};

struct planscript {
    settings set;
    std::vector<step> steps;
    int lastline = 0;  // the file's last line, for a plan that the end of the file finishes
};

// One line of a plan: a bottom segment or a stop. The gas is described as it
// was when the line was added, since gas setup may redefine a slot later.
struct planrow {
    int depth = 0;       // ft
    int runtime = 0;     // minutes from the start of the plan to the end of this line
    int minutes = 0;     // at this depth
    int slot = 0;        // 0..8
    std::string gas;     // the gas's name
    float o2 = 0.0f, he = 0.0f;  // the gas's fractions, 0..1
    bool stop = false;   // false: a bottom segment
    int line = 0;        // the `level` or `deco` directive that gave it
    double travel = 0.0; // minutes of travel before the line, within its run time
};

struct gasuse {
    int slot = 0;
    std::string name;
    float cuft = 0.0f;   // cubic feet at surface pressure
};

// A finished plan, as the printer would get it and as data.
struct plantable {
    std::vector<std::string> text;  // the printer's lines without line ends or form feed
    std::vector<planrow> rows;
    std::vector<gasuse> gases;      // every gas with a volume, in list order
    float cns = 0.0f;               // summed CNS dose, fraction of the limit
    float rate = 0.0f;              // cu ft/min
    int model = 16;
    int biasindex = 0;
    float po2 = 0.0f;               // highest PO2 on decompression, atm
    settings given;                 // the file's settings, its travel rates and gradient factors among them
    int line = 0;                   // the `table` that ended it, or the file's last line
    gassetup carried;               // the cylinders, reserve and minimum gas as the plan ends
    std::vector<modelsample> samples;  // the model through the plan, when the run sampled it
    std::vector<divesegment> timeline; // the plan segment by segment, to the surface
};

// What running a script gives: its tables in order, or where it stopped.
struct runresult {
    std::vector<plantable> tables;
    enum class failure { none, error, stoplimit } failed = failure::none;
    int line = 0;          // the directive that failed
    std::string message;   // what is wrong, for an error
};

// Runs every step of `script` as one session on the planning engine;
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

}  // namespace planfile

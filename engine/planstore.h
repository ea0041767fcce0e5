// The plan store as data: the plan lines the table keeps and, once made, the
// summary. The table it stands for has 100 lines of at most 31 characters:
// two of heading, then the plan lines, then the summary (empty line, rate,
// nine gases, dose, and the surface time when the plan has an ascent rate),
// so plan lines may use only the slots before the last summary_lines. A
// plan with more lines than that is cut: its last slot says so instead.
#pragma once

#include <cstdint>

constexpr int plan_lines = 100;
constexpr int plan_width = 32;
constexpr int summary_lines = 12;
constexpr int plan_slots = plan_lines - summary_lines;
constexpr int heading_lines = 2;

// A gas of the summary: one that was breathed.
struct gasvolume {
    int slot;
    char name[17];
    float cuft;  // at surface pressure
};

struct plansummary {
    bool travelled;        // the plan has an ascent rate: the surface time has a line
    std::int32_t surface;  // run time at the surface, with the travel to it, minutes
    float rate;            // cu ft/min
    int gases;             // entries of `used`
    gasvolume used[9];     // in list order
    float cns;             // summed CNS dose, a fraction of the limit
    float otu;             // oxygen toxicity units of the bottom segments and stops, when asked for
};

// One plan line as the table keeps it.
struct storedline {
    int depth;             // ft
    std::int32_t runtime;  // minutes
    char gas[17];
};

class planstore {
public:
    // Empty, for a plan whose lines may use `slots` table lines, heading
    // and the cut line among them.
    explicit planstore(int slots) : room(slots - heading_lines) {}

    // Keeps a plan line, or marks the plan cut once there is no room.
    void add(int depth, std::int32_t runtime, const char (&gas)[17]);
    void summarise(const plansummary& s)
    {
        made = s;
        summarised = true;
    }
    void clear(int slots);

    // The lines kept, and whether a cut line follows them.
    int planlines() const { return kept; }
    const storedline& line(int i) const { return rows[i]; }
    bool cut() const { return over; }
    // The summary, once made.
    const plansummary* summary() const { return summarised ? &made : nullptr; }
    // Lines of the table it stands for: heading, plan lines, cut, summary.
    int tablelines() const;

private:
    storedline rows[plan_slots - heading_lines];
    int room;  // table lines for plan lines and the cut line
    int kept = 0;
    bool over = false;
    bool summarised = false;
    plansummary made{};
};

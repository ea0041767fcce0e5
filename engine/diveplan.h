// The plan being built, without a screen: the model and the nine gases, the
// plan lines with their run time in the 100-line store, bottom segments, the
// ascent with its gas choice, the summary and a new plan. Front ends call it
// and show what it answers; each plan line goes to a sink as it is stored.
#pragma once

#include <cstdint>
#include <cstdio>
#include <limits>

#include "engine/planstore.h"
#include "engine/stopgas.h"
#include "gas/mixzhl.h"
#include "models/stopdepth.h"

// One plan line as data.
struct planline {
    int depth;             // ft
    std::int32_t runtime;  // minutes from the start of the plan to the end of this line
    int minutes;           // at this depth
    int slot;              // the gas, index into the list
    bool stop;             // false: a bottom segment
};

// The plan lines the store has room for: its slots less the two heading lines.
constexpr int plan_rows = plan_slots - 2;

template <class Model>
class diveplan {
public:
    Model* tptr;
    mix* m[9];
    float maxo2;               // highest PO2 of a decompression gas, atm
    std::int32_t runtime;      // minutes; 32 bits so that very long plans never wrap
    char output[plan_lines][plan_width];
    std::int16_t tableplace;   // lines in use, the index of the next free one
    std::int16_t lastmixpick;  // the bottom gas, index into m
    // The first plan lines as data, in the order added. Once the store is cut
    // its last slot holds the notice, so the text shows one line fewer.
    planline rows[plan_rows];
    std::int32_t rowcount;     // plan lines added, those past `rows` too
    planline lastrow;          // the line added last, kept in `rows` or not
    float totalo2dose;         // the summed CNS dose of the last summary

    // `gases` points to the first of nine; `mo2` is the highest PO2 on
    // decompression. The model and the gases stay as they are.
    diveplan(Model* body, mix* gases, float mo2);

    // Discards the plan; resets the model and every gas's volume and dose.
    void reset();
    // A bottom segment on gas `slot` (0..8), `depth` ft for `time` minutes:
    // loads the model, makes the gas the bottom gas and adds the plan line.
    template <class Sink>
    void segment(int slot, std::int16_t depth, std::int16_t time, Sink&& sink);
    // The ascent: while a stop is owed, the next stop on the best of the
    // bottom gas and the gases marked in `marks` (nonzero for a to i), one
    // plan line each. False, the ascent given up, when a stop outlasted the
    // model's limit; the lines before it stay.
    template <class Sink>
    bool ascent(const std::int16_t marks[9], Sink&& sink);
    // Appends the summary (empty line, rate, volume per gas used, CNS dose).
    // False, nothing appended, while a stop is still owed.
    bool summary();

    // An empty plan: the heading lines only, run time 0.
    void emptyplan();
    // Adds `line` once its minutes are added to the run time: its text to the
    // store, its data to `rows` and `lastrow`, then the text to the sink, which
    // may read `lastrow` for the data.
    template <class Sink>
    void addline(planline line, Sink& sink);
};

template <class Model>
diveplan<Model>::diveplan(Model* body, mix* gases, float mo2) : tptr(body), maxo2(mo2), rows{}, lastrow{}
{
    for (int i = 0; i < 9; ++i)
        m[i] = gases + i;
    emptyplan();
    // Before the first segment the ascent starts from the first gas.
    lastmixpick = 0;
}

template <class Model>
void diveplan<Model>::emptyplan()
{
    runtime = 0;
    tableplace = 2;
    storeword(output[0], plan_title);
    storeword(output[1], plan_rule);
    rowcount = 0;
    totalo2dose = 0.0f;
}

template <class Model>
void diveplan<Model>::reset()
{
    emptyplan();
    tptr->reset();
    for (mix* gas : m)
        gas->resetcuft();
}

template <class Model>
template <class Sink>
void diveplan<Model>::addline(planline line, Sink& sink)
{
    const std::int64_t total = static_cast<std::int64_t>(runtime) + line.minutes;
    runtime = total > std::numeric_limits<std::int32_t>::max() ? std::numeric_limits<std::int32_t>::max()
                                                                 : static_cast<std::int32_t>(total);
    line.runtime = runtime;
    // The text is written into its slot of the store, or aside once the
    // store is cut; the sink gets the same text either way.
    char aside[plan_width];
    char* const text = tableplace < plan_slots ? output[tableplace] : aside;
    planlinetext(text, line.depth, runtime, m[line.slot]->mixname);
    if (tableplace < plan_slots) {
        ++tableplace;
    } else {
        // No printed table may look complete when it is not.
        storeline(output[plan_slots - 1], "*** plan cut: too many lines");
    }
    if (rowcount < plan_rows)
        rows[rowcount] = line;
    if (rowcount < std::numeric_limits<std::int32_t>::max())
        ++rowcount;
    lastrow = line;
    sink(static_cast<const char*>(text));
}

template <class Model>
template <class Sink>
void diveplan<Model>::segment(int slot, std::int16_t depth, std::int16_t time, Sink&& sink)
{
    lastmixpick = static_cast<std::int16_t>(slot);
    tptr->load(depth, static_cast<float>(time), m[slot]);
    addline(planline{depth, 0, time, slot, false}, sink);
}

template <class Model>
template <class Sink>
bool diveplan<Model>::ascent(const std::int16_t marks[9], Sink&& sink)
{
    // Each stop starts from the ceiling the one before left.
    for (float ceiling = tptr->ceiling(); ceiling > 0.0f; ceiling = tptr->leftceiling) {
        const int slot = stopgas_for(m, lastmixpick, marks, stopdepth_for(ceiling), maxo2);
        if (tptr->stop(m[slot], ceiling) == 0)
            return false;
        addline(planline{tptr->stagedepth(), 0, tptr->stagetime(), slot, true}, sink);
    }
    return true;
}

template <class Model>
bool diveplan<Model>::summary()
{
    if (tptr->ceiling() > 0.0f)
        return false;
    // The plan lines stop short of the last summary_lines slots, so the
    // summary always fits; the bound only guards the store.
    auto append = [this](const char* text) {
        if (tableplace < plan_lines)
            storeline(output[tableplace++], text);
    };
    char line[64];
    totalo2dose = 0.0f;
    append("");
    std::snprintf(line, sizeof line, "         Sac Rate = %2.1f", static_cast<double>(m[0]->sac));
    append(line);
    for (mix* gas : m) {
        if (!(gas->totalcuft() > 0.0f))
            continue;
        std::snprintf(line, sizeof line, "%17s - %3.0fcuft", gas->mixname, static_cast<double>(gas->totalcuft()));
        append(line);
        totalo2dose = static_cast<float>(static_cast<double>(totalo2dose) + static_cast<double>(gas->cnsdose));
    }
    std::snprintf(line, sizeof line, "  CNS Oxygen Dose = %.0f%%", static_cast<double>(totalo2dose) * 100.0);
    append(line);
    return true;
}

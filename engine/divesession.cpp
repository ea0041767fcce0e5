#include "engine/divesession.h"

#include <cstdio>
#include <limits>

#include "engine/gaslist.h"
#include "engine/stopgas.h"
#include "models/stopdepth.h"

namespace {

// The printed table begins with this warning, then an empty line.
constexpr const char* table_warning[] = {"This dive table is experimental", "and potentially unsafe", ""};

}  // namespace

divesession::divesession(const startchoice& choice)
    : chosen(choice), model(choice.compartments, choice.bias)
{
    defaultgases(gases, chosen.sacrate);
    emptyplan();
    // Before the first segment the ascent starts from the first gas.
    lastmixpick = 0;
}

void divesession::emptyplan()
{
    runminutes = 0;
    tableplace = 2;
    storeword(output[0], plan_title);
    storeword(output[1], plan_rule);
    totalo2dose = 0.0f;
}

void divesession::reset()
{
    emptyplan();
    model.reset();
    for (mix& g : gases)
        g.resetcuft();
}

void divesession::redefinegas(int slot, const gaspercent& p) { redefine(&gases[slot], p); }

void divesession::addline(linekind kind, int depth, int minutes, int slot, linesink sink)
{
    const std::int64_t total = static_cast<std::int64_t>(runminutes) + minutes;
    runminutes = total > std::numeric_limits<std::int32_t>::max() ? std::numeric_limits<std::int32_t>::max()
                                                                   : static_cast<std::int32_t>(total);
    const mix& g = gases[slot];
    // The text is written into its slot of the store, or aside once the
    // store is cut; the sink gets the same text either way.
    char aside[plan_width];
    char* const text = tableplace < plan_slots ? output[tableplace] : aside;
    planlinetext(text, depth, runminutes, g.mixname);
    if (tableplace < plan_slots) {
        ++tableplace;
    } else {
        // No printed table may look complete when it is not.
        storeline(output[plan_slots - 1], "*** plan cut: too many lines");
    }
    planevent line{kind, depth, minutes, runminutes, slot, g.o2, g.he, g.n2, {}, text};
    static_assert(sizeof line.gas == sizeof g.mixname);
    for (std::size_t i = 0; i < sizeof line.gas; ++i)
        line.gas[i] = g.mixname[i];
    sink(line);
}

void divesession::segment(int slot, std::int16_t depth, std::int16_t time, linesink sink)
{
    lastmixpick = static_cast<std::int16_t>(slot);
    mix& g = gases[slot];
    model.load(depth, static_cast<float>(time), &g);
    // A time below 0 loads nothing and so is breathed for no time either.
    if (time >= 0)
        g.use(depth, static_cast<float>(time));
    addline(linekind::segment, depth, time, slot, sink);
}

void divesession::decomarks(std::int16_t marks[9]) const
{
    for (int i = 0; i < 9; ++i)
        marks[i] = i == lastmixpick ? 1 : 0;
}

bool divesession::ascent(const std::int16_t marks[9], linesink sink)
{
    mix* choice[9];
    for (int i = 0; i < 9; ++i)
        choice[i] = &gases[i];
    // Each stop starts from the ceiling the one before left.
    for (float ceiling = model.ceiling(); ceiling > 0.0f; ceiling = model.leftceiling()) {
        const int slot = stopgas_for(choice, lastmixpick, marks, stopdepth_for(ceiling), chosen.maxo2);
        mix& g = gases[slot];
        // Every minute held is breathed, the last of a stop given up too.
        stopcharge charge(g, stopdepth_for(ceiling));
        const int held = model.stop(&g, ceiling, charge);
        charge.store();
        if (held == 0)
            return false;
        addline(linekind::stop, model.stagedepth(), model.stagetime(), slot, sink);
    }
    return true;
}

int divesession::gasvolumes(gasvolume out[9]) const
{
    int count = 0;
    for (int slot = 0; slot < 9; ++slot) {
        const mix& g = gases[slot];
        if (g.cuft > 0.0f)
            out[count++] = gasvolume{slot, g.mixname, g.cuft};
    }
    return count;
}

bool divesession::summary()
{
    if (model.ceiling() > 0.0f)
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
    std::snprintf(line, sizeof line, "         Sac Rate = %2.1f", static_cast<double>(chosen.sacrate));
    append(line);
    for (const mix& g : gases) {
        if (!(g.cuft > 0.0f))
            continue;
        std::snprintf(line, sizeof line, "%17s - %3.0fcuft", g.mixname, static_cast<double>(g.cuft));
        append(line);
        totalo2dose = static_cast<float>(static_cast<double>(totalo2dose) + static_cast<double>(g.cnsdose));
    }
    std::snprintf(line, sizeof line, "  CNS Oxygen Dose = %.0f%%", static_cast<double>(totalo2dose) * 100.0);
    append(line);
    return true;
}

void divesession::printedtable(textsink line) const
{
    for (const char* text : table_warning)
        line(text);
    for (int i = 0; i < tableplace; ++i)
        line(output[i]);
}

#include "engine/divesession.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/fixedtext.h"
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
    // Before the first segment the ascent starts from the first gas, which
    // the empty plan then breathes.
    lastmixpick = 0;
    emptyplan();
}

void divesession::emptyplan()
{
    runminutes = 0;
    wholeminutes = 0;
    feetup = 0;
    feetdown = 0;
    here = 0;
    breathing = lastmixpick;
    firststop = 0;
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

std::int32_t divesession::runtimeup() const
{
    // feetup / ascent + feetdown / descent as one fraction, rounded up.
    const std::int64_t up = chosen.rules.ascent, down = chosen.rules.descent;
    std::int64_t travelled = 0, per = 1;
    if (up > 0 && down > 0) {
        travelled = feetup * down + feetdown * up;
        per = up * down;
    } else if (up > 0) {
        travelled = feetup;
        per = up;
    } else if (down > 0) {
        travelled = feetdown;
        per = down;
    }
    const std::int64_t total = wholeminutes + (travelled + per - 1) / per;
    return total > std::numeric_limits<std::int32_t>::max() ? std::numeric_limits<std::int32_t>::max()
                                                             : static_cast<std::int32_t>(total);
}

void divesession::addline(linekind kind, int depth, int minutes, int slot, double travel, linesink sink)
{
    wholeminutes += minutes;
    if (travels()) {
        runminutes = runtimeup();
    } else {
        const std::int64_t total = static_cast<std::int64_t>(runminutes) + minutes;
        runminutes = total > std::numeric_limits<std::int32_t>::max() ? std::numeric_limits<std::int32_t>::max()
                                                                       : static_cast<std::int32_t>(total);
    }
    const mix& g = gases[slot];
    // The text is written into its slot of the store, or aside once the
    // store is cut; the sink gets the same text either way.
    const int slots = lineslots();
    char aside[plan_width];
    char* const text = tableplace < slots ? output[tableplace] : aside;
    planlinetext(text, depth, runminutes, g.mixname);
    if (tableplace < slots) {
        ++tableplace;
    } else {
        // No printed table may look complete when it is not.
        storeline(output[slots - 1], "*** plan cut: too many lines");
    }
    planevent line{kind, depth, minutes, runminutes, slot, g.o2, g.he, g.n2, {}, text, travel};
    static_assert(sizeof line.gas == sizeof g.mixname);
    for (std::size_t i = 0; i < sizeof line.gas; ++i)
        line.gas[i] = g.mixname[i];
    sink(line);
}

double divesession::exactruntime() const
{
    double minutes = static_cast<double>(wholeminutes);
    if (chosen.rules.ascent > 0)
        minutes += static_cast<double>(feetup) / chosen.rules.ascent;
    if (chosen.rules.descent > 0)
        minutes += static_cast<double>(feetdown) / chosen.rules.descent;
    return minutes;
}

template <class Work>
double divesession::sampled(double within, int from, int to, const mix& gas, Work&& work)
{
    if (!sampler)
        return work();
    const double start = exactruntime() + within;
    const tissuemodel before = model;
    const double minutes = work();
    replay(before, start, from, to, minutes, gas);
    return minutes;
}

void divesession::replay(tissuemodel shadow, double start, int from, int to, double minutes, const mix& gas) const
{
    if (!(minutes > 0.0))
        return;
    // Travel goes at a whole number of feet a minute, so each of its
    // minutes ends at a whole depth.
    const int step = to > from ? chosen.rules.descent : -chosen.rules.ascent;
    int depth = from;
    for (int k = 1; static_cast<double>(k) < minutes; ++k) {
        if (from == to) {
            shadow.load(to, 1.0f, &gas);
        } else {
            shadow.travel(depth, depth + step, 1.0, &gas);
            depth += step;
        }
        emit(start + k, depth, shadow);
    }
    emit(start + minutes, to, model);
}

void divesession::emit(double runtime, int depth, const tissuemodel& m) const
{
    modelsample s{};
    s.runtime = runtime;
    s.depth = depth;
    s.ceiling = m.ceiling(factorat(depth));
    s.compartments = m.compartments();
    for (int i = 0; i < s.compartments; ++i) {
        s.load[i] = m.read(i);
        s.limit[i] = m.getmval(i);
    }
    (*sampler)(s);
}

double divesession::traveltime(int from, int to) const
{
    const int rate = to > from ? chosen.rules.descent : chosen.rules.ascent;
    if (rate <= 0 || from == to)
        return 0.0;
    return static_cast<double>(std::abs(to - from)) / static_cast<double>(rate);
}

double divesession::travelto(int depth, bool timed)
{
    const double minutes = traveltime(here, depth);
    if (minutes > 0.0) {
        mix& g = gases[breathing];
        model.travel(here, depth, minutes, &g);
        g.usetravel(here, depth, minutes);
        if (timed)
            (depth < here ? feetup : feetdown) += std::abs(depth - here);
    }
    here = depth;
    return minutes;
}

bool divesession::segment(int slot, std::int16_t depth, std::int16_t time, linesink sink)
{
    const double travel = traveltime(here, depth);
    if (travel > 0.0 && static_cast<double>(time) < travel)
        return false;
    // Travel is breathed on the gas of the depth being left; from the
    // surface, on the segment's own.
    if (here == 0)
        breathing = slot;
    // The segment's minutes, travel and all, count once its line is added.
    sampled(0.0, here, depth, gases[breathing], [&] { return travelto(depth, false); });
    lastmixpick = static_cast<std::int16_t>(slot);
    breathing = slot;
    mix& g = gases[slot];
    const float held = travel > 0.0 ? static_cast<float>(static_cast<double>(time) - travel) : static_cast<float>(time);
    sampled(travel, depth, depth, g, [&] {
        model.load(depth, held, &g);
        return static_cast<double>(time) - travel;
    });
    // A time below 0 loads nothing and so is breathed for no time either.
    if (time >= 0)
        g.use(depth, held);
    addline(linekind::segment, depth, time, slot, travel, sink);
    return true;
}

double divesession::factorat(int depth) const
{
    const planrules& r = chosen.rules;
    if (r.gflow <= 0)
        return 1.0;
    const double low = r.gflow / 100.0, high = r.gfhigh / 100.0;
    if (depth <= 0)
        return high;
    if (depth >= firststop)
        return low;
    return high + (low - high) * static_cast<double>(depth) / static_cast<double>(firststop);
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
    // GF low sets the first stop, when leaving the bottom; without gradient
    // factors this is the model's own ceiling. Each stop then starts from
    // the ceiling the one before left.
    firststop = std::numeric_limits<std::int16_t>::max();
    float ceiling = model.ceiling(factorat(firststop));
    firststop = ceiling > 0.0f ? stopdepth_for(ceiling) : 0;
    for (; ceiling > 0.0f; ceiling = model.leftceiling()) {
        const std::int16_t depth = stopdepth_for(ceiling);
        const int slot = stopgas_for(choice, lastmixpick, marks, depth, chosen.maxo2);
        // The gas changes on arrival at the stop.
        const double travel =
            sampled(0.0, here, depth, gases[breathing], [&] { return travelto(depth, true); });
        mix& g = gases[slot];
        breathing = slot;
        // Every minute held is breathed, the last of a stop given up too.
        stopcharge charge(g, depth);
        int held = 0;
        sampled(0.0, depth, depth, g, [&] {
            held = model.stop(&g, ceiling, factorat(depth - static_cast<int>(stop_grid_feet)), charge);
            return held == 0 ? 0.0 : static_cast<double>(model.stagetime());
        });
        charge.store();
        if (held == 0)
            return false;
        addline(linekind::stop, model.stagedepth(), model.stagetime(), slot, travel, sink);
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
    if (model.ceiling(factorat(0)) > 0.0f)
        return false;
    // The plan lines stop short of the last summary_lines slots (and one
    // more with an ascent rate), so the summary always fits; the bound only
    // guards the store.
    auto append = [this](const char* text) {
        if (tableplace < plan_lines)
            storeline(output[tableplace++], text);
    };
    // Each line is made in a buffer of a plan line's width: the store keeps
    // no more of it.
    char line[plan_width];
    if (chosen.rules.ascent > 0) {
        sampled(0.0, here, 0, gases[breathing], [&] { return travelto(0, true); });
        fixedtext(line, sizeof line).word("Surface at ").number(static_cast<long>(runtimeup())).word(" min");
        append(line);
    }
    totalo2dose = 0.0f;
    append("");
    fixedtext(line, sizeof line).word("         Sac Rate = ").fixed<1>(static_cast<double>(chosen.sacrate), 2);
    append(line);
    for (const mix& g : gases) {
        if (!(g.cuft > 0.0f))
            continue;
        fixedtext(line, sizeof line).padded(g.mixname, 17).word(" - ").fixed<0>(static_cast<double>(g.cuft), 3).word("cuft");
        append(line);
        totalo2dose = static_cast<float>(static_cast<double>(totalo2dose) + static_cast<double>(g.cnsdose));
    }
    fixedtext(line, sizeof line).word("  CNS Oxygen Dose = ").fixed<0>(static_cast<double>(totalo2dose) * 100.0, 0).word("%");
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

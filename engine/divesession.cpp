#include "engine/divesession.h"

#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "engine/gaslist.h"
#include "engine/stopgas.h"
#include "gas/oxygendose.h"
#include "models/stopdepth.h"

namespace {

// A gas's name into data handed out, which keeps it as it was then.
void copyname(char (&to)[17], const char (&from)[17]) { std::memcpy(to, from, sizeof to); }

// A run time as printed, held at the largest a 32-bit count takes rather
// than wrapping on plans that long.
std::int32_t saturated(std::int64_t minutes)
{
    return minutes > std::numeric_limits<std::int32_t>::max() ? std::numeric_limits<std::int32_t>::max()
                                                               : static_cast<std::int32_t>(minutes);
}

}  // namespace

divesession::divesession(const startchoice& choice)
    : chosen(choice), now(choice.compartments, choice.bias, choice.place.water, plan_slots)
{
    defaultgases(now.gases, chosen.sacrate);
    // Before the first segment the ascent starts from the first gas, which
    // the empty plan then breathes.
    now.lastmixpick = 0;
    emptyplan();
}

void divesession::emptyplan()
{
    now.runminutes = 0;
    now.wholeminutes = 0;
    now.feetup = 0;
    now.feetdown = 0;
    now.here = 0;
    now.breathing = now.lastmixpick;
    now.firststop = 0;
    now.otu = 0.0;
    now.clock = units::duration{};
    now.store.clear(lineslots());
}

void divesession::reset()
{
    emptyplan();
    now.model.reset();
    for (mix& g : now.gases)
        g.resetcuft();
}

void divesession::redefinegas(int slot, const gaspercent& p) { redefine(&now.gases[slot], p); }

std::int32_t divesession::runtimeup(std::int64_t minutes) const
{
    // feetup / ascent + feetdown / descent as one fraction, rounded up.
    const std::int64_t up = chosen.rules.ascent, down = chosen.rules.descent;
    std::int64_t travelled = 0, per = 1;
    if (up > 0 && down > 0) {
        travelled = now.feetup * down + now.feetdown * up;
        per = up * down;
    } else if (up > 0) {
        travelled = now.feetup;
        per = up;
    } else if (down > 0) {
        travelled = now.feetdown;
        per = down;
    }
    return saturated(now.wholeminutes + minutes + (travelled + per - 1) / per);
}

std::int32_t divesession::runtimeafter(int minutes) const
{
    if (travels())
        return runtimeup(minutes);
    return saturated(static_cast<std::int64_t>(now.runminutes) + minutes);
}

void divesession::addline(linekind kind, int depth, int minutes, int slot, double travel, linesink sink)
{
    now.runminutes = runtimeafter(minutes);
    now.wholeminutes += minutes;
    const mix& g = now.gases[slot];
    // Each line's minutes at the PO2 of its depth, as the stop's gas choice
    // reckons it; the travel within them counts at the line's depth too.
    const double po2 = choicepo2(g.o2, chosen.place.feetin(units::model_water, depth));
    if (chosen.oxygenunits)
        now.otu += static_cast<double>(minutes) * otuperminute(po2);
    now.store.add(depth, now.runminutes, g.mixname);
    planevent line{kind, depth, minutes, now.runminutes, slot, g.o2, g.he, g.n2, {}, travel, po2};
    copyname(line.gas, g.mixname);
    sink(line);
}

double divesession::exactruntime() const
{
    double minutes = static_cast<double>(now.wholeminutes);
    if (chosen.rules.ascent > 0)
        minutes += static_cast<double>(now.feetup) / chosen.rules.ascent;
    if (chosen.rules.descent > 0)
        minutes += static_cast<double>(now.feetdown) / chosen.rules.descent;
    return minutes;
}

units::duration divesession::later(units::duration start, double minutes)
{
    return units::duration{start.seconds + units::duration::minutes(minutes).seconds};
}

void divesession::follow(segmentkind kind, units::duration start, units::duration end, int from, int to, int slot,
                         std::int32_t printed) const
{
    const mix& g = now.gases[slot];
    divesegment s{kind, start, end, chosen.place.at(from), chosen.place.at(to), slot, g.o2, g.he, g.n2, {}, printed};
    copyname(s.gas, g.mixname);
    (*follower)(s);
}

void divesession::followtravel(units::duration start, units::duration end, int from, int to) const
{
    if (from != to)
        follow(to > from ? segmentkind::descent : segmentkind::ascent, start, end, from, to, now.breathing,
               now.runminutes);
}

void divesession::followarrival(units::duration start, units::duration arrival, int from, int to, int slot) const
{
    if (!follower)
        return;
    followtravel(start, arrival, from, to);
    if (slot != now.breathing)
        follow(segmentkind::gasswitch, arrival, arrival, to, to, slot, now.runminutes);
}

template <class Work>
double divesession::sampled(double within, int from, int to, const mix& gas, Work&& work)
{
    if (!follower || !sampling)
        return work();
    const double start = exactruntime() + within;
    const tissuemodel before = now.model;
    const double minutes = work();
    replay(before, start, from, to, minutes, gas);
    return minutes;
}
void divesession::replay(tissuemodel shadow, double start, int from, int to, double minutes, const mix& gas) const
{
    if (!(minutes > 0.0))
        return;
    // Travel goes at a whole number of feet (metres) a minute, so each of
    // its minutes ends at a whole depth.
    const int step = to > from ? chosen.rules.descent : -chosen.rules.ascent;
    const planplace& p = chosen.place;
    int depth = from;
    for (int k = 1; static_cast<double>(k) < minutes; ++k) {
        if (from == to) {
            shadow.load(p.at(to), 1.0f, &gas);
        } else {
            shadow.travel(p.at(depth), p.at(depth + step), 1.0, &gas);
            depth += step;
        }
        emit(start + k, depth, shadow);
    }
    emit(start + minutes, to, now.model);
}

void divesession::emit(double runtime, int depth, const tissuemodel& m) const
{
    modelsample s{};
    s.runtime = runtime;
    s.depth = depth;
    s.ceiling = static_cast<float>(chosen.place.inunit(m.ceilingat(factorat(depth))));
    s.compartments = m.compartments();
    for (int i = 0; i < s.compartments; ++i) {
        s.load[i] = m.read(i);
        s.limit[i] = m.getmval(i);
    }
    (*follower)(s);
}

double divesession::traveltime(int from, int to) const
{
    const planplace& p = chosen.place;
    const units::rate r = p.rate(to > from ? chosen.rules.descent : chosen.rules.ascent);
    if (!r.moves() || from == to)
        return 0.0;
    return r.minutesbetween(p.at(from), p.at(to));
}

double divesession::travelto(int depth, bool timed)
{
    const double minutes = traveltime(now.here, depth);
    if (minutes > 0.0) {
        mix& g = now.gases[now.breathing];
        const planplace& p = chosen.place;
        now.model.travel(p.at(now.here), p.at(depth), minutes, &g);
        g.usetravel(p.feetin(units::gasuse_water, now.here), p.feetin(units::gasuse_water, depth), minutes);
        if (timed)
            (depth < now.here ? now.feetup : now.feetdown) += std::abs(depth - now.here);
    }
    now.here = depth;
    return minutes;
}

bool divesession::segment(int slot, std::int16_t depth, std::int16_t time, linesink sink)
{
    const int from = now.here;
    const double travel = traveltime(from, depth);
    if (travel > 0.0 && static_cast<double>(time) < travel)
        return false;
    // Travel is breathed on the gas of the depth being left; from the
    // surface, on the segment's own.
    if (from == 0)
        now.breathing = slot;
    if (chosen.decosac > 0.0f)
        breatheat(chosen.sacrate);
    const units::depth at = chosen.place.at(depth);
    // The segment's minutes, travel and all, count once its line is added.
    const units::duration start = now.clock;
    const units::duration arrival = later(start, travel);
    sampled(0.0, from, depth, now.gases[now.breathing], [&] { return travelto(depth, false); });
    followarrival(start, arrival, from, depth, slot);
    now.lastmixpick = static_cast<std::int16_t>(slot);
    now.breathing = slot;
    mix& g = now.gases[slot];
    const float held = travel > 0.0 ? static_cast<float>(static_cast<double>(time) - travel) : static_cast<float>(time);
    sampled(travel, depth, depth, g, [&] {
        now.model.load(at, held, &g);
        return static_cast<double>(time) - travel;
    });
    // A time below 0 loads nothing and so is breathed for no time either.
    if (time >= 0)
        g.use(chosen.place.feetin(units::gasuse_water, depth), held);
    now.clock = later(start, static_cast<double>(time));
    if (follower)
        follow(segmentkind::level, arrival, now.clock, depth, depth, slot, runtimeafter(time));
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
    if (depth >= now.firststop)
        return low;
    return high + (low - high) * static_cast<double>(depth) / static_cast<double>(now.firststop);
}

void divesession::decomarks(std::int16_t marks[9]) const
{
    for (int i = 0; i < 9; ++i)
        marks[i] = i == now.lastmixpick ? 1 : 0;
}

bool divesession::ascent(const std::int16_t marks[9], linesink sink)
{
    if (chosen.standard)
        return standardascent(marks, sink);
    mix* choice[9];
    for (int i = 0; i < 9; ++i)
        choice[i] = &now.gases[i];
    // GF low sets the first stop, when leaving the bottom; without gradient
    // factors this is the model's own ceiling. Each stop then starts from
    // the ceiling the one before left.
    now.firststop = std::numeric_limits<std::int16_t>::max();
    float ceiling = now.model.ceiling(factorat(now.firststop));
    now.firststop = ceiling > 0.0f ? stopdepth_for(ceiling) : 0;
    for (; ceiling > 0.0f; ceiling = now.model.leftceiling()) {
        const std::int16_t depth = stopdepth_for(ceiling);
        const int slot = stopgas_for(choice, now.lastmixpick, marks, depth, chosen.maxo2);
        // The gas changes on arrival at the stop.
        const int from = now.here;
        const double travel =
            sampled(0.0, from, depth, now.gases[now.breathing], [&] { return travelto(depth, true); });
        const units::duration start = now.clock;
        const units::duration arrival = later(start, travel);
        followarrival(start, arrival, from, depth, slot);
        mix& g = now.gases[slot];
        now.breathing = slot;
        // Every minute held is breathed, the last of a stop given up too.
        stopcharge charge(g, depth);
        int held = 0;
        sampled(0.0, depth, depth, g, [&] {
            held = now.model.stop(&g, ceiling, factorat(depth - static_cast<int>(stop_grid_feet)), charge);
            return held == 0 ? 0.0 : static_cast<double>(now.model.heldminutes());
        });
        charge.store();
        if (held == 0)
            return false;
        const int minutes = now.model.heldminutes();
        now.clock = later(arrival, static_cast<double>(minutes));
        if (follower)
            follow(segmentkind::stop, arrival, now.clock, depth, depth, slot, runtimeafter(minutes));
        addline(linekind::stop, depth, minutes, slot, travel, sink);
    }
    return true;
}

void divesession::breatheat(float rate)
{
    for (mix& g : now.gases)
        g.sac = rate;
}

double divesession::ceilingafter(int from, int to, double factor) const
{
    const double minutes = traveltime(from, to);
    if (!(minutes > 0.0))
        return now.model.ceilingat(factor);
    tissuemodel trial = now.model;
    trial.travel(chosen.place.at(from), chosen.place.at(to), minutes, &now.gases[now.breathing]);
    return trial.ceilingat(factor);
}

int divesession::holdat(int depth, int next, double within, double until, double factor, int atleast)
{
    const planplace& p = chosen.place;
    mix& g = now.gases[now.breathing];
    // Every minute held is breathed, the last of a stop given up too.
    stopcharge charge(g, p.feetin(units::gasuse_water, depth));
    int held = 0;
    const double travel = traveltime(depth, next);
    sampled(within, depth, depth, g, [&] {
        held = now.model.holdbefore(&g, p.at(depth), p.at(next), travel, until, factor, atleast, charge);
        return held == 0 ? 0.0 : static_cast<double>(now.model.heldminutes());
    });
    charge.store();
    return held == 0 ? -1 : now.model.heldminutes();
}

bool divesession::standardascent(const std::int16_t marks[9], linesink sink)
{
    mix* choice[9];
    for (int i = 0; i < 9; ++i)
        choice[i] = &now.gases[i];
    if (chosen.decosac > 0.0f)
        breatheat(chosen.decosac);
    const planplace& p = chosen.place;
    const double low = chosen.rules.gflow > 0 ? chosen.rules.gflow / 100.0 : 1.0;
    constexpr double nolimit = std::numeric_limits<double>::infinity();
    // Until the first stop the ceiling is read at GF low; that stop anchors
    // it, and from there the factor rises with the ascent (factorat).
    now.firststop = 0;
    bool anchored = false;
    // The diver travels only to a line: each depth of the grid on the way is
    // judged by the steady ascent from the last line's depth to the depth
    // after it, so that an ascent that holds no more lines
    // ends at its last one and the summary (or the next level) goes on from
    // there, every minute of the run time in a line. `travel` is the minutes
    // travelled since the last line.
    double travel = 0.0;
    const auto moveto = [&](int to) {
        const int from = now.here;
        if (from == to)
            return;
        const units::duration start = now.clock;
        const double minutes = sampled(0.0, from, to, now.gases[now.breathing], [&] { return travelto(to, true); });
        travel += minutes;
        now.clock = later(start, minutes);
        if (follower)
            followtravel(start, now.clock, from, to);
    };
    // The model as the diver would have it at a depth passed since the last
    // line: that steady ascent taken a step of the grid at a time, each step
    // as long as the one before, so that its shares are worked out once.
    tissuemodel ahead = now.model;
    int aheadat = now.here;
    const auto judged = [&](int depth, int next, double factor) {
        const mix* gas = &now.gases[now.breathing];
        if (aheadat != depth) {
            ahead.travel(p.at(aheadat), p.at(depth), traveltime(aheadat, depth), gas);
            aheadat = depth;
        }
        // The surface as the summary judges it, from where the diver is.
        if (next == 0)
            return ceilingafter(now.here, 0, factor);
        tissuemodel trial = ahead;
        trial.travel(p.at(depth), p.at(next), traveltime(depth, next), gas);
        return trial.ceilingat(factor);
    };
    const auto restart = [&] {
        ahead = now.model;
        aheadat = now.here;
    };
    for (int depth = now.here, arrived = 0;; depth = p.above(depth), arrived = 1) {
        const int next = p.above(depth);
        // A gas is taken on arriving at a depth of the grid, not where the
        // bottom ends, and the line there shows it.
        bool switched = false;
        if (arrived != 0) {
            const int slot = modgas_for(choice, now.lastmixpick, marks, depth, p, chosen.maxo2);
            if (slot != now.breathing) {
                moveto(depth);
                if (follower)
                    follow(segmentkind::gasswitch, now.clock, now.clock, depth, depth, slot, now.runminutes);
                now.breathing = slot;
                switched = true;
                restart();
            }
        }
        const double until = p.tenths(next);
        bool owed = judged(depth, next, anchored ? factorat(next) : low) > until;
        // The depth GF low holds anchors the factors; the stop there is
        // then owed only if the factor of the next stop asks for it too.
        if (owed && !anchored) {
            anchored = true;
            now.firststop = static_cast<std::int16_t>(depth);
            owed = judged(depth, next, factorat(next)) > until;
        }
        const int atleast = switched ? chosen.switchminutes : 0;
        // The last stop holds the safety stop on top of what it owes; a dive
        // that never reaches the last stop's depth holds none.
        const int safety = next == 0 && depth >= p.last() ? chosen.safetyminutes : 0;
        if (owed || switched || safety > 0) {
            moveto(depth);
            int minutes = 0;
            if (owed || atleast > 0) {
                minutes = holdat(depth, next, 0.0, owed ? until : nolimit, factorat(next), atleast);
                if (minutes < 0)
                    return false;
            }
            if (safety > 0) {
                const int more = holdat(depth, next, static_cast<double>(minutes), nolimit, factorat(next), safety);
                if (more < 0)
                    return false;
                minutes += more;
            }
            const units::duration arrival = now.clock;
            now.clock = later(arrival, static_cast<double>(minutes));
            if (follower)
                follow(segmentkind::stop, arrival, now.clock, depth, depth, now.breathing, runtimeafter(minutes));
            addline(linekind::stop, depth, minutes, now.breathing, travel, sink);
            travel = 0.0;
            restart();
        }
        // The travel to the surface is the summary's.
        if (next == 0)
            return true;
    }
}

int divesession::gasvolumes(gasvolume out[9]) const
{
    int count = 0;
    for (int slot = 0; slot < 9; ++slot) {
        const mix& g = now.gases[slot];
        if (!(g.cuft > 0.0f))
            continue;
        gasvolume& v = out[count++];
        v.slot = slot;
        copyname(v.name, g.mixname);
        v.cuft = g.cuft;
    }
    return count;
}

bool divesession::summary()
{
    // The standard ascent judges the surface as it judges each stop: on
    // arriving there.
    const double ceiling =
        chosen.standard ? ceilingafter(now.here, 0, factorat(0)) : now.model.ceilingat(factorat(0));
    if (ceiling > 0.0)
        return false;
    plansummary s{};
    const int from = now.here;
    const units::duration start = now.clock;
    s.travelled = chosen.rules.ascent > 0;
    if (s.travelled) {
        sampled(0.0, from, 0, now.gases[now.breathing], [&] { return travelto(0, true); });
        // The last travel, with no line of its own, in seconds from its feet.
        now.clock = units::duration{start.seconds + static_cast<double>(from) * units::seconds_per_minute /
                                                        static_cast<double>(chosen.rules.ascent)};
    }
    s.surface = s.travelled ? runtimeup() : now.runminutes;
    if (follower) {
        // Without an ascent rate the surface is reached at once; the plan
        // itself stays where it is.
        const units::duration surfaced = now.clock;
        followtravel(start, surfaced, from, 0);
        follow(segmentkind::surface, surfaced, surfaced, 0, 0, now.breathing, s.surface);
    }
    s.rate = chosen.sacrate;
    s.gases = gasvolumes(s.used);
    float dose = 0.0f;
    for (const mix& g : now.gases)
        if (g.cuft > 0.0f)
            dose = static_cast<float>(static_cast<double>(dose) + static_cast<double>(g.cnsdose));
    s.cns = dose;
    s.otu = static_cast<float>(now.otu);
    now.store.summarise(s);
    return true;
}

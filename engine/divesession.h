// The planning engine of one run, without a screen: the start-up's settings,
// the nine gases, the tissue model and the plan (the store with its run
// time, bottom segments, the ascent with its gas choice, the summary and a
// new plan). Both front ends talk to it alone: each plan line it adds goes
// to a sink as data, the whole plan to a follower as a timeline, and the
// store and the summary are data that the table's text is made from.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/mixsetup.h"
#include "engine/planplace.h"
#include "engine/planevent.h"
#include "engine/planstore.h"
#include "engine/snapshot.h"
#include "engine/timeline.h"
#include "gas/mixzhl.h"
#include "models/tissuemodel.h"

// Travel between depths and gradient factors, which plan files may ask for.
// All zero: depths change at once and the model is read as it is.
struct planrules {
    int descent = 0;  // the plan's unit a minute; 0: going deeper takes no time
    int ascent = 0;   // the plan's unit a minute; 0: going shallower takes no time
    int gflow = 0;    // gradient factors, percent; 0: none
    int gfhigh = 0;
};

// The start-up's answers.
struct startchoice {
    float sacrate;     // cu ft/min
    int compartments;  // the model: 12 or 16
    float bias;        // the models' conservatism factor, 1.0 neutral
    float maxo2;       // highest PO2 of a decompression gas, atm
    planrules rules = {};
    // Sum the plan's oxygen toxicity units: a power a line, which the
    // screens, which never show them, do without.
    bool oxygenunits = false;
    planplace place = {};
    // The ascent as the planners divers check against make it: the first
    // stop is the first grid depth the ceiling does not let the diver pass
    // as the ascent goes, and each gas is taken at its maximum operating
    // depth (modgas_for) and breathed there `switchminutes` before the
    // ascent goes on. Without it the first stop is the ceiling's when
    // leaving the bottom and each stop takes the best gas for its PO2.
    bool standard = false;
    int switchminutes = 0;
    // Minutes of a safety stop held at the last stop on top of what it owes;
    // none on a dive shallower than the last stop.
    int safetyminutes = 0;
    // Breathing rate on the ascent and its stops, cu ft/min; 0: sacrate.
    float decosac = 0.0f;
};

class divesession {
public:
    explicit divesession(const startchoice& choice);
    // The planner and the gas list refer into the session's own storage.
    divesession(const divesession&) = delete;
    divesession& operator=(const divesession&) = delete;

    const startchoice& settings() const { return chosen; }

    const mix& gas(int slot) const { return now.gases[slot]; }
    // Sets gas `slot` (0..8) from its percentages and names it.
    void redefinegas(int slot, const gaspercent& p);

    // The model's answers, for the graph: compartments, the ceiling in feet,
    // each compartment's load and limit above the graph's baseline.
    int compartments() const { return now.model.compartments(); }
    float ceiling() const { return now.model.ceiling(); }
    float compartmentload(int i) const { return now.model.read(i); }
    float compartmentlimit(int i) const { return now.model.getmval(i); }

    // From now on `sink` gets every segment of the plan as it is worked
    // out, and with `sampled` the model at every whole minute of each
    // segment, counted from its start, and at its end, before the segment.
    // The samples come from a copy of the model, so neither the plan nor
    // the model changes; without them nothing is copied.
    void follow(timelinesink sink, bool sampled)
    {
        follower.emplace(sink);
        sampling = sampled;
    }

    // A bottom segment on gas `slot` (0..8), `depth` ft for `time` minutes:
    // loads the model, charges the gas, makes it the bottom gas and adds the
    // plan line. With travel rates the minutes include the travel from the
    // depth before, on the gas breathed there; false, nothing done, when they
    // are fewer than the travel takes.
    bool segment(int slot, std::int16_t depth, std::int16_t time, linesink sink);
    // Minutes that travel from `from` to `to` ft takes at the plan's rates.
    double traveltime(int from, int to) const;
    // The depth the diver is at, in the plan's unit.
    int depthnow() const { return now.here; }
    // The gases marked when the diver is asked for decompression gases: the
    // bottom gas alone.
    void decomarks(std::int16_t marks[9]) const;
    // The ascent: while a stop is owed, the next stop on the best of the
    // bottom gas and the gases marked in `marks` (nonzero for a to i), one
    // plan line each. With an ascent rate each stop is reached at that rate
    // on the gas breathed before it; with gradient factors the first stop is
    // the one GF low asks for, and each stop is held until the ceiling with
    // the factor of the stop above allows that stop. False, the ascent given
    // up, when a stop outlasted the model's limit; the lines before it stay.
    bool ascent(const std::int16_t marks[9], linesink sink);
    // Makes the summary (rate, volume per gas used, CNS dose), after the
    // travel to the surface when the plan has an ascent rate, and follows
    // the plan to the surface. False, nothing made, while a stop is still
    // owed.
    bool summary();
    // Discards the plan; resets the model and every gas's volume and dose.
    void reset();

    // The plan's state as a value, and the plan taken back to one taken
    // from this session or another of the same start-up's answers.
    snapshot save() const { return now; }
    void restore(const snapshot& s) { now = s; }

    // The plan store: the plan lines and, once made, the summary.
    const planstore& plan() const { return now.store; }
    int tablelines() const { return now.store.tablelines(); }
    // The gases with a volume, in list order; returns their count.
    int gasvolumes(gasvolume out[9]) const;
    // The summed CNS dose of the last summary, a fraction of the limit.
    float cnsdose() const
    {
        const plansummary* s = now.store.summary();
        return s != nullptr ? s->cns : 0.0f;
    }
    std::int32_t runtime() const { return now.runminutes; }
    // Where the last ascent anchored GF low, in the plan's unit: its first
    // stop, whether or not it held a minute there; 0 for none.
    int firststop() const { return now.firststop; }
    int bottomgas() const { return now.lastmixpick; }

private:
    // The tests' way to set up and read a state that no dialogue reaches.
    friend struct sessionprobe;

    startchoice chosen;
    snapshot now;
    std::optional<timelinesink> follower;
    bool sampling = false;

    void emptyplan();
    bool travels() const { return chosen.rules.descent > 0 || chosen.rules.ascent > 0; }
    // The slots of the store that plan lines may use.
    int lineslots() const { return plan_slots - (chosen.rules.ascent > 0 ? 1 : 0); }
    // Goes to `depth` at the plan's rate on the gas breathed; returns the
    // minutes. `timed`: the travel adds to the run time (a segment's is
    // within its own minutes).
    double travelto(int depth, bool timed);
    // The exact run time with `minutes` more, rounded up to whole minutes.
    std::int32_t runtimeup(std::int64_t minutes = 0) const;
    // The run time printed once a line of `minutes` more is added.
    std::int32_t runtimeafter(int minutes) const;
    // The gradient factor at `depth` ft, as a fraction: GF low at the first
    // stop, rising in step with the ascent to GF high at the surface; exactly
    // 1 without gradient factors.
    double factorat(int depth) const;
    // Adds a line once its minutes and the travel before it are added to the
    // run time: to the store, then to the sink.
    void addline(linekind kind, int depth, int minutes, int slot, double travel, linesink sink);
    // The standard ascent (startchoice::standard), as ascent() is otherwise.
    bool standardascent(const std::int16_t marks[9], linesink sink);
    // The ceiling with `factor` on arriving at `to` from `from` at the
    // plan's rate on the gas breathed, the model going as it would.
    double ceilingafter(int from, int to, double factor) const;
    // Holds a stop of the standard ascent at `depth` on the gas breathed,
    // `within` minutes after the exact run time, for at least `atleast`
    // minutes and until the ceiling with `factor` on arriving at `next` is no
    // deeper than `until` (tenths of a millimetre); returns its minutes, -1
    // when it outlasted the model's limit.
    int holdat(int depth, int next, double within, double until, double factor, int atleast);
    // Every gas breathed at `rate` cu ft/min from now on.
    void breatheat(float rate);

    // The run time exactly, minutes.
    double exactruntime() const;
    // `minutes` after `start`: the minutes of a line or of its travel, as the
    // plan line has them, in seconds added once.
    static units::duration later(units::duration start, double minutes);
    // Gives the follower a segment from `start` to `end`, `from` and `to` ft,
    // on gas `slot`, printed `printed`.
    void follow(segmentkind kind, units::duration start, units::duration end, int from, int to, int slot,
                std::int32_t printed) const;
    // A travel segment from `from` to `to` ft, `start` to `end`, on the gas
    // breathed; none when the depth stays.
    void followtravel(units::duration start, units::duration end, int from, int to) const;
    // With a follower: the travel to a segment or stop at `to` ft, and the
    // switch to gas `slot` on arrival when it is not the gas breathed.
    void followarrival(units::duration start, units::duration arrival, int from, int to, int slot) const;
    // Runs `work`, which takes the diver from `from` to `to` ft, starting
    // `within` minutes after the exact run time, and returns its minutes;
    // with a sampler the model is sampled through them.
    template <class Work>
    double sampled(double within, int from, int to, const mix& gas, Work&& work);
    // Samples `minutes` from `start` on a copy of the model as it was at
    // their start, `shadow`, stepped a minute at a time; the last sample is
    // the model itself.
    void replay(tissuemodel shadow, double start, int from, int to, double minutes, const mix& gas) const;
    void emit(double runtime, int depth, const tissuemodel& m) const;
};

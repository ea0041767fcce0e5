// The planning engine of one run, without a screen: the start-up's settings,
// the nine gases, the tissue model and the plan (the 100-line store with its
// run time, bottom segments, the ascent with its gas choice, the summary and
// a new plan). Both front ends talk to it alone: each plan line it adds goes
// to a sink as data, and the printed table comes from one function.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/mixsetup.h"
#include "engine/modelsample.h"
#include "engine/planevent.h"
#include "engine/planstore.h"
#include "gas/mixzhl.h"
#include "models/tissuemodel.h"

// Travel between depths and gradient factors, which plan files may ask for.
// All zero: depths change at once and the model is read as it is.
struct planrules {
    int descent = 0;  // ft/min; 0: going deeper takes no time
    int ascent = 0;   // ft/min; 0: going shallower takes no time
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
};

// A gas of the summary: one that was breathed.
struct gasvolume {
    int slot;
    const char* name;
    float cuft;  // at surface pressure
};

class divesession {
public:
    explicit divesession(const startchoice& choice);
    // The planner and the gas list refer into the session's own storage.
    divesession(const divesession&) = delete;
    divesession& operator=(const divesession&) = delete;

    const startchoice& settings() const { return chosen; }

    const mix& gas(int slot) const { return gases[slot]; }
    // Sets gas `slot` (0..8) from its percentages and names it.
    void redefinegas(int slot, const gaspercent& p);

    // The model's answers, for the graph: compartments, the ceiling in feet,
    // each compartment's load and limit above the graph's baseline.
    int compartments() const { return model.compartments(); }
    float ceiling() const { return model.ceiling(); }
    float compartmentload(int i) const { return model.read(i); }
    float compartmentlimit(int i) const { return model.getmval(i); }

    // From now on `sink` gets the model at every whole minute of each
    // segment, stop and travel, counted from its start, and at its end. The
    // samples come from a copy of the model, so neither the plan nor the
    // model changes; without a sink nothing is copied. The callable must
    // outlive the session's use of it.
    void watch(samplesink sink) { sampler.emplace(sink); }

    // A bottom segment on gas `slot` (0..8), `depth` ft for `time` minutes:
    // loads the model, charges the gas, makes it the bottom gas and adds the
    // plan line. With travel rates the minutes include the travel from the
    // depth before, on the gas breathed there; false, nothing done, when they
    // are fewer than the travel takes.
    bool segment(int slot, std::int16_t depth, std::int16_t time, linesink sink);
    // Minutes that travel from `from` to `to` ft takes at the plan's rates.
    double traveltime(int from, int to) const;
    // The depth the diver is at, ft.
    int depthnow() const { return here; }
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
    // Appends the summary (empty line, rate, volume per gas used, CNS dose),
    // after the travel to the surface and the line saying when it is reached
    // when the plan has an ascent rate. False, nothing appended, while a stop
    // is still owed.
    bool summary();
    // Discards the plan; resets the model and every gas's volume and dose.
    void reset();

    // The plan store: the heading, the plan lines and, once made, the summary.
    int tablelines() const { return tableplace; }
    const char* tableline(int i) const { return output[i]; }
    // The table as the printer gets it, line by line without line ends: the
    // warning, an empty line, then the plan store.
    void printedtable(textsink line) const;
    // The gases with a volume, in list order; returns their count.
    int gasvolumes(gasvolume out[9]) const;
    // The summed CNS dose of the last summary, a fraction of the limit.
    float cnsdose() const { return totalo2dose; }
    std::int32_t runtime() const { return runminutes; }
    int bottomgas() const { return lastmixpick; }

private:
    // The tests' way to set up and read a state that no dialogue reaches.
    friend struct sessionprobe;

    startchoice chosen;
    mix gases[9];
    tissuemodel model;
    std::int32_t runminutes;   // as printed; 32 bits so that very long plans never wrap
    // The run time exactly, with travel: whole minutes, and the feet
    // travelled up and down at the ascent and descent rates besides.
    std::int64_t wholeminutes;
    std::int64_t feetup;
    std::int64_t feetdown;
    int here;                  // ft
    int breathing;             // the gas breathed now
    char output[plan_lines][plan_width];
    std::int16_t tableplace;   // lines in use, the index of the next free one
    std::int16_t lastmixpick;  // the bottom gas
    float totalo2dose;

    void emptyplan();
    bool travels() const { return chosen.rules.descent > 0 || chosen.rules.ascent > 0; }
    // The slots of the store that plan lines may use.
    int lineslots() const { return plan_slots - (chosen.rules.ascent > 0 ? 1 : 0); }
    // Goes to `depth` at the plan's rate on the gas breathed; returns the
    // minutes. `timed`: the travel adds to the run time (a segment's is
    // within its own minutes).
    double travelto(int depth, bool timed);
    // The exact run time rounded up to whole minutes.
    std::int32_t runtimeup() const;
    // The gradient factor at `depth` ft, as a fraction: GF low at the first
    // stop, rising in step with the ascent to GF high at the surface; exactly
    // 1 without gradient factors.
    double factorat(int depth) const;
    // Adds a line once its minutes and the travel before it are added to the
    // run time: its text to the store, then the line to the sink.
    void addline(linekind kind, int depth, int minutes, int slot, double travel, linesink sink);
    std::int16_t firststop;  // ft, the first stop of the ascent with gradient factors

    std::optional<samplesink> sampler;
    // The run time exactly, minutes.
    double exactruntime() const;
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

#include "planning/run.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/divesession.h"
#include "engine/mixsetup.h"
#include "engine/settings.h"
#include "planning/tablestyle.h"
#include "models/stoplimit.h"
#include "planning/scriptcheck.h"
#include "tabletext/tablelines.h"

namespace planning {

namespace {

// The printer's line `at` of a table whose lines are being replaced: the
// string already there, or one of `spare`, keeps its room.
void setline(std::vector<std::string>* text, std::size_t at, const char* line, std::vector<std::string>* spare)
{
    if (at < text->size()) {
        (*text)[at].assign(line);
        return;
    }
    if (spare->empty()) {
        text->emplace_back(line);
        return;
    }
    text->push_back(std::move(spare->back()));
    spare->pop_back();
    text->back().assign(line);
}

// A table's lines cut to `count`, those beyond kept in `spare`.
void cutlines(std::vector<std::string>* text, std::size_t count, std::vector<std::string>* spare)
{
    while (text->size() > count) {
        spare->push_back(std::move(text->back()));
        text->pop_back();
    }
}

// One session on the engine, and what the finished plans gave, in the
// runner's storage.
class session {
public:
    const settings& set;
    divesession dive;
    runresult& result;
    std::vector<planrow>& rows;  // the plan's lines so far, with the gases as they were then
    std::vector<modelsample>& samples;
    std::vector<divesegment>& timeline;  // the plan's segments so far, when kept
    std::vector<std::string>& spare;
    std::size_t made = 0;       // tables finished
    bool segments = false;      // the plan holds a bottom segment
    int atline = 0;             // the line of the directive being run
    gassetup carried;           // the gas plan's directives so far
    bool toolong = false;       // the plan passed most_plan_lines
    // Of the samples: one kept in `stride`, and how many passed since the last kept.
    std::size_t stride = 1;
    std::size_t passed = 0;

    const keeping keep;         // what the tables keep beside their lines

    session(const settings& chosen, const startchoice& start, keeping kept, runresult& into,
            std::vector<planrow>& lines, std::vector<modelsample>& modelled, std::vector<divesegment>& segments,
            std::vector<std::string>& room)
        : set(chosen), dive(start), result(into), rows(lines), samples(modelled), timeline(segments), spare(room),
          keep(kept)
    {
        rows.clear();
        samples.clear();
        timeline.clear();
    }

    // Called by the engine for every segment of the plan and, when the run
    // samples, for the model through it.
    void operator()(const divesegment& s)
    {
        if (!keep.timeline)
            return;
        if (timeline.size() == most_plan_segments)
            toolong = true;
        else
            timeline.push_back(s);
    }
    // A plan longer than most_plan_samples is pictured more coarsely: each
    // time the samples fill, every other one is dropped, and from then on
    // one in twice as many is kept.
    void operator()(const modelsample& s)
    {
        if (++passed < stride)
            return;
        passed = 0;
        if (samples.size() == most_plan_samples) {
            std::size_t kept = 0;
            for (std::size_t i = 0; i < samples.size(); i += 2)
                samples[kept++] = samples[i];
            samples.resize(kept);
            stride *= 2;
        }
        samples.push_back(s);
    }

    // Called by the engine for every plan line, as the screen shows it.
    void addrow(const planevent& line)
    {
        if (rows.size() == most_plan_lines) {
            toolong = true;
            return;
        }
        rows.push_back(planrow{line.depth, line.runtime, line.minutes, line.slot, line.gas, line.o2, line.he,
                               line.kind == linekind::stop, atline, line.travel, line.po2});
    }

    // Where the engine hands each plan line as it is added, for the call it
    // is given to.
    auto rowsink()
    {
        return [this](const planevent& line) { addrow(line); };
    }

    // The summary, the table as the printer gets it, then a new plan on the
    // same settings, as leaving the Print menu starts it. False while a stop
    // is still owed.
    bool finish(int line)
    {
        if (!dive.summary())
            return false;
        if (made == result.tables.size())
            result.tables.emplace_back();
        plantable& table = result.tables[made++];
        std::size_t lines = 0;
        printedtable(dive.plan(), tablestyleof(set),
                     [&](const char* text) { setline(&table.text, lines++, text, &spare); });
        cutlines(&table.text, lines, &spare);
        std::swap(table.rows, rows);
        rows.clear();
        std::swap(table.samples, samples);
        samples.clear();
        std::swap(table.timeline, timeline);
        timeline.clear();
        // The summary just made holds the volumes and the doses already.
        const plansummary& made = *dive.plan().summary();
        table.gases.resize(static_cast<std::size_t>(made.gases));
        for (std::size_t i = 0; i < table.gases.size(); ++i) {
            gasuse& g = table.gases[i];
            g.slot = made.used[i].slot;
            g.name.assign(made.used[i].name);
            g.cuft = made.used[i].cuft;
        }
        table.cns = made.cns;
        table.otu = made.otu;
        table.given = set;
        table.resolved = inforce{dive.settings().sacrate, dive.settings().maxo2};
        table.line = line;
        table.carried = carried;
        for (std::optional<cylinder>& c : table.carried.cylinders)
            if (c) {
                const mix& g = dive.gas(c->slot);
                c->gas = g.mixname;
                c->o2 = static_cast<double>(g.o2);
                c->he = static_cast<double>(g.he);
            }
        dive.reset();
        segments = false;
        return true;
    }

    // Why a level is refused whose minutes do not cover its travel.
    std::string shortlevel(const directives::level& l) const
    {
        const int from = dive.depthnow();
        const bool deeper = l.depth > from;
        char text[160];
        std::snprintf(text, sizeof text, "the level's %d min are shorter than its travel from %d ft at %d ft/min, %.2f min",
                      l.time, from, deeper ? set.descent : set.ascent, dive.traveltime(from, l.depth));
        return text;
    }

    // The run stops at `line`, the tables finished before it kept.
    void failed(runresult::failure kind, int line, std::string message)
    {
        result.tables.resize(made);
        result.failed = kind;
        result.line = line;
        result.message = std::move(message);
    }

    // A plan that passed what one plan holds, refused at `line`.
    void overflow(int line)
    {
        return failed(runresult::failure::toolong, line,
                      "a plan of more than " + std::to_string(most_plan_lines) + " lines: end it with table sooner");
    }

    // Each directive played as the dialogue would play it; false when the
    // run stops there.
    bool play(const directives::gas& g)
    {
        gaspercent p{};
        if (!manualmix(g.o2, g.he, &p)) {
            failed(runresult::failure::error, g.line, "O2 and He must each lie within 0 to 100 and together at most 100");
            return false;
        }
        dive.redefinegas(g.slot, p);
        return true;
    }

    bool play(const directives::optimise& o)
    {
        gaspercent p{};
        if (!optimisedmix(o.depth, o.end, o.po2, &p)) {
            failed(runresult::failure::error, o.line, "these values give no mix: a part would lie outside 0 to 100 %");
            return false;
        }
        dive.redefinegas(o.slot, p);
        return true;
    }

    bool play(const directives::level& l)
    {
        if (!dive.segment(l.slot, static_cast<std::int16_t>(l.depth), static_cast<std::int16_t>(l.time), rowsink())) {
            failed(runresult::failure::error, l.line, shortlevel(l));
            return false;
        }
        segments = true;
        return true;
    }

    bool play(const directives::deco& d)
    {
        // The gases marked as the dialogue starts, and those the file names;
        // marking the bottom gas again changes no choice, as it is the
        // fall-back.
        std::int16_t marks[9];
        dive.decomarks(marks);
        for (int i = 0; i < 9; ++i)
            if (d.marked[static_cast<std::size_t>(i)])
                marks[i] = 1;
        if (!dive.ascent(marks, rowsink())) {
            failed(runresult::failure::stoplimit, d.line, stoplimit_message);
            return false;
        }
        return true;
    }

    bool play(const directives::reset&)
    {
        dive.reset();
        rows.clear();
        samples.clear();
        timeline.clear();
        segments = false;
        return true;
    }

    bool play(const directives::gasplan& g)
    {
        carried.apply(*g.what);
        return true;
    }

    bool play(const directives::table& t)
    {
        if (!finish(t.line)) {
            failed(runresult::failure::error, t.line, "a stop is still owed: add deco before table");
            return false;
        }
        return true;
    }

    void run(const std::vector<directive>& steps, int lastline)
    {
        // Unfollowed, the engine makes no segment at all.
        if (keep.samples || keep.timeline)
            dive.follow(*this, keep.samples);
        for (const directive& d : steps) {
            atline = lineof(d);
            if (!std::visit([this](const auto& each) { return play(each); }, d))
                return;
            if (toolong)
                return overflow(atline);
        }
        if (segments && !finish(lastline))
            return failed(runresult::failure::error, lastline,
                          "a stop is still owed at the end of the file: add deco");
        result.tables.resize(made);
    }
};

// A file's `model zhl16c` is the engine's.
static_assert(zhl16c_model == ::zhl16c_model);

startchoice startfor(const settings& set)
{
    const biaschoice chosen = biases[set.biasindex];
    startchoice start{sacrate_for(set.rateindex), set.model, chosen.bias, set.po2set ? set.po2 : chosen.maxo2,
                      planrules{set.descent, set.ascent, set.gflow, set.gfhigh}, true};
    start.standard = set.standardgiven();
    planplace& place = start.place;
    place.metric = set.metric;
    place.laststop = set.laststop;
    place.ownwater = set.surfacembar > 0.0f || set.density > 0.0f || set.model == zhl16c_model;
    if (set.surfacembar > 0.0f)
        place.water.surfacebar = static_cast<double>(set.surfacembar) / 1000.0;
    // The standard model's water is EN 13319's unless the file names one;
    // the other models keep theirs.
    if (set.density > 0.0f)
        place.water.barpermetre = units::barpermetre(static_cast<double>(set.density));
    else if (set.model == zhl16c_model)
        place.water.barpermetre = units::barpermetre(units::en13319_density);
    start.switchminutes = set.switchminutes;
    start.safetyminutes = set.safetyminutes;
    // Volumes are cubic feet inside the engine, whatever a file reads in.
    const auto cuft = [&](float rate) {
        return set.metric ? static_cast<float>(static_cast<double>(rate) / units::litres_per_cuft) : rate;
    };
    if (set.metric && set.metricrate > 0.0f)
        start.sacrate = cuft(set.metricrate);
    if (set.decorate > 0.0f)
        start.decosac = cuft(set.decorate);
    return start;
}

}  // namespace

runresult& runner::run(const planscript& script, keeping keep)
{
    result.failed = runresult::failure::none;
    result.line = 0;
    result.message.clear();
    // A script the reader could not have given runs no directive.
    scriptfault fault;
    if (!wellmade(script, &fault)) {
        result.tables.clear();
        result.failed = runresult::failure::error;
        result.line = fault.line;
        result.message = std::move(fault.message);
        return result;
    }
    const settings& set = script.set;
    session one(set, startfor(set), keep, result, rows, samples, timeline, spare);
    one.run(script.steps, script.lastline);
    return result;
}

runresult run(const planscript& script, keeping keep)
{
    runner one;
    return std::move(one.run(script, keep));
}

}  // namespace planning

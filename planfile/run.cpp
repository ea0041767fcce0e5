// The runner: a plan file's steps played on the planning engine as the
// dialogue would play the same answers, each finished plan kept as the
// printer's lines and as data.
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/divesession.h"
#include "engine/mixsetup.h"
#include "engine/settings.h"
#include "models/stoplimit.h"
#include "planfile/plantypes.h"

namespace planfile {

namespace {

runresult failed(runresult result, runresult::failure kind, int line, std::string message)
{
    result.failed = kind;
    result.line = line;
    result.message = std::move(message);
    return result;
}

bool validslot(int slot) { return slot >= 0 && slot < 9; }

// One session on the engine, and what the finished plans gave.
class session {
public:
    const settings& set;
    divesession dive;
    std::vector<planrow> rows;  // the plan's lines so far, with the gases as they were then
    std::vector<modelsample> samples;
    bool segments = false;      // the plan holds a bottom segment
    int directive = 0;          // the line of the step being run
    gassetup carried;           // the gas plan's directives so far
    runresult result;

    session(const settings& chosen, const startchoice& start) : set(chosen), dive(start) {}

    bool toolong = false;       // the plan passed most_plan_lines
    bool toomany = false;       // the plan passed most_plan_samples

    // Called by the engine for every plan line, as the screen shows it.
    void addrow(const planevent& line)
    {
        if (rows.size() == most_plan_lines) {
            toolong = true;
            return;
        }
        rows.push_back(planrow{line.depth, line.runtime, line.minutes, line.slot, line.gas, line.o2, line.he,
                               line.kind == linekind::stop, directive, line.travel});
    }

    // The summary, the table as the printer gets it, then a new plan on the
    // same settings, as leaving the Print menu starts it. False while a stop
    // is still owed.
    bool finish(int line)
    {
        if (!dive.summary())
            return false;
        plantable table;
        dive.printedtable([&table](const char* text) { table.text.emplace_back(text); });
        table.rows = std::move(rows);
        rows.clear();
        table.samples = std::move(samples);
        samples.clear();
        gasvolume volumes[9];
        const int used = dive.gasvolumes(volumes);
        for (int i = 0; i < used; ++i)
            table.gases.push_back(gasuse{volumes[i].slot, volumes[i].name, volumes[i].cuft});
        table.cns = dive.cnsdose();
        table.rate = dive.settings().sacrate;
        table.model = set.model;
        table.biasindex = set.biasindex;
        table.po2 = dive.settings().maxo2;
        table.given = set;
        table.line = line;
        table.carried = carried;
        for (std::optional<cylinder>& c : table.carried.cylinders)
            if (c) {
                const mix& g = dive.gas(c->slot);
                c->gas = g.mixname;
                c->o2 = static_cast<double>(g.o2);
                c->he = static_cast<double>(g.he);
            }
        result.tables.push_back(std::move(table));
        dive.reset();
        segments = false;
        return true;
    }

    // Why a level is refused whose minutes do not cover its travel.
    std::string shortlevel(const step& s) const
    {
        const int from = dive.depthnow();
        const bool deeper = s.leveldepth > from;
        char text[160];
        std::snprintf(text, sizeof text, "the level's %d min are shorter than its travel from %d ft at %d ft/min, %.2f min",
                      s.time, from, deeper ? set.descent : set.ascent, dive.traveltime(from, s.leveldepth));
        return text;
    }

    // A plan that passed what one plan holds, refused at `line`.
    runresult overflow(int line)
    {
        if (toolong)
            return failed(std::move(result), runresult::failure::error, line,
                          "a plan of more than " + std::to_string(most_plan_lines) +
                              " lines: end it with table sooner");
        return failed(std::move(result), runresult::failure::error, line,
                      "a plan too long to picture: more than " + std::to_string(most_plan_samples) +
                          " samples of the model, about one a minute");
    }

    runresult run(const std::vector<step>& steps, int lastline, bool sampled)
    {
        const auto sink = [this](const planevent& line) { addrow(line); };
        const auto keep = [this](const modelsample& s) {
            if (samples.size() == most_plan_samples)
                toomany = true;
            else
                samples.push_back(s);
        };
        if (sampled)
            dive.watch(keep);
        for (const step& s : steps) {
            directive = s.line;
            switch (s.kind) {
            case stepkind::gas: {
                gaspercent p{};
                if (!validslot(s.slot))
                    return failed(std::move(result), runresult::failure::error, s.line, "no such gas slot");
                if (!manualmix(s.o2, s.he, &p))
                    return failed(std::move(result), runresult::failure::error, s.line,
                                  "O2 and He must each lie within 0 to 100 and together at most 100");
                dive.redefinegas(s.slot, p);
                break;
            }
            case stepkind::optimise: {
                gaspercent p{};
                if (!validslot(s.slot))
                    return failed(std::move(result), runresult::failure::error, s.line, "no such gas slot");
                if (!optimisedmix(s.depth, s.end, s.maxpo2, &p))
                    return failed(std::move(result), runresult::failure::error, s.line,
                                  "these values give no mix: a part would lie outside 0 to 100 %");
                dive.redefinegas(s.slot, p);
                break;
            }
            case stepkind::level:
                if (!validslot(s.slot))
                    return failed(std::move(result), runresult::failure::error, s.line, "no such gas slot");
                if (s.leveldepth < 0 || s.leveldepth > most_feet_or_minutes || s.time < 0 ||
                    s.time > most_feet_or_minutes)
                    return failed(std::move(result), runresult::failure::error, s.line,
                                  "depth and time are whole numbers from 0 to 9999");
                if (!dive.segment(s.slot, static_cast<std::int16_t>(s.leveldepth), static_cast<std::int16_t>(s.time),
                                  sink))
                    return failed(std::move(result), runresult::failure::error, s.line, shortlevel(s));
                segments = true;
                break;
            case stepkind::deco: {
                // The gases marked as the dialogue starts, and those the file
                // names; marking the bottom gas again changes no choice, as
                // it is the fall-back.
                std::int16_t marks[9];
                dive.decomarks(marks);
                for (int i = 0; i < 9; ++i)
                    if (s.marked[static_cast<std::size_t>(i)])
                        marks[i] = 1;
                if (!dive.ascent(marks, sink))
                    return failed(std::move(result), runresult::failure::stoplimit, s.line, stoplimit_message);
                break;
            }
            case stepkind::reset:
                dive.reset();
                rows.clear();
                samples.clear();
                segments = false;
                break;
            case stepkind::gasplan:
                if (s.gasplan->what == gasdirective::kind::cylinder && !validslot(s.gasplan->set.slot))
                    return failed(std::move(result), runresult::failure::error, s.line, "no such gas slot");
                carried.apply(*s.gasplan);
                break;
            case stepkind::table:
                if (!finish(s.line))
                    return failed(std::move(result), runresult::failure::error, s.line,
                                  "a stop is still owed: add deco before table");
                break;
            }
            if (toolong || toomany)
                return overflow(s.line);
        }
        if (segments && !finish(lastline))
            return failed(std::move(result), runresult::failure::error, lastline,
                          "a stop is still owed at the end of the file: add deco");
        if (toomany)
            return overflow(lastline);
        return std::move(result);
    }
};

}  // namespace

runresult run(const planscript& script, bool sampled)
{
    const settings& set = script.set;
    if (set.rateindex < 0 || set.rateindex >= sacrate_entries || set.biasindex < 0 || set.biasindex > 3 ||
        (set.model != 12 && set.model != 16))
        return failed(runresult{}, runresult::failure::error, 0, "no such rate, model or bias");
    if (set.po2set && !decompo2_allowed(set.po2))
        return failed(runresult{}, runresult::failure::error, 0, "the highest PO2 lies within 0.4 to 3.0");
    const biaschoice chosen = biases[set.biasindex];
    if (set.gflow > 0 && set.biasindex != 0)
        return failed(runresult{}, runresult::failure::error, 0, "gradient factors take the normal bias only");
    const startchoice start{sacrate_for(set.rateindex), set.model, chosen.bias, set.po2set ? set.po2 : chosen.maxo2,
                            planrules{set.descent, set.ascent, set.gflow, set.gfhigh}};
    session one(set, start);
    return one.run(script.steps, script.lastline, sampled);
}

}  // namespace planfile

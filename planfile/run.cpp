// The runner: a plan file's steps played on the planning engine as the
// dialogue would play the same answers, each finished plan kept as the
// printer's lines and as data.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/gaslist.h"
#include "engine/diveplan.h"
#include "engine/mixsetup.h"
#include "engine/settings.h"
#include "gas/mixzhl.h"
#include "models/stoplimit.h"
#include "models/tiss12.h"
#include "models/tiss16.h"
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

// One session: the nine gases, the model and the engine over them, and what
// the finished plans gave.
template <class Model>
class session {
public:
    const settings& set;
    mix* gases;
    float maxo2;
    diveplan<Model> plan;
    std::vector<planrow> rows;  // the plan's lines so far, with the gases as they were then
    bool segments = false;      // the plan holds a bottom segment
    int directive = 0;          // the line of the step being run
    runresult result;

    session(const settings& chosen, Model* body, mix* list, float mo2)
        : set(chosen), gases(list), maxo2(mo2), plan(body, list, mo2)
    {
    }

    // Called by the engine for every plan line, as the screen shows it.
    void addrow()
    {
        const planline& line = plan.lastrow;
        const mix& gas = gases[line.slot];
        rows.push_back(planrow{line.depth, line.runtime, line.minutes, line.slot, gas.mixname, gas.o2, gas.he,
                               line.stop, directive});
    }

    // The summary, the table as the printer gets it, then a new plan on the
    // same settings, as leaving the Print menu starts it. False while a stop
    // is still owed.
    bool finish(int line)
    {
        if (!plan.summary())
            return false;
        plantable table;
        table.text = {"This dive table is experimental", "and potentially unsafe", ""};
        for (int i = 0; i < plan.tableplace; ++i)
            table.text.emplace_back(plan.output[i]);
        table.rows = std::move(rows);
        rows.clear();
        for (int slot = 0; slot < 9; ++slot)
            if (gases[slot].totalcuft() > 0.0f)
                table.gases.push_back(gasuse{slot, gases[slot].mixname, gases[slot].totalcuft()});
        table.cns = plan.totalo2dose;
        table.rate = gases[0].sac;
        table.model = set.model;
        table.biasindex = set.biasindex;
        table.po2 = maxo2;
        table.line = line;
        result.tables.push_back(std::move(table));
        plan.reset();
        segments = false;
        return true;
    }

    runresult run(const std::vector<step>& steps, int lastline)
    {
        const auto sink = [this](const char*) { addrow(); };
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
                redefine(&gases[s.slot], p);
                break;
            }
            case stepkind::optimise: {
                gaspercent p{};
                if (!validslot(s.slot))
                    return failed(std::move(result), runresult::failure::error, s.line, "no such gas slot");
                if (!optimisedmix(s.depth, s.end, s.maxpo2, &p))
                    return failed(std::move(result), runresult::failure::error, s.line,
                                  "these values give no mix: a part would lie outside 0 to 100 %");
                redefine(&gases[s.slot], p);
                break;
            }
            case stepkind::level:
                if (!validslot(s.slot))
                    return failed(std::move(result), runresult::failure::error, s.line, "no such gas slot");
                if (s.leveldepth < 0 || s.leveldepth > most_feet_or_minutes || s.time < 0 ||
                    s.time > most_feet_or_minutes)
                    return failed(std::move(result), runresult::failure::error, s.line,
                                  "depth and time are whole numbers from 0 to 9999");
                plan.segment(s.slot, static_cast<std::int16_t>(s.leveldepth), static_cast<std::int16_t>(s.time), sink);
                segments = true;
                break;
            case stepkind::deco: {
                // The dialogue starts with the bottom gas marked; marking it
                // again or not changes no choice, as it is the fall-back.
                std::int16_t marks[9] = {};
                marks[plan.lastmixpick] = 1;
                for (int i = 0; i < 9; ++i)
                    if (s.marked[static_cast<std::size_t>(i)])
                        marks[i] = 1;
                if (!plan.ascent(marks, sink))
                    return failed(std::move(result), runresult::failure::stoplimit, s.line, stoplimit_message);
                break;
            }
            case stepkind::reset:
                plan.reset();
                rows.clear();
                segments = false;
                break;
            case stepkind::table:
                if (!finish(s.line))
                    return failed(std::move(result), runresult::failure::error, s.line,
                                  "a stop is still owed: add deco before table");
                break;
            }
        }
        if (segments && !finish(lastline))
            return failed(std::move(result), runresult::failure::error, lastline,
                          "a stop is still owed at the end of the file: add deco");
        return std::move(result);
    }
};

template <class Model>
runresult runmodel(const planscript& script, float bias, mix* gases, float maxo2)
{
    Model body(bias);
    session<Model> s(script.set, &body, gases, maxo2);
    return s.run(script.steps, script.lastline);
}

}  // namespace

runresult run(const planscript& script)
{
    const settings& set = script.set;
    if (set.rateindex < 0 || set.rateindex > 8 || set.biasindex < 0 || set.biasindex > 3 ||
        (set.model != 12 && set.model != 16))
        return failed(runresult{}, runresult::failure::error, 0, "no such rate, model or bias");
    if (set.po2set && !(static_cast<double>(set.po2) >= 0.4 && static_cast<double>(set.po2) <= 3.0))
        return failed(runresult{}, runresult::failure::error, 0, "the highest PO2 lies within 0.4 to 3.0");
    mix gases[9];
    defaultgases(gases, sacrate_for(set.rateindex));
    const biaschoice chosen = biases[set.biasindex];
    const float maxo2 = set.po2set ? set.po2 : chosen.maxo2;
    if (set.model == 12)
        return runmodel<tiss12>(script, chosen.bias, gases, maxo2);
    return runmodel<tiss16>(script, chosen.bias, gases, maxo2);
}

}  // namespace planfile

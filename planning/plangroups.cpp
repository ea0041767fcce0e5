#include "planning/plangroups.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "planning/diveprofile.h"
#include "planning/gasplan.h"
#include "planning/run.h"

namespace planning {

namespace {

// A table to be filled anew, its storage kept.
void fresh(tableout* t)
{
    t->kind = variant::plan;
    t->feet = 0;
    t->minutes = 0;
    t->lostslot = 0;
    t->heading.clear();
    t->failed = false;
    t->warnings.clear();
    t->otu.reset();
}

// The safety notes, gas plan and oxygen toxicity units of a table that was
// worked out: the notes' texts go with the table when asked for, and each
// note to `sink`. A contingency's notes name it as its heading does, less the
// heading's first word. `room` holds each note's text while it is written.
void checksafety(tableout* t, bool warnings, groupsink& sink, std::string* room)
{
    const std::string_view name = contingencyname(t->heading);
    t->carried = plangas(t->table);
    const auto take = [&](const noteview& n) {
        if (warnings)
            t->warnings.emplace_back(n.text);
        sink.note(n);
    };
    eachsafetynote(t->table, name, room, take);
    for (const safetynote& n : gasnotes(t->carried, name, t->table.given.metric))
        take(noteview{n.line, n.text});
    t->otu = t->table.otu;
}

// The first table of `group` worked out whose dive would start after
// 9999-12-31 in a logbook, whose years have four digits, or null; the
// starts follow on from the groups before on `starts`.
const tableout* pastlastday(std::span<const tableout> group, divestarts* starts)
{
    for (const tableout& t : group)
        if (!t.failed && starts->next(t.table.given.date, profileof(t.table).seconds).year > 9999)
            return &t;
    return nullptr;
}

}  // namespace

std::string_view contingencyname(std::string_view heading)
{
    constexpr std::string_view first = "Contingency: ";
    if (heading.substr(0, first.size()) == first)
        heading.remove_prefix(first.size());
    return heading;
}

// A plan's gas plan names its worst contingency, so the plan waits for them.
// The runners and tables are reused from plan to plan, a finished table
// swapped out of its runner.
planoutcome plangroups(const planscript& script, const planrequest& request, groupsink& sink)
{
    planoutcome outcome;
    int badline = 0;        // the first plan whose contingencies cannot be made
    std::string badchange;  // and why
    runner plans, changed;
    std::vector<tableout> group(1);  // the plan, then its contingencies, the first `count` of them
    derived d;
    std::string room;
    const keeping keep{request.sampled, request.timeline};
    divestarts starts;  // the logbooks' dives, from the tables' profiles when they are kept
    eachpiece(script, [&](const planscript& piece, bool plan) {
        runresult& result = plans.run(piece, keep);
        if (result.failed != runresult::failure::none) {
            outcome.failed = result.failed == runresult::failure::stoplimit ? planoutcome::failure::stoplimit
                                                                             : planoutcome::failure::error;
            outcome.line = result.line;
            outcome.message = result.message;
            return false;
        }
        if (!badchange.empty())
            return true;
        for (plantable& table : result.tables) {
            tableout* main = &group.front();
            fresh(main);
            std::swap(main->table, table);
            checksafety(main, request.warnings, sink, &room);
            std::size_t count = 1;
            if (request.contingency && plan) {
                contingencies(piece, request.steps, &d);
                if (!d.ok()) {
                    badline = d.errorline;
                    badchange = d.error;
                    return true;
                }
                if (group.size() < 1 + d.alternatives.size()) {
                    group.resize(1 + d.alternatives.size());
                    main = &group.front();
                }
                for (const alternative& a : d.alternatives) {
                    tableout& t = group[count++];
                    fresh(&t);
                    t.kind = a.kind;
                    t.feet = a.kind == variant::deeper || a.kind == variant::both ? deeperby(request.steps, piece.set.metric) : 0;
                    t.minutes = a.kind == variant::longer || a.kind == variant::both ? request.steps.longer : 0;
                    t.lostslot = a.lostslot;
                    heading(a, request.steps, main->table, &t.heading);
                    runresult& alone = changed.run(a.script, keep);
                    // A contingency past what a plan holds is refused as the plan would be.
                    if (alone.failed == runresult::failure::toolong) {
                        outcome.failed = planoutcome::failure::error;
                        outcome.line = alone.line;
                        outcome.message = "contingency " + std::string(contingencyname(t.heading)) + ": " + alone.message;
                        return false;
                    }
                    if (alone.failed != runresult::failure::none || alone.tables.empty()) {
                        t.failed = true;
                        t.heading = failedheading(t.heading, alone);
                        t.table = plantable();
                        t.carried = gasplan();
                    } else {
                        std::swap(t.table, alone.tables.front());
                        // A contingency carries the cylinders of its plan.
                        t.table.carried = main->table.carried;
                        checksafety(&t, request.warnings, sink, &room);
                        if (!main->carried.empty())
                            takeworst(&main->carried, t.table, std::string(contingencyname(t.heading)));
                    }
                }
            }
            const std::span<const tableout> made(group.data(), count);
            if (const tableout* late = request.timeline ? pastlastday(made, &starts) : nullptr) {
                const int date = late->table.given.date.line;
                outcome.failed = planoutcome::failure::error;
                outcome.line = date > 0 ? date : late->table.line;
                outcome.message = "the dive of the table at line " + std::to_string(late->table.line) +
                                  " would start after 9999-12-31, the last day a logbook holds";
                return false;
            }
            sink.group(made);
        }
        return true;
    });
    if (outcome.ok() && !badchange.empty()) {
        outcome.failed = planoutcome::failure::error;
        outcome.line = badline;
        outcome.message = badchange;
    }
    return outcome;
}

}  // namespace planning

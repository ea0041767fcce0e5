// A session's state taken out at the end of the bottom time and put back:
// the ascents planned from it are the tables the plan-file front end makes
// for the plan and its lost-gas contingencies, each run from the start.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/divesession.h"
#include "engine/settings.h"
#include "planfile/parse.h"
#include "planning/contingency.h"
#include "planning/run.h"
#include "tabletext/tablelines.h"
#include "tests/samerows.h"

namespace {

// Seven-tenths of a cubic foot a minute, the 12-compartment model, travel
// at 60 ft/min down and 30 up, 130 ft for 25 minutes on air, the ascent on
// Nitrox 50 (f) and oxygen (i).
constexpr const char* plan_file = "rate 0.7\nmodel 12\ndescent 60\nascent 30\nlevel a 130 25\ndeco f i\n";

struct table {
    std::vector<std::string> text;
    std::vector<planning::planrow> rows;
};

planning::planrow rowof(const planevent& e, int directive)
{
    planning::planrow r;
    r.depth = e.depth;
    r.runtime = e.runtime;
    r.minutes = e.minutes;
    r.slot = e.slot;
    r.gas = e.gas;
    r.o2 = e.o2;
    r.he = e.he;
    r.stop = e.kind == linekind::stop;
    r.line = directive;
    r.travel = e.travel;
    return r;
}

void expectsame(const table& engine, const planning::plantable& runner)
{
    EXPECT_EQ(engine.text, runner.text);
    expectsamerows(engine.rows, runner.rows);
}

// The plan's table as the runner makes it for `script`.
planning::plantable runnertable(const planning::planscript& script)
{
    const planning::runresult r = planning::run(script);
    EXPECT_EQ(r.failed, planning::runresult::failure::none) << r.message;
    EXPECT_EQ(r.tables.size(), 1u);
    return r.tables.empty() ? planning::plantable{} : r.tables[0];
}

TEST(Snapshot, AscentsFromTheEndOfTheBottomTimeAreThePlanAndItsLostGasContingencies)
{
    const planfile::parsed parsed = planfile::parse(plan_file);
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    const std::vector<planning::planscript> plans = planning::plansof(parsed.script);
    ASSERT_EQ(plans.size(), 1u);
    const planning::derived derived = planning::contingencies(plans[0], {});
    ASSERT_TRUE(derived.ok()) << derived.error;

    const planning::settings& set = parsed.script.set;
    divesession dive(startchoice{sacrate_for(set.rateindex), 12, biases[0].bias, biases[0].maxo2,
                                 planrules{60, 30, 0, 0}});
    table bottom;
    const auto keep = [&bottom](const planevent& e) { bottom.rows.push_back(rowof(e, 5)); };
    ASSERT_TRUE(dive.segment(0, 130, 25, keep));
    const snapshot end = dive.save();

    // The ascent on the gases left, from the snapshot.
    const auto ascent = [&](std::initializer_list<int> gases) {
        dive.restore(end);
        table t = bottom;
        std::int16_t marks[9];
        dive.decomarks(marks);
        for (const int g : gases)
            marks[g] = 1;
        EXPECT_TRUE(dive.ascent(marks, [&t](const planevent& e) { t.rows.push_back(rowof(e, 6)); }));
        EXPECT_TRUE(dive.summary());
        printedtable(dive.plan(), [&t](const char* line) { t.text.emplace_back(line); });
        return t;
    };

    int lost = 0;
    for (const planning::alternative& a : derived.alternatives) {
        if (a.kind != planning::variant::lostgas)
            continue;
        SCOPED_TRACE(a.lostslot);
        ++lost;
        expectsame(ascent({a.lostslot == 5 ? 8 : 5}), runnertable(a.script));
    }
    EXPECT_EQ(lost, 2) << "one contingency for each deco gas";
    // The plan itself, after the contingencies were planned from the same state.
    expectsame(ascent({5, 8}), runnertable(plans[0]));
}

TEST(Snapshot, TakenBackTheSessionGoesOnAsFromTheMomentItWasTaken)
{
    divesession dive(startchoice{0.5f, 16, 1.0f, 1.6f});
    ASSERT_TRUE(dive.segment(0, 100, 20, [](const planevent&) {}));
    const snapshot at = dive.save();
    const float load = dive.compartmentload(0);
    ASSERT_TRUE(dive.segment(0, 150, 30, [](const planevent&) {}));
    ASSERT_NE(dive.compartmentload(0), load);
    dive.restore(at);
    EXPECT_EQ(dive.compartmentload(0), load);
    EXPECT_EQ(dive.runtime(), 20);
    EXPECT_EQ(dive.depthnow(), 100);
    EXPECT_EQ(dive.tablelines(), 3);
    EXPECT_STREQ(tableline(dive.plan(), 2).text, "100ft / 20min Air");
    gasvolume used[9];
    ASSERT_EQ(dive.gasvolumes(used), 1);
    // Air at 100 ft (4.03 atm at 33 ft of sea water to the atmosphere) for 20
    // minutes at half a cubic foot a minute.
    EXPECT_NEAR(used[0].cuft, 0.5f * 20.0f * (100.0f / 33.0f + 1.0f), 0.01f);
}

}  // namespace

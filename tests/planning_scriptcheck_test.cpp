// A script made by hand that no plan file gives is refused before any step
// runs, with the step at fault.
#include <gtest/gtest.h>

#include "planning/run.h"
#include "planning/scriptcheck.h"

namespace {

using planning::planscript;
using planning::step;
using planning::stepkind;

planscript onelevel(int slot, int depth, int time)
{
    planscript script;
    step& s = script.steps.emplace_back();
    s.kind = stepkind::level;
    s.line = 7;
    s.slot = slot;
    s.leveldepth = depth;
    s.time = time;
    return script;
}

TEST(ScriptCheck, AWellMadeScriptPasses)
{
    planning::scriptfault fault;
    EXPECT_TRUE(planning::wellmade(onelevel(0, 9999, 0), &fault));
    EXPECT_TRUE(planning::wellmade(onelevel(8, 0, 9999), &fault));
}

TEST(ScriptCheck, ALevelBeyondTheFilesRangeIsRefused)
{
    for (const planscript& script : {onelevel(0, 10000, 10), onelevel(0, 100, 10000), onelevel(0, -1, 10)}) {
        const planning::runresult r = planning::run(script);
        EXPECT_EQ(r.failed, planning::runresult::failure::error);
        EXPECT_EQ(r.line, 7);
        EXPECT_EQ(r.message, "depth and time are whole numbers from 0 to 9999");
        EXPECT_TRUE(r.tables.empty());
    }
}

TEST(ScriptCheck, AGasOfNoSlotIsRefused)
{
    for (const int slot : {-1, 9}) {
        const planning::runresult r = planning::run(onelevel(slot, 100, 10));
        EXPECT_EQ(r.line, 7);
        EXPECT_EQ(r.message, "no such gas slot");
    }
}

TEST(ScriptCheck, SettingsOutsideTheirMenusAreRefused)
{
    planscript script = onelevel(0, 100, 10);
    script.set.model = 14;
    planning::scriptfault fault;
    ASSERT_FALSE(planning::wellmade(script, &fault));
    EXPECT_EQ(fault.line, 0);
    EXPECT_EQ(fault.message, "no such rate, model or bias");
    script.set.model = 12;
    script.set.biasindex = 2;
    script.set.gflow = 30;
    ASSERT_FALSE(planning::wellmade(script, &fault));
    EXPECT_EQ(fault.message, "gradient factors take the normal bias only");
}

}  // namespace

// A script made by hand that no plan file gives is refused before any step
// runs, with the step at fault.
#include <gtest/gtest.h>

#include <cmath>

#include "planfile/parse.h"
#include "planning/run.h"
#include "planning/scriptcheck.h"

namespace {

using planning::planscript;
// Builds the smallest script these tests need: one level step under default settings. The defaults
// must themselves pass the check, or a test that changes one value could be refused for some other
// reason.
planscript onelevel(int slot, int depth, int time)
{
    planscript script;
    // The 7 is the step's line number, chosen to differ from 0, the line reported for a fault in
    // the settings. Slot, depth and time are all ints, so swapping two of them would still
    // compile.
    script.steps.emplace_back(planning::directives::level{7, slot, depth, time});
    return script;
}

// Takes both ends of the ranges, which are inclusive: slots 0 and 8, depths 0 and 9999 and times 0
// and 9999 all pass.
TEST(ScriptCheck, AWellMadeScriptPasses)
{
    planning::scriptfault fault;
    EXPECT_TRUE(planning::wellmade(onelevel(0, 9999, 0), &fault));
    EXPECT_TRUE(planning::wellmade(onelevel(8, 0, 9999), &fault));
}

TEST(ScriptCheck, ALevelBeyondTheFilesRangeIsRefused)
{
    // Each script breaks one bound and keeps the other values ordinary: depth 10000 and time 10000
    // are one above the top, depth -1 one below the bottom.
    for (const planscript& script : {onelevel(0, 10000, 10), onelevel(0, 100, 10000), onelevel(0, -1, 10)}) {
        // Goes through run rather than wellmade, which shows that run makes the same check itself
        // and reports the fault as its own error, with the step's line.
        const planning::runresult r = planning::run(script);
        EXPECT_EQ(r.failed, planning::runresult::failure::error);
        EXPECT_EQ(r.line, 7);
        EXPECT_EQ(r.message, "depth and time are whole numbers from 0 to 9999");
        EXPECT_TRUE(r.tables.empty());
    }
}

TEST(ScriptCheck, AGasOfNoSlotIsRefused)
{
    // These are the neighbours of the valid slots 0 to 8, so an off-by-one at either end would
    // show here.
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
    // A fault in the settings belongs to no step, so its line is 0 and not the level's 7.
    EXPECT_EQ(fault.line, 0);
    EXPECT_EQ(fault.message, "no such rate, model or bias");
    // The model goes back to a valid one first, so that the second refusal can come only from the
    // bias together with the gradient factor. Bias index 2 is on the menu; it is refused here
    // because gflow is set.
    script.set.model = 12;
    script.set.biasindex = 2;
    script.set.gflow = 30;
    ASSERT_FALSE(planning::wellmade(script, &fault));
    EXPECT_EQ(fault.message, "gradient factors take the normal bias only");
}

// What the reader gives of the settings a plan file adds passes as it is.
TEST(ScriptCheck, TheAddedSettingsAsTheReaderGivesThemPass)
{
    // Many values sit on a limit that settingfaults oversteps: descent 90 passes in metres where
    // 91 is refused, surface 500 and 1100 pass where 499 and 1101 are refused, and switch and
    // safetystop pass at 0 and 10.
    for (const char* text : {"units metric\nmodel zhl16c\nrate 50 5\nwater 0.99\naltitude 6000\ngf 30 85\n"
                             "descent 90\nascent 1\nlaststop 3\nswitch 10\nsafetystop 10\nlevel a 3000 10\n",
                             "units imperial\nmodel zhl16c\nrate 0.2 1.0\nwater salt\nsurface 500\ndescent 300\n"
                             "laststop 20\nswitch 0\nsafetystop 0\nlevel a 9999 10\n",
                             "model zhl16c\naltitude 0\n", "model zhl16c\nsurface 1100\n", "water fresh\n"}) {
        SCOPED_TRACE(text);
        const planfile::parsed p = planfile::parse(text);
        // A text that fails to parse ends the whole test here, since checking its script would
        // prove nothing about the reader's settings.
        ASSERT_TRUE(p.ok()) << p.error;
        planning::scriptfault fault;
        EXPECT_TRUE(planning::wellmade(p.script, &fault)) << fault.message;
    }
}

// One fault: a change to default settings and the exact message it must give. The change is a
// plain function pointer, so the lambdas in the table can't capture anything.
struct settingcase {
    void (*change)(planning::settings&);
    const char* message;
};

// Each of the settings a plan file adds outside what the reader gives.
const settingcase settingfaults[] = {
    {[](planning::settings& s) { s.model = planning::zhl16c_model; s.biasindex = 1; },
     "the ZH-L16C model takes the normal bias only"},
    {[](planning::settings& s) { s.metric = true; }, "metric without units given"},
    {[](planning::settings& s) { s.metric = s.unitsgiven = true; s.descent = 91; },
     "descent and ascent lie within 1 to 90 m/min"},
    {[](planning::settings& s) { s.ascent = 301; }, "descent and ascent lie within 1 to 300 ft/min"},
    {[](planning::settings& s) { s.ascent = -1; }, "descent and ascent lie within 1 to 300 ft/min"},
    {[](planning::settings& s) { s.metricrate = 20.0f; },
     "a metric breathing rate lies within 5 to 50 l/min, in a metric plan only"},
    {[](planning::settings& s) { s.metric = s.unitsgiven = true; s.metricrate = 4.5f; },
     "a metric breathing rate lies within 5 to 50 l/min, in a metric plan only"},
    {[](planning::settings& s) { s.decorate = 0.25f; },
     "the ascent's breathing rate is one of the menu's, or within 5 to 50 l/min in a metric plan"},
    {[](planning::settings& s) { s.metric = s.unitsgiven = true; s.decorate = 0.4f; },
     "the ascent's breathing rate is one of the menu's, or within 5 to 50 l/min in a metric plan"},
    {[](planning::settings& s) { s.decorate = std::nanf(""); }, "a setting is not a number"},
    {[](planning::settings& s) { s.density = 2.0f; }, "the water's density lies within 0.990 to 1.050 kg/l"},
    {[](planning::settings& s) { s.density = -1.0f; }, "the water's density lies within 0.990 to 1.050 kg/l"},
    {[](planning::settings& s) { s.density = std::nanf(""); }, "a setting is not a number"},
    {[](planning::settings& s) { s.altitude = 6001; }, "the altitude lies within 0 to 6000 m"},
    {[](planning::settings& s) { s.altitude = -2; }, "the altitude lies within 0 to 6000 m"},
    // 1000 m is 898.75 mbar, not a round 900.
    {[](planning::settings& s) { s.altitude = 1000; s.surfacembar = 900.0f; },
     "the pressure at the surface is the standard atmosphere's at the altitude"},
    {[](planning::settings& s) { s.altitude = 0; },
     "the pressure at the surface is the standard atmosphere's at the altitude"},
    {[](planning::settings& s) { s.surfacembar = 900.0f; }, "a surface pressure of its own takes the ZH-L16C model"},
    {[](planning::settings& s) { s.surfacembar = 1101.0f; },
     "the pressure at the surface lies within 500 to 1100 mbar"},
    {[](planning::settings& s) { s.surfacembar = 499.0f; },
     "the pressure at the surface lies within 500 to 1100 mbar"},
    {[](planning::settings& s) { s.laststop = 3; }, "the last stop is at 10 or 20 ft"},
    {[](planning::settings& s) { s.metric = s.unitsgiven = true; s.laststop = 10; }, "the last stop is at 3 or 6 m"},
    {[](planning::settings& s) { s.switchgiven = true; s.switchminutes = 11; }, "a gas switch is held 0 to 10 minutes"},
    {[](planning::settings& s) { s.switchminutes = 2; }, "a gas switch is held 0 to 10 minutes"},
    {[](planning::settings& s) { s.switchgiven = true; s.switchminutes = -1; }, "a gas switch is held 0 to 10 minutes"},
    {[](planning::settings& s) { s.safetygiven = true; s.safetyminutes = 11; }, "a safety stop is held 0 to 10 minutes"},
    {[](planning::settings& s) { s.safetygiven = true; s.safetyminutes = -1; }, "a safety stop is held 0 to 10 minutes"},
    {[](planning::settings& s) { s.safetyminutes = 3; }, "a safety stop is held 0 to 10 minutes"},
};

TEST(ScriptCheck, AddedSettingsOutsideTheirRangesAreRefused)
{
    for (const settingcase& c : settingfaults) {
        SCOPED_TRACE(c.message);
        // A new script for every case, so that no change carries over into the next. Its depth of
        // 100 is in range in feet and in metres, which leaves the changed setting as the cause.
        planscript script = onelevel(0, 100, 10);
        c.change(script.set);
        planning::scriptfault fault;
        // A case that wrongly passes ends the test, so the cases after it aren't tried; a wrong
        // line or message lets the loop go on.
        ASSERT_FALSE(planning::wellmade(script, &fault));
        EXPECT_EQ(fault.line, 0);
        EXPECT_EQ(fault.message, c.message);
    }
}

TEST(ScriptCheck, AMetricLevelDeeperThanTheFilesRangeIsRefused)
{
    // 3001 lies between the two limits: one above the 3000 allowed in metres, well under the 9999
    // allowed in feet.
    planscript script = onelevel(0, 3001, 10);
    // Both flags are needed, because metric without unitsgiven is a settings fault of its own and
    // would hide the depth's.
    script.set.metric = script.set.unitsgiven = true;
    planning::scriptfault fault;
    ASSERT_FALSE(planning::wellmade(script, &fault));
    EXPECT_EQ(fault.line, 7);
    EXPECT_EQ(fault.message, "a metric depth is a whole number of metres from 0 to 3000");
    // The same 3001 now counts as feet and passes, so the refusal above came from the unit and not
    // from the number alone.
    script.set.metric = false;
    EXPECT_TRUE(planning::wellmade(script, &fault));
}

}  // namespace

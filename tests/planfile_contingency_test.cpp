// Contingency plans as plan files: each plan of a file alone, and its
// deeper, longer, combined and lost-gas variants, with their headings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "planfile/parse.h"
#include "planning/contingency.h"
#include "planning/run.h"
#include "tests/plantext.h"

namespace {

using planning::variant;

// EXPECT rather than ASSERT, because gtest's ASSERT macros need a void function and this one
// returns a value; after a parse error the test fails but goes on with whatever script came back.
planning::planscript script(const char* text)
{
    const planfile::parsed p = planfile::parse(text);
    EXPECT_TRUE(p.ok()) << p.errorline << ": " << p.error;
    return p.script;
}

// The steps as the lines of a plan file, each after the line it came from.
std::string steps(const planning::planscript& s)
{
    // The line numbers let a test tell that a derived script keeps each step tied to the file line
    // it came from, even where steps before it were dropped.
    std::string out;
    for (const planning::step& st : s.steps)
        out += std::to_string(st.line) + ":" + steptext(st) + "; ";
    return out;
}

// One row of an expected result. lostslot counts from a = 0, so f is 5, g is 6 and i is 8; it is
// compared for lostgas alone, and the 0 in other rows is filler.
struct expectedalternative {
    variant kind;
    int lostslot;
    const char* steps;
};

// Compares kind, lost slot and steps in order, so the order of the alternatives is part of what is
// tested. A failed ASSERT here leaves this helper only; the calling test runs on.
void expectalternatives(const planning::derived& d, const std::vector<expectedalternative>& expected)
{
    ASSERT_TRUE(d.ok()) << d.errorline << ": " << d.error;
    // Must come before the loop, which indexes d.alternatives by the length of expected.
    ASSERT_EQ(d.alternatives.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(d.alternatives[i].kind, expected[i].kind);
        if (expected[i].kind == variant::lostgas) {
            EXPECT_EQ(d.alternatives[i].lostslot, expected[i].lostslot);
        }
        EXPECT_EQ(steps(d.alternatives[i].script), expected[i].steps);
    }
}

TEST(PlanFileContingency, OfOneDiveWithTwoDecoGases)
{
    const planning::planscript s = script("rate 0.7\nmodel 12\nlevel a 130 25\ndeco f i\n");
    const std::vector<planning::planscript> plans = planning::plansof(s);
    ASSERT_EQ(plans.size(), 1u);
    EXPECT_EQ(steps(plans[0]), "3:level a 130 25; 4:deco f i; ");
    // The empty braces take the default changes, 10 ft and 5 min: 130 becomes 140 and 25 becomes
    // 30 below.
    const planning::derived d = planning::contingencies(plans[0], {});
    // Deeper, longer and both come first, then one alternative for each deco gas that can be lost,
    // in slot order: f (5) before i (8).
    expectalternatives(d, {{variant::deeper, 0, "3:level a 140 25; 4:deco f i; "},
                           {variant::longer, 0, "3:level a 130 30; 4:deco f i; "},
                           {variant::both, 0, "3:level a 140 30; 4:deco f i; "},
                           {variant::lostgas, 5, "3:level a 130 25; 4:deco i; "},
                           {variant::lostgas, 8, "3:level a 130 25; 4:deco f; "}});
    // The settings come along unchanged.
    for (const planning::alternative& a : d.alternatives) {
        EXPECT_EQ(a.script.set.rateindex, 5);
        EXPECT_EQ(a.script.set.model, 12);
    }
}

TEST(PlanFileContingency, DeepensEverySegmentAtTheGreatestDepthAndLengthensTheLastOfThem)
{
    const planning::planscript s =
        script("level a 130 20\nlevel a 100 10\nlevel b 130 5\nlevel a 60 5\ndeco\nlevel a 0 60\nlevel a 90 20\ndeco\n");
    const std::vector<planning::planscript> plans = planning::plansof(s);
    ASSERT_EQ(plans.size(), 1u);
    planning::contingencysteps changes;
    // Values other than the defaults, so that a change which ignored them would show.
    changes.deeper = 20;
    changes.longer = 3;
    const planning::derived d = planning::contingencies(plans[0], changes);
    expectalternatives(
        d, {{variant::deeper, 0,
             "1:level a 150 20; 2:level a 100 10; 3:level b 150 5; 4:level a 60 5; 5:deco; 6:level a 0 60; "
             "7:level a 90 20; 8:deco; "},
            {variant::longer, 0,
             "1:level a 130 20; 2:level a 100 10; 3:level b 130 8; 4:level a 60 5; 5:deco; 6:level a 0 60; "
             "7:level a 90 20; 8:deco; "},
            {variant::both, 0,
             "1:level a 150 20; 2:level a 100 10; 3:level b 150 8; 4:level a 60 5; 5:deco; 6:level a 0 60; "
             "7:level a 90 20; 8:deco; "}});
    // The alternative also carries the changed figures themselves: 130 + 20 ft and 5 + 3 min.
    EXPECT_EQ(d.alternatives[0].depth, 150);
    EXPECT_EQ(d.alternatives[2].time, 8);
}

// Segments breathe h and b, so of the deco gases b, f, g, h and i only f, g and i can be lost.
// Losing f takes it out of both deco lines, 3 and 5. The deco gases print in slot order, whatever
// order the file names them in: "b f i h" reads back as "b f h i".
TEST(PlanFileContingency, LosesOnlyDecoGasesThatNoSegmentBreathes)
{
    const planning::planscript s = script("level h 200 20\nlevel b 100 10\ndeco b f i h\nlevel b 100 5\ndeco g f\n");
    const planning::derived d = planning::contingencies(planning::plansof(s)[0], {});
    // Three changes and three lost gases. Asserted here too, since the ASSERT inside the helper
    // would not end this test.
    ASSERT_EQ(d.alternatives.size(), 6u);
    expectalternatives(
        d, {{variant::deeper, 0, "1:level h 210 20; 2:level b 100 10; 3:deco b f h i; 4:level b 100 5; 5:deco f g; "},
            {variant::longer, 0, "1:level h 200 25; 2:level b 100 10; 3:deco b f h i; 4:level b 100 5; 5:deco f g; "},
            {variant::both, 0, "1:level h 210 25; 2:level b 100 10; 3:deco b f h i; 4:level b 100 5; 5:deco f g; "},
            {variant::lostgas, 5, "1:level h 200 20; 2:level b 100 10; 3:deco b h i; 4:level b 100 5; 5:deco g; "},
            {variant::lostgas, 6, "1:level h 200 20; 2:level b 100 10; 3:deco b f h i; 4:level b 100 5; 5:deco f; "},
            {variant::lostgas, 8,
             "1:level h 200 20; 2:level b 100 10; 3:deco b f h; 4:level b 100 5; 5:deco f g; "}});
}

TEST(PlanFileContingency, TakesEachPlanOfAFileAloneWithTheGasesBeforeIt)
{
    const planning::planscript s = script(
        "po2 1.4\ngas f 50 0\nlevel a 100 20\nreset\ngas i 80 0\nlevel a 60 10\ndeco f\ntable\n"
        "gas b 32 0\nlevel b 80 30\ndeco i\n\n# done\n");
    const std::vector<planning::planscript> plans = planning::plansof(s);
    ASSERT_EQ(plans.size(), 2u);
    EXPECT_EQ(steps(plans[0]),
              "2:gas f 50.000000 0.000000; 5:gas i 80.000000 0.000000; 6:level a 60 10; 7:deco f; 8:table; ");
    EXPECT_EQ(steps(plans[1]), "2:gas f 50.000000 0.000000; 5:gas i 80.000000 0.000000; 9:gas b 32.000000 0.000000; "
                               "10:level b 80 30; 11:deco i; ");
    for (const planning::planscript& p : plans) {
        EXPECT_TRUE(p.set.po2set);
        EXPECT_EQ(p.set.po2, 1.4f);
        EXPECT_EQ(p.lastline, 13);
    }
}

TEST(PlanFileContingency, CountsAPlanForEveryTableAndForTheEndOfAFileWithASegment)
{
    struct countcase {
        const char* text;
        std::size_t plans;
    };
    // A table counts even with no segment before it, but the end of the file counts only if a
    // segment is still open. That is why level and reset alone give 0, while a table after them
    // gives 1.
    const countcase cases[] = {
        {"", 0},
        {"gas b 32 0\n", 0},
        {"table\n", 1},
        {"table\ntable\n", 2},
        {"level a 100 20\n", 1},
        {"level a 100 20\ndeco\ntable\n", 1},
        {"level a 100 20\ndeco\ntable\nlevel a 60 10\n", 2},
        {"level a 100 20\nreset\n", 0},
        {"level a 100 20\nreset\ntable\n", 1},
    };
    for (const countcase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(planning::plansof(script(c.text)).size(), c.plans);
    }
}

// The table makes this a plan, so index 0 exists. Its deco gas f is breathed by no segment, yet
// nothing is derived, and that is no error.
TEST(PlanFileContingency, APlanWithoutASegmentHasNone)
{
    const planning::derived d = planning::contingencies(planning::plansof(script("deco f\ntable\n"))[0], {});
    EXPECT_TRUE(d.ok());
    EXPECT_TRUE(d.alternatives.empty());
}

TEST(PlanFileContingency, RefusesAChangePastTheLargestDepthOrTime)
{
    planning::contingencysteps changes;
    const planning::derived deep = planning::contingencies(script("level a 9000 10\nlevel a 9990 10\n"), changes);
    EXPECT_EQ(deep.errorline, 2);
    EXPECT_EQ(deep.error, "10 ft deeper is past 9999 ft");
    EXPECT_TRUE(deep.alternatives.empty());
    const planning::derived longer = planning::contingencies(script("level a 100 9000\nlevel a 100 9995\n"), changes);
    EXPECT_EQ(longer.errorline, 2);
    EXPECT_EQ(longer.error, "5 min longer is past 9999 min");
    // Exactly the largest is still taken.
    changes.deeper = 9;
    // 9990 + 9 and 9995 + 4 both come to exactly 9999; index 2 below is the alternative with both
    // changes.
    changes.longer = 4;
    const planning::derived edge = planning::contingencies(script("level a 9990 9995\n"), changes);
    ASSERT_TRUE(edge.ok()) << edge.error;
    EXPECT_EQ(steps(edge.alternatives[2].script), "1:level a 9999 9999; ");
}

TEST(PlanFileContingency, HeadingsNameTheChangeAndTheLostGas)
{
    const planning::planscript s = script("level a 130 25\nlevel a 100 5\ndeco f i\n");
    planning::contingencysteps changes;
    const planning::derived d = planning::contingencies(s, changes);
    ASSERT_EQ(d.alternatives.size(), 5u);
    // A table made by hand instead of a run. Its last row breathes Nitrox 50 from slot 5 and no
    // row uses slot 8, so the heading can name the mix of gas f but says that gas i is not
    // breathed.
    planning::plantable plan;
    plan.rows = {{130, 25, 25, 0, "Air", 0.21f, 0.0f, false, 1}, {100, 30, 5, 0, "Air", 0.21f, 0.0f, false, 2},
                 {20, 33, 3, 5, "Nitrox 50", 0.5f, 0.0f, true, 3}};
    const char* headings[] = {"Contingency: 10 ft deeper, 140 ft", "Contingency: 5 min longer, 30 min at 130 ft",
                              "Contingency: 10 ft deeper and 5 min longer, 30 min at 140 ft",
                              "Contingency: Nitrox 50 (gas f) lost",
                              "Contingency: gas i lost (not breathed on this plan)"};
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(planning::heading(d.alternatives[i], changes, plan), headings[i]);

    // A stop limit is added to the heading with a colon and fixed words; an error is added after a
    // dash with its own message.
    planning::runresult limit;
    limit.failed = planning::runresult::failure::stoplimit;
    EXPECT_EQ(planning::failedheading(headings[0], limit),
              "Contingency: 10 ft deeper, 140 ft: stop time limit exceeded, no table");
    planning::runresult owed;
    owed.failed = planning::runresult::failure::error;
    owed.message = "a stop is still owed";
    EXPECT_EQ(planning::failedheading(headings[1], owed),
              "Contingency: 5 min longer, 30 min at 130 ft - no table: a stop is still owed");
}

}  // namespace

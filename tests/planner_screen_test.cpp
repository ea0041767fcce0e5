// The planner's screen as the diver sees it: the three windows after
// construction, the main menu's keys, reset, the plan window's scrolling and
// the plan store's bound, and one run of the 12-compartment planner.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <span>
#include <type_traits>

#include "models/tiss16.h"
#include "tests/plansession.h"

namespace {

// The plan line of a one-minute segment on Air at the surface that ends the
// plan at `runtime` minutes, below 100: the depth in three columns, the run
// time right-aligned in two. Such segments load no compartment past its
// graph's baseline.
std::string shallowline(int runtime)
{
    return std::string("  0ft / ") + (runtime < 10 ? " " : "") + std::to_string(runtime) + "min Air";
}

// The planner and the engine refer to each other's storage: neither may be
// copied or moved.
static_assert(!std::is_copy_constructible_v<planner> && !std::is_move_constructible_v<planner>);
static_assert(!std::is_copy_constructible_v<divesession> && !std::is_move_constructible_v<divesession>);

}  // namespace

TEST(PlannerScreen, ConstructionWipesTheDialogueAndDrawsHeaderAndEmptyGraphInWhiteOnBlack)
{
    session16 s;
    const int status = runsession("", [&] {
        // The dialogue's leftovers, in other colours, on every cell.
        console::textcolor(0);
        console::textbackground(7);
        for (int row = 1; row <= 25; ++row) {
            console::gotoxy(1, row);
            console::print("%s", std::string(row == 25 ? 79 : 80, '#').c_str());
        }
        console::textcolor(15);
        console::textbackground(0);
        s.plan.emplace(*s.dive, "Freeware Version");
    });
    EXPECT_EQ(status, -1);
    expectscreen({}, emptygraph(16), planrows());
    EXPECT_EQ(offcolour(), "");

    const planner& p = *s.plan;
    const divesession& d = *s.dive;
    EXPECT_EQ(d.tablelines(), 2);
    EXPECT_EQ(d.runtime(), 0);
    EXPECT_EQ(p.holdx, 1);
    EXPECT_EQ(p.holdy, 3);
    EXPECT_STREQ(tableline(d.plan(), 0).text, "Dive plan");
    EXPECT_STREQ(tableline(d.plan(), 1).text, "--------------------");
    // Before any segment the ascent falls back on the first gas.
    EXPECT_EQ(d.bottomgas(), 0);
    EXPECT_STREQ(p.name, "Freeware Version");
    // Between operations the menu window is current: text lands at its top left.
    console::print("X");
    EXPECT_EQ(console::screen().at(1, 1).ch, 'X');
}

struct menukey {
    char key;
    const char* title;  // first row of the dialogue the key opens
};

class MainMenuKey : public ::testing::TestWithParam<menukey> {};

TEST_P(MainMenuKey, OpensItsDialogueInEitherCase)
{
    session16 s;
    EXPECT_EQ(s.run(std::string(1, GetParam().key)), 2) << "the dialogue waits for a key";
    EXPECT_EQ(script::rowtext(1, 1, menu_width), padded(GetParam().title, menu_width));
}

INSTANTIATE_TEST_SUITE_P(Letters, MainMenuKey,
                         ::testing::Values(menukey{'l', "Choose Mix"}, menukey{'L', "Choose Mix"},
                                           menukey{'d', "Choose Deco Mixes"}, menukey{'D', "Choose Deco Mixes"},
                                           menukey{'p', "Print"}, menukey{'P', "Print"},
                                           menukey{'g', "Gas Setup"}, menukey{'G', "Gas Setup"}));

TEST(MainMenu, DrawsItsNineRowsInTheMenuWindow)
{
    session16 s;
    EXPECT_EQ(s.run(""), 2);
    expectscreen(mainmenurows(), emptygraph(16), planrows());
    EXPECT_EQ(offcolour(), "");
}

TEST(MainMenu, UnknownKeysRedrawTheMenuAndChangeNothing)
{
    const std::string dive = "la60\r20\r";
    session16 before;
    ASSERT_EQ(before.run(dive), 2);
    const screenshot want = takescreen();

    for (const char* keys : {"x", "Z", "1", "\r", " ", "\x1b", "jk", "\x7f"}) {
        SCOPED_TRACE(testing::Message() << "keys " << testing::PrintToString(std::string(keys)));
        session16 s;
        EXPECT_EQ(s.run(dive + keys), 2);
        EXPECT_EQ(script::keysleft(), 0u);
        expectsamescreen(want);
        EXPECT_EQ(s.dive->tablelines(), before.dive->tablelines());
        EXPECT_EQ(s.dive->runtime(), before.dive->runtime());
        EXPECT_EQ(s.dive->bottomgas(), before.dive->bottomgas());
        EXPECT_EQ(s.dive->ceiling(), before.dive->ceiling());
    }
}

TEST(MainMenu, QuitReturnsAtOnceInEitherCaseAndLeavesTheScreen)
{
    const std::string dive = "la60\r20\r";
    session16 before;
    ASSERT_EQ(before.run(dive), 2);
    const screenshot want = takescreen();

    for (const char* quit : {"q", "Q"}) {
        SCOPED_TRACE(quit);
        session16 s;
        int returned = -1;
        EXPECT_EQ(s.start(dive + quit + "lb", [&](auto& p) { returned = p.mainmenu(); }), -1) << "mainmenu returned";
        EXPECT_EQ(returned, 0);
        EXPECT_EQ(script::keysleft(), 2u) << "no key is read after Q";
        expectsamescreen(want);
    }
}

TEST(PlanReset, OnAnEmptyPlanGivesTheSameScreenAndFields)
{
    for (const char* key : {"r", "R"}) {
        SCOPED_TRACE(key);
        session16 s;
        EXPECT_EQ(s.run(key), 2);
        expectscreen(mainmenurows(), emptygraph(16), planrows());
        EXPECT_EQ(s.dive->tablelines(), 2);
        EXPECT_EQ(s.dive->runtime(), 0);
        EXPECT_EQ(s.plan->holdy, 3);
        EXPECT_EQ(s.dive->bottomgas(), 0);
    }
}

TEST(PlanReset, EmptiesALoadedPlanModelAndGasesButKeepsTheBottomGas)
{
    const std::string dive = "la150\r30\rlf100\r10\r";
    // Air at 150 ft for 30 min: 5.5455 atm at 33 ft per atmosphere, 166.36
    // cuft; Nitrox 50 at 100 ft: PO2 2.02 atm, past the CNS table, 2.0 a
    // minute. The ceiling was worked out apart from the program.
    session16 loaded;
    ASSERT_EQ(loaded.run(dive), 2);
    ASSERT_EQ(script::rowtext(20, 22, 47), padded("Ceiling=19.68ft", graph_width));
    ASSERT_EQ(loaded.m()[0].cuft, 166.363632f);
    ASSERT_EQ(loaded.m()[5].cnsdose, 20.0f);

    for (const char* key : {"r", "R"}) {
        SCOPED_TRACE(key);
        session16 s;
        EXPECT_EQ(s.run(dive + key), 2);
        expectscreen(mainmenurows(), emptygraph(16), planrows());
        EXPECT_EQ(s.dive->tablelines(), 2);
        EXPECT_EQ(s.dive->runtime(), 0);
        EXPECT_EQ(s.plan->holdx, 1);
        EXPECT_EQ(s.plan->holdy, 3);
        EXPECT_EQ(s.dive->bottomgas(), 5);
        EXPECT_EQ(s.dive->ceiling(), 0.0f);
        const tiss16 fresh(1.0f);
        for (int i = 0; i < 16; ++i) {
            EXPECT_EQ(s.body16().n2[i], fresh.n2[i]) << "compartment " << i + 1;
            EXPECT_EQ(s.body16().he[i], fresh.he[i]) << "compartment " << i + 1;
        }
        for (const mix& gas : std::span(s.m(), 9)) {
            EXPECT_EQ(gas.cuft, 0.0f) << gas.mixname;
            EXPECT_EQ(gas.cnsdose, 0.0f) << gas.mixname;
        }
    }

    // The next segment opens the new plan on row 3 with its own time as run time.
    session16 next;
    EXPECT_EQ(next.run(dive + "rla30\r10\r"), 2);
    EXPECT_EQ(script::rowtext(3, 49, 80), padded(" 30ft / 10min Air", plan_window_width));
    EXPECT_EQ(script::rowtext(4, 49, 80), std::string(plan_window_width, ' '));
    EXPECT_STREQ(tableline(next.dive->plan(), 2).text, " 30ft / 10min Air");
}

TEST(PlanReset, TheNextAscentStillMarksTheLastSegmentsGas)
{
    session16 s;
    EXPECT_EQ(s.run("la100\r20\rlf60\r20\rrd"), 2);
    for (int i = 0; i < 9; ++i) {
        const int row = 4 + i;
        EXPECT_EQ(console::screen().at(1, row).bg, i == 5 ? 7 : 0) << "entry " << static_cast<char>('a' + i);
    }
    EXPECT_EQ(script::rowtext(9, 1, 12), "f. Nitrox 50");
}

class PlanWindowScroll : public ::testing::TestWithParam<int> {};

// From the 23rd plan line on, each line end scrolls the plan window by one
// row; the store keeps the header.
TEST_P(PlanWindowScroll, ShowsTheLast24LinesOfHeaderAndPlan)
{
    const int segments = GetParam();
    std::string keys;
    std::vector<std::string> all{"Dive plan", "--------------------"};
    for (int k = 1; k <= segments; ++k) {
        keys += "la0\r1\r";
        all.push_back(shallowline(k));
    }
    session16 s;
    EXPECT_EQ(s.run(keys), 2);

    windowrows plan{};
    const std::size_t first = all.size() > 24 ? all.size() - 24 : 0;
    for (std::size_t i = first; i < all.size(); ++i)
        plan[i - first] = all[i];
    expectscreen(mainmenurows(), emptygraph(16), plan);
    EXPECT_EQ(s.plan->holdx, 1);
    EXPECT_EQ(s.plan->holdy, segments >= 22 ? 25 : segments + 3);
    EXPECT_STREQ(tableline(s.dive->plan(), 0).text, "Dive plan");
    EXPECT_EQ(s.dive->tablelines(), segments + 2);
}

INSTANTIATE_TEST_SUITE_P(Lines, PlanWindowScroll, ::testing::Values(21, 22, 23, 24, 30));

TEST(PlanStore, LinesPastTheStoreAreShownAndTimedWithACutMarkerStored)
{
    constexpr int segments = 90;
    std::string keys;
    std::vector<std::string> all{"Dive plan", "--------------------"};
    for (int k = 1; k <= segments; ++k) {
        keys += "la0\r1\r";
        all.push_back(shallowline(k));
    }
    session16 s;
    EXPECT_EQ(s.run(keys), 2);

    const divesession& p = *s.dive;
    EXPECT_EQ(p.runtime(), segments);
    EXPECT_EQ(p.tablelines(), 88) << "the last 12 lines stay free for the summary";
    for (int i = 0; i < 87; ++i)
        EXPECT_STREQ(tableline(p.plan(), i).text, all[static_cast<std::size_t>(i)].c_str()) << "line " << i;
    EXPECT_STREQ(tableline(p.plan(), 87).text, "*** plan cut: too many lines");

    windowrows plan{};
    for (std::size_t i = 0; i < 24; ++i)
        plan[i] = all[all.size() - 24 + i];
    expectscreen(mainmenurows(), emptygraph(16), plan);
}

// Air at 100 ft for 20 min clears after one minute at 10 ft; the bars are
// each compartment's load in tenths of its M-value, rounded up, 26.42 ft
// being the baseline of both. Compartment 1 (half-time 5 min) comes to
// 24.75 + (133.44 x 0.79 - 24.75) x (1 - 2^-(20 / 5)) = 24.75 + 80.67 x 0.9375
// = 100.38 ft at the bottom, (100.38 - 26.42) / (100 - 26.42) = 1.005, and
// after the stop's minute at 10 ft (43.44 x 0.79 = 34.32 ft inspired)
// 100.38 + (34.32 - 100.38) x 0.1294 = 91.83 ft: 0.889, nine tenths.
// Compartment 12 (480 min): 24.75 + (105.42 - 24.75) x 0.0285 = 27.05 ft, then
// 27.06: 0.097 of its 6.58 ft, one tenth.
TEST(Plan12Session, SegmentAndClearingAscentShowTwelveCompartments)
{
    session12 s;
    EXPECT_EQ(s.run("la100\r20\rd\r"), 2);

    const divesession& p = *s.dive;
    ASSERT_EQ(p.tablelines(), 4);
    EXPECT_STREQ(tableline(p.plan(), 2).text, "100ft / 20min Air");
    EXPECT_STREQ(tableline(p.plan(), 3).text, " 10ft / 21min Air");
    EXPECT_EQ(p.runtime(), 21);
    EXPECT_EQ(s.dive->ceiling(), 0.0f);
    expectscreen(mainmenurows(),
                 graphrows({"*********", "**********", "**********", "*********", "********", "*******", "******",
                            "*****", "****", "***", "**", "*"},
                           "0.00"),
                 planrows({"100ft / 20min Air", " 10ft / 21min Air"}));
    EXPECT_EQ(offcolour(), "");
}

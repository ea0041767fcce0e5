// Bottom segments as typed: the dialogue's screen, the plan line and run
// time, the gas choice's ignored keys, pending input, and the typed values
// that are taken or refused.
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "tests/plansession.h"

namespace {

windowrows choosemix()
{
    return {"Choose Mix", "-----------", "", "a. Air", "b. Nitrox 27", "c. Nitrox 32", "d. Nitrox 36",
            "e. Nitrox 40", "f. Nitrox 50", "g. Nitrox 60", "h. TMX 17%O2/17%He", "i. 100% O2"};
}

// Rows 13 on of the dialogue, under the gas list.
windowrows segmentdialogue(const std::vector<std::string>& below)
{
    windowrows rows = choosemix();
    for (std::size_t i = 0; i < below.size(); ++i)
        rows[12 + i] = below[i];
    return rows;
}

}  // namespace

struct dialoguecase {
    const char* what;
    const char* keys;  // for load(), from the gas letter on
    std::vector<std::string> below;
    const char* line;
    int depth;
    float time;
};

void PrintTo(const dialoguecase& c, std::ostream* out) { *out << c.what; }

class SegmentDialogue : public ::testing::TestWithParam<dialoguecase> {};

TEST_P(SegmentDialogue, ShowsGasPromptsAndPlanLineAndLoadsTheModel)
{
    const dialoguecase& c = GetParam();
    session16 s;
    EXPECT_EQ(s.start(c.keys, [](auto& p) { p.load(); }), -1) << "load waited for more keys";
    EXPECT_EQ(script::keysleft(), 0u);
    expectmenuandplan(segmentdialogue(c.below), planrows({c.line}));
    EXPECT_STREQ(tableline(s.dive->plan(), 2).text, c.line);
    EXPECT_EQ(s.dive->tablelines(), 3);
    expectloads(s, {{c.depth, c.time, s.dive->bottomgas()}});
}

INSTANTIATE_TEST_SUITE_P(
    Typed, SegmentDialogue,
    ::testing::Values(
        dialoguecase{"one value a line", "a150\r25\r", {"", "Mix:", "  Air", "", "Depth=150", "Time=25"},
                     "150ft / 25min Air", 150, 25.0f},
        dialoguecase{"both on one line", "a60 20\r", {"", "Mix:", "  Air", "", "Depth=60 20", "Time="},
                     " 60ft / 20min Air", 60, 20.0f},
        dialoguecase{"trailing letters", "f60ft\r20min\r", {"", "Mix:", "  Nitrox 50", "", "Depth=60ft", "Time=20min"},
                     " 60ft / 20min Nitrox 50", 60, 20.0f},
        dialoguecase{"letters alone", "iabc\r5\r", {"", "Mix:", "  100% O2", "", "Depth=abc", "Time=5"},
                     "  0ft /  5min 100% O2", 0, 5.0f},
        dialoguecase{"negative depth asked again", "a-5\r40\r10\r",
                     {"", "Mix:", "  Air", "", "Depth=-5", "Depth=40", "Time=10"}, " 40ft / 10min Air", 40, 10.0f},
        dialoguecase{"five-digit time asked again", "a40\r12345\r10\r",
                     {"", "Mix:", "  Air", "", "Depth=40", "Time=12345", "Time=10"}, " 40ft / 10min Air", 40, 10.0f},
        // The rest of a refused line is no answer to the repeated prompt.
        dialoguecase{"refused line dropped whole", "a-5 30\r40\r10\r",
                     {"", "Mix:", "  Air", "", "Depth=-5 30", "Depth=40", "Time=10"}, " 40ft / 10min Air", 40,
                     10.0f},
        // A refused pending value leaves its prompt's row to the repeated prompt.
        dialoguecase{"refused pending time", "a40 -3 7\r12\r",
                     {"", "Mix:", "  Air", "", "Depth=40 -3 7", "Time=", "Time=12"}, " 40ft / 12min Air", 40,
                     12.0f}),
    [](const auto& info) { return testname(info.param.what); });

struct planlinecase {
    const char* keys;
    std::vector<std::string> lines;
    int runtime;
};

void PrintTo(const planlinecase& c, std::ostream* out) { *out << testing::PrintToString(std::string(c.keys)); }

class SegmentPlanLine : public ::testing::TestWithParam<planlinecase> {};

// The line shows the run time at the end of the segment; the same text is
// on screen and in the store, never longer than 31 characters.
TEST_P(SegmentPlanLine, ShowsAndStoresTheRunTime)
{
    const planlinecase& c = GetParam();
    session16 s;
    EXPECT_EQ(s.run(c.keys), 2);
    expectmenuandplan(mainmenurows(), planrows(c.lines));
    ASSERT_EQ(s.dive->tablelines(), 2 + static_cast<int>(c.lines.size()));
    for (std::size_t i = 0; i < c.lines.size(); ++i)
        EXPECT_EQ(tableline(s.dive->plan(), 2 + i).text, c.lines[i]);
    EXPECT_EQ(s.dive->runtime(), c.runtime);
    EXPECT_EQ(s.plan->holdy, 3 + static_cast<int>(c.lines.size())) << "one screen row per line";
}

INSTANTIATE_TEST_SUITE_P(
    Segments, SegmentPlanLine,
    ::testing::Values(planlinecase{"la150\r25\r", {"150ft / 25min Air"}, 25},
                      planlinecase{"la150\r25\rlf20\r18\r", {"150ft / 25min Air", " 20ft / 43min Nitrox 50"}, 43},
                      planlinecase{"la60\r20\rla60\r0\r", {" 60ft / 20min Air", " 60ft / 20min Air"}, 20},
                      planlinecase{"lf10\r1005\r", {" 10ft / 1005min Nitrox 50"}, 1005},
                      planlinecase{"lh9999\r9999\rla10\r1\r",
                                   {"9999ft / 9999min TMX 17%O2/17%H", " 10ft / 10000min Air"}, 10000},
                      // Nothing typed before the gas is chosen is taken for the depth.
                      planlinecase{"la60 20 30\rla100\r10\r", {" 60ft / 20min Air", "100ft / 30min Air"}, 30}));

TEST(SegmentGasChoice, IgnoresUpperCaseAndLettersPastTheList)
{
    session16 s;
    EXPECT_EQ(s.run("lAIJjz\r1"), 2);
    expectscreen(choosemix(), emptygraph(16), planrows());
    EXPECT_EQ(s.dive->bottomgas(), 0);

    // The chosen gas is shown at once, before any number; nothing is loaded yet.
    session16 chosen;
    EXPECT_EQ(chosen.run("lAJjb"), 2);
    expectscreen(segmentdialogue({"", "Mix:", "  Nitrox 27", "", "Depth="}), emptygraph(16), planrows());
    expectloads(chosen, {});
}

struct typedvalue {
    const char* text;
    int value;  // -1: refused
};

void PrintTo(const typedvalue& c, std::ostream* out) { *out << '"' << c.text << '"'; }

class SegmentTypedValue : public ::testing::TestWithParam<typedvalue> {};

// Depth and time hold 4 characters of sign and digits; a longer value or a
// negative one is refused and asked for again, never cut into another number.
TEST_P(SegmentTypedValue, IsTakenOrAskedForAgainInBothFields)
{
    const typedvalue& c = GetParam();
    const bool refused = c.value < 0;
    const std::string text = c.text;
    {
        SCOPED_TRACE("depth");
        session16 s;
        EXPECT_EQ(s.start("a" + text + "\r" + (refused ? "40\r" : "") + "10\r", [](auto& p) { p.load(); }), -1);
        expectloads(s, {{refused ? 40 : c.value, 10.0f, 0}});
        EXPECT_EQ(script::rowtext(17, 1, menu_width), padded("Depth=" + text, menu_width));
        EXPECT_EQ(script::rowtext(18, 1, menu_width), padded(refused ? "Depth=40" : "Time=10", menu_width));
    }
    {
        SCOPED_TRACE("time");
        session16 s;
        EXPECT_EQ(s.start("a40\r" + text + "\r" + (refused ? "10\r" : ""), [](auto& p) { p.load(); }), -1);
        expectloads(s, {{40, static_cast<float>(refused ? 10 : c.value), 0}});
        EXPECT_EQ(s.dive->runtime(), refused ? 10 : c.value);
        EXPECT_EQ(script::rowtext(18, 1, menu_width), padded("Time=" + text, menu_width));
        EXPECT_EQ(script::rowtext(19, 1, menu_width), padded(refused ? "Time=10" : "", menu_width));
    }
}

INSTANTIATE_TEST_SUITE_P(Fields, SegmentTypedValue,
                         ::testing::Values(typedvalue{"60", 60}, typedvalue{"0", 0}, typedvalue{"9999", 9999},
                                           typedvalue{"+999", 999}, typedvalue{"0060", 60},
                                           typedvalue{"60ft", 60}, typedvalue{"1234abc", 1234},
                                           typedvalue{"ft", 0}, typedvalue{"x60", 0}, typedvalue{"-5", -1},
                                           typedvalue{"-1", -1}, typedvalue{"10000", -1},
                                           typedvalue{"+1234", -1}, typedvalue{"12345ft", -1},
                                           typedvalue{"999999999", -1}));

// Nitrox 50 at 100 ft breathes (100 / 33.44 + 1) x 0.5 = 1.99522 atm of
// nitrogen; compartment i closes 1 - 2^-(20 / half-time) of its gap from
// 0.75 atm in 20 min: compartment 1 (2.65 min) 0.99465, to 1.98856 atm;
// compartment 16 (635 min) 0.02159, to 0.77689 atm.
TEST(SegmentModel, RealModelIsLoadedWithTheSegment)
{
    session16 s;
    EXPECT_EQ(s.run("lf100\r20\r"), 2);
    const float nitrogen[16] = {1.9885577f,  1.77795398f,  1.59549832f, 1.40663373f, 1.25722277f, 1.13911331f,
                                1.03659141f, 0.950412512f, 0.892579317f, 0.862795472f, 0.8398996f, 0.820458949f,
                                0.805508792f, 0.792731583f, 0.783850193f, 0.776890218f};
    for (int i = 0; i < 16; ++i) {
        EXPECT_FLOAT_EQ(s.body16().n2[i], nitrogen[i]) << "compartment " << i + 1;
        EXPECT_EQ(s.body16().he[i], 0.0f) << "compartment " << i + 1;
    }
    EXPECT_EQ(s.body16().lastgas, &s.m()[5]);
    // 20 min at 1 + 100 / 33 atm and 1 cuft/min.
    EXPECT_EQ(s.m()[5].cuft, 80.6060638f);
    EXPECT_EQ(s.m()[0].cuft, 0.0f);
}

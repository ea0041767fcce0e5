// The planning engine without a screen: the plan lines, data and summary of
// dives whose tables the screen, printer and real-terminal tests hold, the
// summary refused while a stop is owed, the stop-time limit, the cut store,
// reset, the stop's gas choice and gas setup's rules.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "engine/divesession.h"
#include "tabletext/tablelines.h"
#include "engine/gaslist.h"
#include "engine/mixsetup.h"
#include "engine/stopgas.h"
#include "tests/sessionprobe.h"

namespace {

using lines = std::vector<std::string>;

// The engine of one run, every line its sink got as text and as data.
struct engine {
    divesession dive;
    lines seen;
    std::vector<planevent> rows;  // the events

    engine(int compartments, float rate, float bias, float maxo2) : dive(startchoice{rate, compartments, bias, maxo2})
    {
    }
    auto sink()
    {
        return [this](const planevent& line) {
            char text[plan_width];
            planlinetext(text, line.depth, line.runtime, line.gas);
            seen.emplace_back(text);
            rows.push_back(line);
        };
    }
    lines store() const
    {
        lines stored;
        for (int i = 0; i < dive.tablelines(); ++i)
            stored.emplace_back(tableline(dive.plan(), i).text);
        return stored;
    }
    int rowcount() const { return static_cast<int>(rows.size()); }
};

// The dialogue's marks: the bottom gas and the letters given.
struct marked {
    std::int16_t at[9] = {};
    marked(int bottom, const char* letters)
    {
        at[bottom] = 1;
        for (const char* c = letters; *c != '\0'; ++c)
            at[*c - 'a'] = 1;
    }
};

void expectline(const planevent& l, int depth, int runtime, int minutes, int slot, bool stop)
{
    EXPECT_EQ(l.depth, depth);
    EXPECT_EQ(l.runtime, runtime);
    EXPECT_EQ(l.minutes, minutes);
    EXPECT_EQ(l.slot, slot);
    EXPECT_EQ(l.kind, stop ? linekind::stop : linekind::segment);
}

// Rate 0.4, normal bias, PO2 1.6: 150 ft for 25 min on air, the ascent on
// Nitrox 50 and oxygen; the table of the real-terminal session.
TEST(Diveplan, SixteenCompartmentDive)
{
    engine e(16, 0.4f, 1.0f, 1.6f);
    e.dive.segment(0, 150, 25, e.sink());
    EXPECT_EQ(e.seen, lines{"150ft / 25min Air"});
    EXPECT_FALSE(e.dive.summary()) << "a stop is owed";
    EXPECT_EQ(e.dive.tablelines(), 3);

    ASSERT_TRUE(e.dive.ascent(marked(0, "fi").at, e.sink()));
    const lines plan = {"150ft / 25min Air", " 40ft / 26min Nitrox 50", " 30ft / 29min Nitrox 50",
                        " 20ft / 32min 100% O2", " 10ft / 39min 100% O2"};
    EXPECT_EQ(e.seen, plan);
    EXPECT_EQ(e.dive.runtime(), 39);
    ASSERT_EQ(e.rowcount(), 5);
    expectline(e.rows[0], 150, 25, 25, 0, false);
    expectline(e.rows[1], 40, 26, 1, 5, true);
    expectline(e.rows[2], 30, 29, 3, 5, true);
    expectline(e.rows[3], 20, 32, 3, 8, true);
    expectline(e.rows[4], 10, 39, 7, 8, true);
    expectline(e.rows.back(), 10, 39, 7, 8, true);

    ASSERT_TRUE(e.dive.summary());
    EXPECT_EQ(e.store(), (lines{"Dive plan", "--------------------", plan[0], plan[1], plan[2], plan[3], plan[4], "",
                                "         Sac Rate = 0.4", "              Air -  55cuft", "        Nitrox 50 -   3cuft",
                                "          100% O2 -   6cuft", "  CNS Oxygen Dose = 23%"}));
    EXPECT_NEAR(e.dive.cnsdose(), 0.23f, 0.005f);

    // Each line carries its gas as it was: Nitrox 50 at the 40 ft stop.
    EXPECT_STREQ(e.rows[1].gas, "Nitrox 50");
    EXPECT_EQ(e.rows[1].o2, 0.5f);
    EXPECT_EQ(e.rows[1].he, 0.0f);
    EXPECT_STREQ(e.rows[4].gas, "100% O2");
    // The printed table: the warning, an empty line, then the store.
    lines printed;
    printedtable(e.dive.plan(), [&printed](const char* line) { printed.emplace_back(line); });
    lines want{"This dive table is experimental", "and potentially unsafe", ""};
    for (const std::string& line : e.store())
        want.push_back(line);
    EXPECT_EQ(printed, want);
    // The summary's gases: those breathed, in list order.
    gasvolume used[9];
    ASSERT_EQ(e.dive.gasvolumes(used), 3);
    EXPECT_EQ(used[0].slot, 0);
    EXPECT_STREQ(used[1].name, "Nitrox 50");
    EXPECT_EQ(used[2].slot, 8);
    // 25 min at 1 + 150 / 33 atm and 0.4 cu ft/min: 55.45 cu ft.
    EXPECT_NEAR(used[0].cuft, 55.4545f, 1e-3f);
}

// The dialogue's decompression gases start with the bottom gas alone marked.
TEST(Diveplan, BottomGasStartsMarked)
{
    engine e(16, 1.0f, 1.0f, 1.6f);
    std::int16_t marks[9];
    e.dive.decomarks(marks);
    EXPECT_EQ(std::vector<std::int16_t>(marks, marks + 9), (std::vector<std::int16_t>{1, 0, 0, 0, 0, 0, 0, 0, 0}));
    e.dive.segment(6, 30, 10, e.sink());
    e.dive.decomarks(marks);
    EXPECT_EQ(std::vector<std::int16_t>(marks, marks + 9), (std::vector<std::int16_t>{0, 0, 0, 0, 0, 0, 1, 0, 0}));
}

// Rate 0.4, normal bias: 100 ft for 20 min on air, one stop on air.
TEST(Diveplan, TwelveCompartmentDive)
{
    engine e(12, 0.4f, 1.0f, 1.6f);
    e.dive.segment(0, 100, 20, e.sink());
    ASSERT_TRUE(e.dive.ascent(marked(0, "").at, e.sink()));
    ASSERT_TRUE(e.dive.summary());
    EXPECT_EQ(e.seen, (lines{"100ft / 20min Air", " 10ft / 21min Air"}));
    EXPECT_EQ(e.store(), (lines{"Dive plan", "--------------------", "100ft / 20min Air", " 10ft / 21min Air", "",
                                "         Sac Rate = 0.4", "              Air -  33cuft", "  CNS Oxygen Dose = 5%"}));
}

// At 10 ft on air the 12-compartment model's slowest compartments never
// clear at -5 %: the stops at 30 and 20 ft stay, the third is given up.
TEST(Diveplan, StopOverTheLimitGivesTheAscentUp)
{
    engine e(12, 1.0f, 0.95f, 1.6f);
    e.dive.segment(0, 100, 60, e.sink());
    EXPECT_FALSE(e.dive.ascent(marked(0, "").at, e.sink()));
    EXPECT_EQ(e.seen, (lines{"100ft / 60min Air", " 30ft / 70min Air", " 20ft / 90min Air"}));
    EXPECT_EQ(e.dive.tablelines(), 5);
    EXPECT_EQ(e.rowcount(), 3);
    EXPECT_FALSE(e.dive.summary());
    EXPECT_EQ(e.dive.tablelines(), 5);
}

// Only the bottom gas for the ascent, and no stop owed: no line is added.
TEST(Diveplan, AscentWithoutAStopOwedAddsNothing)
{
    engine e(16, 1.0f, 1.0f, 1.6f);
    EXPECT_TRUE(e.dive.ascent(marked(0, "fi").at, e.sink()));
    e.dive.segment(3, 30, 10, e.sink());
    EXPECT_TRUE(e.dive.ascent(marked(3, "fi").at, e.sink()));
    EXPECT_EQ(e.seen, lines{" 30ft / 10min Nitrox 36"});
    EXPECT_EQ(e.dive.bottomgas(), 3);
}

// 90 one-minute segments at the surface: the store keeps 85 and the notice,
// the rows the first 86, and every line is counted and seen.
TEST(Diveplan, CutStoreKeepsCounting)
{
    engine e(16, 0.4f, 1.0f, 1.6f);
    for (int i = 0; i < 90; ++i)
        e.dive.segment(0, 0, 1, e.sink());
    ASSERT_EQ(e.seen.size(), 90u);
    EXPECT_EQ(e.seen[89], "  0ft / 90min Air");
    EXPECT_EQ(e.dive.tablelines(), 88);
    EXPECT_STREQ(tableline(e.dive.plan(), 86).text, "  0ft / 85min Air");
    EXPECT_STREQ(tableline(e.dive.plan(), 87).text, "*** plan cut: too many lines");
    EXPECT_EQ(e.rowcount(), 90);
    expectline(e.rows[85], 0, 86, 1, 0, false);
    expectline(e.rows.back(), 0, 90, 1, 0, false);
    ASSERT_TRUE(e.dive.summary());
    // 90 min at 1 atm and 0.4 cu ft/min; a PO2 of 0.21 gives no dose.
    EXPECT_EQ(e.dive.tablelines(), 92);
    EXPECT_STREQ(tableline(e.dive.plan(), 90).text, "              Air -  36cuft");
    EXPECT_STREQ(tableline(e.dive.plan(), 91).text, "  CNS Oxygen Dose = 0%");
}

// A line longer than the 31 characters a plan line holds is cut, for the
// sink as in the store.
TEST(Diveplan, LongLineIsCutAlike)
{
    engine e(16, 1.0f, 1.0f, 1.6f);
    e.dive.segment(7, 9999, 9999, e.sink());
    EXPECT_EQ(e.seen, lines{"9999ft / 9999min TMX 17%O2/17%H"});
    EXPECT_STREQ(tableline(e.dive.plan(), 2).text, "9999ft / 9999min TMX 17%O2/17%H");
}

// Run times past four digits widen the line, in the sink as in the store.
TEST(Diveplan, RunTimePastFourDigits)
{
    engine e(16, 1.0f, 1.0f, 1.6f);
    e.dive.segment(0, 0, 9999, e.sink());
    e.dive.segment(5, 0, 2, e.sink());
    EXPECT_EQ(e.seen, (lines{"  0ft / 9999min Air", "  0ft / 10001min Nitrox 50"}));
    EXPECT_STREQ(tableline(e.dive.plan(), 3).text, "  0ft / 10001min Nitrox 50");
}

// The text of a plan line: depths of 1 to 4 digits in at least 3 places,
// run times of 1 to 5 digits and more in at least 2, signs, the widest
// numbers, and the cut at 31 characters.
struct linecase {
    int depth;
    std::int32_t runtime;
    const char* gas;
    const char* text;
};

const linecase linecases[] = {
    {10, 91, "Nitrox 14", " 10ft / 91min Nitrox 14"},
    {200, 20, "TMX 18%O2/45%He", "200ft / 20min TMX 18%O2/45%He"},
    {0, 0, "Air", "  0ft /  0min Air"},
    {5, 7, "Air", "  5ft /  7min Air"},
    {40, 100, "Nitrox 50", " 40ft / 100min Nitrox 50"},
    {1000, 9999, "100% O2", "1000ft / 9999min 100% O2"},
    {9999, 10000, "Air", "9999ft / 10000min Air"},
    {150, 2147483647, "Air", "150ft / 2147483647min Air"},
    {-5, -3, "Air", " -5ft / -3min Air"},
    {-40, 5, "Air", "-40ft /  5min Air"},
    {-32768, -2147483647 - 1, "Air", "-32768ft / -2147483648min Air"},
    {9999, 9999, "TMX 17%O2/17%He", "9999ft / 9999min TMX 17%O2/17%H"},
    {-32768, -2147483647 - 1, "TMX 17%O2/17%He", "-32768ft / -2147483648min TMX 1"},
    {30, 10, "", " 30ft / 10min "},
};

TEST(PlanLineText, WidthsSignsAndTheCut)
{
    for (const linecase& c : linecases) {
        char line[plan_width];
        std::memset(line, '#', sizeof line);
        const int length = planlinetext(line, c.depth, c.runtime, c.gas);
        ASSERT_EQ(length, static_cast<int>(std::strlen(c.text))) << c.text;
        EXPECT_EQ(std::string(line, static_cast<std::size_t>(length)), c.text);
        EXPECT_EQ(line[length], '\0') << c.text;
    }
}

TEST(Diveplan, ResetStartsAnEmptyPlanOnTheSameGases)
{
    engine e(16, 1.0f, 1.0f, 1.6f);
    e.dive.segment(1, 150, 30, e.sink());
    // Nitrox 27 at 150 ft: 0.73 x (150 / 33.44 + 1) = 4.0045 atm of nitrogen.
    // Compartment 3 (12.2 min) leads after 30 min: 0.75 + 3.2545 x (1 -
    // 2^(-30 / 12.2)) = 3.4126 atm tolerates (3.4126 - 1.08) x 0.825 =
    // 1.9244 atm, a ceiling of 0.9244 x 33.44 = 30.91 ft.
    ASSERT_NEAR(e.dive.ceiling(), 30.91f, 0.01f);
    e.dive.reset();
    EXPECT_EQ(e.dive.tablelines(), 2);
    EXPECT_EQ(e.dive.runtime(), 0);
    EXPECT_STREQ(tableline(e.dive.plan(), 0).text, "Dive plan");
    EXPECT_STREQ(tableline(e.dive.plan(), 1).text, "--------------------");
    EXPECT_EQ(e.dive.bottomgas(), 1) << "the bottom gas stays";
    EXPECT_EQ(e.dive.ceiling(), 0.0f);
    for (const mix& gas : std::span(sessionprobe::gases(e.dive), 9)) {
        EXPECT_EQ(gas.cuft, 0.0f);
        EXPECT_EQ(gas.cnsdose, 0.0f);
    }
    EXPECT_STREQ(e.dive.gas(1).mixname, "Nitrox 27");
    e.dive.segment(0, 100, 10, e.sink());
    EXPECT_STREQ(tableline(e.dive.plan(), 2).text, "100ft / 10min Air");
    expectline(e.rows.back(), 100, 10, 10, 0, false);
}

// The gas for a stop, PO2 limit 1.6: Air the bottom gas, Nitrox 50 (f) and
// oxygen (i) marked.
TEST(StopGas, BestPermittedGasByDepth)
{
    mix m[9];
    defaultgases(m, 1.0f);
    mix* gases[9];
    for (int i = 0; i < 9; ++i)
        gases[i] = &m[i];
    const marked marks(0, "fi");
    struct depthgas {
        std::int16_t depth;
        int slot;
    };
    // Nitrox 50 has a PO2 of 1.70 at 80 ft and 1.55 at 70 ft; oxygen 1.90 at
    // 30 ft and 1.598 at 20 ft.
    for (const depthgas c : {depthgas{120, 0}, depthgas{80, 0}, depthgas{70, 5}, depthgas{30, 5}, depthgas{20, 8},
                             depthgas{10, 8}})
        EXPECT_EQ(stopgas_for(gases, 0, marks.at, c.depth, 1.6f), c.slot) << c.depth << " ft";
    // Nothing marked permitted: the bottom gas, whatever its own PO2.
    EXPECT_EQ(stopgas_for(gases, 5, marked(5, "").at, 150, 1.6f), 5);
}

TEST(StopGas, TiesGoToLessHeliumThenTheEarlierGas)
{
    mix m[9];
    defaultgases(m, 1.0f);
    m[1].setup(0.48f, 0.2f, 0.32f, 1.0f, "TMX 32%O2/20%He");
    m[3].setup(0.68f, 0.0f, 0.32f, 1.0f, "Nitrox 32");
    m[6].setup(0.88f, 0.0f, 0.12f, 1.0f, "Nitrox 12");
    mix* gases[9];
    for (int i = 0; i < 9; ++i)
        gases[i] = &m[i];
    EXPECT_EQ(stopgas_for(gases, 0, marked(0, "bd").at, 30, 1.6f), 3) << "less helium wins";
    EXPECT_EQ(stopgas_for(gases, 0, marked(0, "cd").at, 30, 1.6f), 2) << "Nitrox 32 in c and d: the earlier";
    EXPECT_EQ(stopgas_for(gases, 2, marked(2, "d").at, 30, 1.6f), 2) << "a full tie keeps the bottom gas";
    // 12 % oxygen: 0.156 at 10 ft, 0.192 at 20 ft, never above air.
    EXPECT_EQ(stopgas_for(gases, 6, marked(6, "").at, 10, 1.6f), 6);
    EXPECT_EQ(stopgas_for(gases, 0, marked(0, "g").at, 20, 1.6f), 0);
}

struct optimisedcase {
    float depth, narcdepth, maxppo2;
    float o2, he;  // percentages
    const char* name;
};

std::ostream& operator<<(std::ostream& out, const optimisedcase& c)
{
    return out << c.depth << " ft, END " << c.narcdepth << " ft, PO2 " << c.maxppo2;
}

class OptimisedMix : public ::testing::TestWithParam<optimisedcase> {};

TEST_P(OptimisedMix, GivesTheWorkedMix)
{
    const optimisedcase& c = GetParam();
    gaspercent p{};
    ASSERT_TRUE(optimisedmix(c.depth, c.narcdepth, c.maxppo2, &p));
    EXPECT_NEAR(p.ppo2, c.o2, 0.005f);
    EXPECT_NEAR(p.pphe, c.he, 0.005f);
    mix gas;
    gas.setup(0.79f, 0.0f, 0.21f, 1.0f, "Air");
    redefine(&gas, p);
    EXPECT_STREQ(gas.mixname, c.name);
}

INSTANTIATE_TEST_SUITE_P(WorkedResults, OptimisedMix,
                         ::testing::Values(optimisedcase{200, 100, 1.4f, 20.05f, 35.30f, "TMX 20%O2/35%He"},
                                           optimisedcase{100, 130, 1.4f, 35.08f, 0.0f, "Nitrox 35"},
                                           optimisedcase{150, 150, 1.4f, 25.52f, 0.0f, "Nitrox 26"},
                                           optimisedcase{60, 100, 1.4f, 40.0f, 0.0f, "Nitrox 40"},
                                           optimisedcase{0, 0, 0.21f, 21.0f, 0.0f, "Air"}));

TEST(OptimisedMixRefusal, APartOutsideTheRangeOrNoFiniteResult)
{
    gaspercent p{};
    EXPECT_FALSE(optimisedmix(100, 100, -1.4f, &p));
    EXPECT_FALSE(optimisedmix(100, -34, 1.4f, &p));
    EXPECT_FALSE(optimisedmix(0, 0, 3e38f, &p)) << "no finite result";
}

TEST(ManualMix, AcceptsAndNamesAsGasSetup)
{
    struct manual {
        float o2, he;
        bool accepted;
        const char* name;
        float n2;
    };
    const manual cases[] = {
        {21, 0, true, "Air", 0.79f},           {100, 0, true, "100% O2", 0.0f},
        {32, 0, true, "Nitrox 32", 0.68f},     {10, 50, true, "TMX 10%O2/50%He", 0.4f},
        {0, 100, true, "TMX  0%O2/100%He", 0}, {8, 0, true, "Nitrox  8", 0.92f},
        {-0.0f, 0, true, "Nitrox  0", 1.0f},   {60, 60, false, "", 0},
        {-1, 0, false, "", 0},                 {0, 100.5f, false, "", 0},
    };
    for (const manual& c : cases) {
        gaspercent p{};
        ASSERT_EQ(manualmix(c.o2, c.he, &p), c.accepted) << c.o2 << " / " << c.he;
        if (!c.accepted)
            continue;
        mix gas;
        gas.setup(0.79f, 0.0f, 0.21f, 1.0f, "Air");
        redefine(&gas, p);
        EXPECT_STREQ(gas.mixname, c.name);
        EXPECT_NEAR(gas.n2, c.n2, 1e-6f) << c.name;
    }
}

}  // namespace

// The plan-file runner: its data agree with its tables, and the failures name
// the directive that caused them. The tables of whole dives, against what the
// interactive program prints for the same answers, are in dives_test.
#include <gtest/gtest.h>

#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "planning/run.h"
#include "tests/dives.h"
#include "tests/printedsession.h"

namespace {

using failure = planning::runresult::failure;

// Rate c, 16 compartments, normal bias: 150 ft for 25 min on air, the ascent
// on Nitrox 50 and oxygen: the worked dive sixteen_default_po2, whose table
// the real-terminal session checks for the same keys.
planning::planscript knowndive()
{
    return planwriter(chosen(2, 16, 0), 3).level('a', 150, 25).deco("fi").table().done();
}

TEST(Runner, KnownDiveGivesItsTableAndData)
{
    const planning::runresult result = planning::run(knowndive());
    ASSERT_EQ(result.failed, failure::none) << result.message;
    ASSERT_EQ(result.tables.size(), 1u);
    const planning::plantable& t = result.tables[0];
    EXPECT_EQ(t.text, divenamed("sixteen_default_po2").tables.at(0));
    struct row {
        int depth, runtime, minutes, slot;
        const char* gas;
        float o2;
        bool stop;
        int line;
    };
    const row rows[] = {{150, 25, 25, 0, "Air", 0.21f, false, 4},      {40, 26, 1, 5, "Nitrox 50", 0.5f, true, 5},
                        {30, 29, 3, 5, "Nitrox 50", 0.5f, true, 5}, {20, 32, 3, 8, "100% O2", 1.0f, true, 5},
                        {10, 39, 7, 8, "100% O2", 1.0f, true, 5}};
    ASSERT_EQ(t.rows.size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        EXPECT_EQ(t.rows[i].depth, rows[i].depth);
        EXPECT_EQ(t.rows[i].runtime, rows[i].runtime);
        EXPECT_EQ(t.rows[i].minutes, rows[i].minutes);
        EXPECT_EQ(t.rows[i].slot, rows[i].slot);
        EXPECT_EQ(t.rows[i].gas, rows[i].gas);
        EXPECT_EQ(t.rows[i].o2, rows[i].o2);
        EXPECT_EQ(t.rows[i].he, 0.0f);
        EXPECT_EQ(t.rows[i].stop, rows[i].stop);
        EXPECT_EQ(t.rows[i].line, rows[i].line);
    }
    // Volumes at 33 ft per atm and 0.4 cu ft/min: air 0.4 x 25 x 5.5455 =
    // 55.4545; Nitrox 50 0.4 x (2.2121 + 3 x 1.9091) = 3.1758; oxygen 0.4 x
    // (3 x 1.6061 + 7 x 1.3030) = 5.5758.
    ASSERT_EQ(t.gases.size(), 3u);
    const int slots[] = {0, 5, 8};
    const char* names[] = {"Air", "Nitrox 50", "100% O2"};
    const float cuft[] = {55.4545f, 3.1758f, 5.5758f};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(t.gases[i].slot, slots[i]);
        EXPECT_EQ(t.gases[i].name, names[i]);
        EXPECT_NEAR(t.gases[i].cuft, cuft[i], 0.0005f);
    }
    // Dose by PO2 band a minute: air 1.165 (0.0044) x 25, Nitrox 50 1.106
    // (0.0042) x 1 and 0.955 (0.003) x 3, oxygen 1.606 (0.0222) x 3 and 1.303
    // (0.0056) x 7: 0.229.
    EXPECT_NEAR(t.cns, 0.229f, 0.00005f);
    EXPECT_EQ(t.resolved.rate, 0.4f);
    EXPECT_EQ(t.given.model, 16);
    EXPECT_EQ(t.given.biasindex, 0);
    EXPECT_EQ(t.resolved.po2, 1.6f);
    EXPECT_EQ(t.line, 6);
}

// A plan line keeps the name and fractions its gas had when it was added,
// even after the slot is redefined; the summary names the gas as it is now.
// No stop is owed: after both segments the 16 compartments tolerate at most
// 0.714 atm (compartment 6), below the 0.95 that asks for a stop. The slot
// keeps what it was charged before it was redefined, at 33 ft per atm and
// 0.4 cu ft/min: 0.4 x 20 x 2.8182 + 0.4 x 10 x 1.9091 = 30.2 cu ft; Nitrox
// 27 at 60 ft is PO2 0.761 (band 8, 0.002 a minute), 20 min 4 %, and 18 %
// oxygen at 30 ft (0.344) none.
// The known dive's segments, kept only when asked for: straight down to 150
// ft without a descent rate, then each stop's ascent, the switches to
// Nitrox 50 at 40 ft and oxygen at 20 ft on arrival, and the surface at the
// table's 39 min.
TEST(Runner, KeepsTheTimelineOnlyWhenAsked)
{
    using k = segmentkind;
    const std::vector<k> kinds = {k::descent, k::level,  k::ascent, k::gasswitch, k::stop,
                                  k::ascent,  k::stop,   k::ascent, k::gasswitch, k::stop,
                                  k::ascent,  k::stop,   k::ascent, k::surface};
    const planning::runresult plain = planning::run(knowndive());
    const planning::runresult sampled = planning::run(knowndive(), {.samples = true});
    const planning::runresult kept = planning::run(knowndive(), {.timeline = true});
    ASSERT_EQ(plain.tables.size(), 1u);
    ASSERT_EQ(sampled.tables.size(), 1u);
    ASSERT_EQ(kept.tables.size(), 1u);
    EXPECT_TRUE(plain.tables[0].timeline.empty());
    EXPECT_TRUE(plain.tables[0].samples.empty());
    EXPECT_TRUE(sampled.tables[0].timeline.empty());
    EXPECT_FALSE(sampled.tables[0].samples.empty());
    EXPECT_TRUE(kept.tables[0].samples.empty());
    std::vector<k> got;
    for (const divesegment& s : kept.tables[0].timeline)
        got.push_back(s.kind);
    EXPECT_EQ(got, kinds);
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(kept.tables[0].timeline.back().printed, 39);
    EXPECT_EQ(kept.tables[0].text, plain.tables[0].text);
    EXPECT_EQ(sampled.tables[0].text, plain.tables[0].text);
}

TEST(Runner, RowsKeepTheGasAsItWasWhenTheLineWasAdded)
{
    const planning::runresult result = planning::run(
        planwriter(chosen(2, 16, 0)).level('b', 60, 20).gas('b', 18, 45).level('b', 30, 10).deco().table().done());
    ASSERT_EQ(result.failed, failure::none) << result.message;
    const planning::plantable& t = result.tables.at(0);
    EXPECT_EQ(t.text, (tablelines{"This dive table is experimental", "and potentially unsafe", "", "Dive plan",
                                  "--------------------", " 60ft / 20min Nitrox 27", " 30ft / 30min TMX 18%O2/45%He",
                                  "", "         Sac Rate = 0.4", "  TMX 18%O2/45%He -  30cuft",
                                  "  CNS Oxygen Dose = 4%"}));
    ASSERT_EQ(t.rows.size(), 2u);
    EXPECT_EQ(t.rows[0].gas, "Nitrox 27");
    EXPECT_EQ(t.rows[0].o2, 0.27f);
    EXPECT_EQ(t.rows[0].he, 0.0f);
    EXPECT_EQ(t.rows[0].line, 1);
    EXPECT_EQ(t.rows[1].gas, "TMX 18%O2/45%He");
    EXPECT_EQ(t.rows[1].o2, 0.18f);
    EXPECT_EQ(t.rows[1].he, 0.45f);
    EXPECT_EQ(t.rows[1].line, 3);
    EXPECT_EQ(t.text[5], " 60ft / 20min Nitrox 27");
    EXPECT_EQ(t.text[6], " 30ft / 30min TMX 18%O2/45%He");
    ASSERT_EQ(t.gases.size(), 1u);
    EXPECT_EQ(t.gases[0].name, "TMX 18%O2/45%He");
}

// Every row agrees with its printed line: depth, run time and gas name.
// Rate 0.7, 12 compartments, bias -10 % (PO2 1.5): the stops worked out
// minute by minute apart from the program from the half-time law and the
// model's half-times and M-values; oxygen at 20 ft (1.598 atm) is above 1.5,
// so that stop is on Nitrox 50. Volumes at 33 ft per atm: Nitrox 32 7 x
// 4.6364 = 32.5; Nitrox 50 1.4 x 2.2121 + 2.8 x 1.9091 + 5.6 x 1.6061 = 17.4;
// TMX 10.5 x 7.0606 = 74.1; oxygen 7 x 1.3030 = 9.1. Dose by PO2 band: TMX
// 1.200 (0.0047) x 15, Nitrox 32 1.484 (0.0078) x 10, Nitrox 50 1.106
// (0.0042) x 2, 0.955 (0.003) x 4, 0.803 (0.0022) x 8, oxygen 1.303 (0.0056)
// x 10: 0.2425, 24 %.
TEST(Runner, RowsAgreeWithTheirPrintedLines)
{
    const planning::runresult result = planning::run(planwriter(chosen(5, 12, 2))
                                                         .level('h', 200, 15)
                                                         .level('c', 120, 10)
                                                         .deco("cefi")
                                                         .table()
                                                         .done());
    ASSERT_EQ(result.failed, failure::none) << result.message;
    const planning::plantable& t = result.tables.at(0);
    EXPECT_EQ(t.text, (tablelines{"This dive table is experimental", "and potentially unsafe", "", "Dive plan",
                                  "--------------------", "200ft / 15min TMX 17%O2/17%He", "120ft / 25min Nitrox 32",
                                  " 40ft / 27min Nitrox 50", " 30ft / 31min Nitrox 50", " 20ft / 39min Nitrox 50",
                                  " 10ft / 49min 100% O2", "", "         Sac Rate = 0.7",
                                  "        Nitrox 32 -  32cuft", "        Nitrox 50 -  17cuft",
                                  "  TMX 17%O2/17%He -  74cuft", "          100% O2 -   9cuft",
                                  "  CNS Oxygen Dose = 24%"}));
    struct row {
        int depth, runtime, minutes;
        const char* gas;
        bool stop;
    };
    const row rows[] = {{200, 15, 15, "TMX 17%O2/17%He", false}, {120, 25, 10, "Nitrox 32", false},
                        {40, 27, 2, "Nitrox 50", true},         {30, 31, 4, "Nitrox 50", true},
                        {20, 39, 8, "Nitrox 50", true},         {10, 49, 10, "100% O2", true}};
    ASSERT_EQ(t.rows.size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(t.text.at(5 + i));
        EXPECT_EQ(t.rows[i].depth, rows[i].depth);
        EXPECT_EQ(t.rows[i].runtime, rows[i].runtime);
        EXPECT_EQ(t.rows[i].minutes, rows[i].minutes);
        EXPECT_EQ(t.rows[i].gas, rows[i].gas);
        EXPECT_EQ(t.rows[i].stop, rows[i].stop);
    }
    EXPECT_EQ(t.text.at(5 + t.rows.size()), "");
}

struct failedscript {
    const char* name;
    planning::planscript script;
    failure kind;
    int line;
    const char* says;  // the whole message
};

std::ostream& operator<<(std::ostream& out, const failedscript& c) { return out << c.name; }

class Failing : public ::testing::TestWithParam<failedscript> {};

TEST_P(Failing, NamesTheDirective)
{
    const failedscript& c = GetParam();
    const planning::runresult result = planning::run(c.script);
    EXPECT_EQ(result.failed, c.kind);
    EXPECT_EQ(result.line, c.line);
    EXPECT_EQ(result.message, c.says);
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, Failing,
    ::testing::Values(
        failedscript{"table_while_a_stop_is_owed", planwriter(chosen(2, 16, 0), 2).level('a', 150, 25).table().done(),
                     failure::error, 4, "a stop is still owed: add deco before table"},
        failedscript{"end_while_a_stop_is_owed",
                     planwriter(chosen(2, 16, 0)).level('a', 30, 10).table().level('a', 150, 25).done(),
                     failure::error, 3, "a stop is still owed at the end of the file: add deco"},
        failedscript{"optimise_refused_for_a_negative_po2",
                     planwriter(chosen(2, 16, 0)).level('a', 30, 10).optimise('b', 100, 100, -1.4f).done(),
                     failure::error, 2,
                     "these values give no mix: a part would lie outside 0 to 100 %"},
        failedscript{"optimise_refused_for_a_narcotic_depth_of_minus_34_ft",
                     planwriter(chosen(2, 16, 0)).optimise('b', 100, -34, 1.4f).done(), failure::error, 1,
                     "these values give no mix: a part would lie outside 0 to 100 %"},
        failedscript{"gas_with_more_than_100_percent", planwriter(chosen(2, 16, 0)).gas('c', 60, 60).done(),
                     failure::error, 1,
                     "O2 and He must each lie within 0 to 100 and together at most 100"},
        failedscript{"stop_time_limit",
                     planwriter(chosen(2, 12, 1), 3).level('a', 100, 60).deco().table().done(),
                     failure::stoplimit, 5, "16HR Decompression stop time limit exceeded"}),
    [](const ::testing::TestParamInfo<failedscript>& info) { return std::string(info.param.name); });

// The lines of the plans finished before a failure are kept in the result.
TEST(Runner, TablesBeforeAFailureAreKept)
{
    const planning::runresult result =
        planning::run(planwriter(chosen(2, 12, 1)).level('a', 30, 10).table().level('a', 100, 60).deco().done());
    EXPECT_EQ(result.failed, failure::stoplimit);
    EXPECT_EQ(result.line, 4);
    ASSERT_EQ(result.tables.size(), 1u);
    EXPECT_EQ(result.tables[0].text.at(5), " 30ft / 10min Air");
    EXPECT_EQ(result.tables[0].line, 2);
}

// A script with no segment after its last table ends with that table.
TEST(Runner, EndWithoutASegmentAddsNoTable)
{
    const planning::runresult result =
        planning::run(planwriter(chosen(2, 16, 0)).level('a', 30, 10).table().gas('b', 30, 0).deco().done());
    ASSERT_EQ(result.failed, failure::none) << result.message;
    EXPECT_EQ(result.tables.size(), 1u);
    EXPECT_TRUE(planning::run(planwriter().done()).tables.empty());
}

}  // namespace

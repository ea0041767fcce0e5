// Closing a plan from the main menu's Print entry: the refusal while a stop
// is owed, the summary lines, paging through the plan window, the printed
// table, and the new plan that leaving the Print menu starts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <span>
#include <string>

#include "models/tiss16.h"
#include "tests/plansession.h"

namespace {

// Builds the keystrokes that enter one level from the main menu: l, the gas letter, the depth,
// Enter, the time, Enter. segment('a', 100, 10) gives la100, Enter, 10, Enter. Calls can be joined
// with + because each string ends with the Enter that closes its time.
std::string segment(char gas, int depth, int time)
{
    std::string keys = "l";
    keys += gas;
    keys += std::to_string(depth) + "\r" + std::to_string(time) + "\r";
    return keys;
}

// Fills the plan with a known number of lines: each one-minute level on gas a at the surface adds
// one and owes no stop. A count of zero or less gives no keys.
std::string segments(int count)
{
    std::string keys;
    for (int i = 0; i < count; ++i)
        keys += segment('a', 0, 1);
    return keys;
}

// The text of the full screen width, for comparing two sessions. The sessions draw on one shared
// screen, so a test must keep the first result in a string before it runs the second.
std::string wholescreen() { return windowtext(1, cellscreen::width); }

// The plan window shows stored lines `from` to `to` - 1 from its first row
// on, white on black, and nothing below them.
void expectpage(const divesession& d, int from, int to)
{
    for (int row = 1; row <= cellscreen::height; ++row) {
        const int line = from + row - 1;
        const std::string expected = line < to ? padded(tableline(d.plan(), line).text, 32) : std::string(32, ' ');
        EXPECT_EQ(planrow(row), expected) << "plan window row " << row;
        // Columns 49 to 80 are the 32 columns that the text is padded to. A failed ASSERT here
        // leaves this helper after the first wrong cell, but the calling test goes on.
        for (int col = 49; col <= 80; ++col) {
            const screencell& cell = console::screen().at(col, row);
            ASSERT_EQ(cell.fg, 15) << "column " << col << ", row " << row;
            ASSERT_EQ(cell.bg, 0) << "column " << col << ", row " << row;
        }
    }
}

// Checks the text of the menu window over the full screen height, so leftovers of a longer menu
// below the seven rows would fail too.
void expectprintmenu()
{
    const char* rows[] = {"Print", "----------", "", "(P)rint", "(T)op", "(D)own", "(Q)uit"};
    for (int row = 1; row <= cellscreen::height; ++row) {
        const std::string expected = row <= 7 ? padded(rows[row - 1], 21) : std::string(21, ' ');
        EXPECT_EQ(menurow(row), expected) << "menu window row " << row;
    }
}

// One dive and its expected outcome. The name becomes part of the test's name, so it may hold only
// letters, digits and underscores. The ceiling is text, since it is compared with what the screen
// shows, two decimals included.
struct ceilingcase {
    const char* name;
    int depth, time;  // on Air
    const char* ceiling;  // as the graph shows it
    bool accepted;
};

class CeilingDecides : public ::testing::TestWithParam<ceilingcase> {};

// Runs the same dive twice, first without and then with the closing P, so that the first session
// is the reference for what a refusal must leave alone.
TEST_P(CeilingDecides, SummaryOnlyWhenNoStopIsOwed)
{
    const ceilingcase& c = GetParam();
    const std::string dive = segment('a', c.depth, c.time);
    session16 before;
    before.run(dive);
    // Copied now because the second session draws over the same screen; the ceiling is checked
    // here for the same reason.
    const std::string screenbefore = wholescreen();
    EXPECT_EQ(script::rowtext(20, 22, 47), padded(std::string("Ceiling=") + c.ceiling + "ft", graph_width));

    session16 after;
    EXPECT_EQ(after.run(dive + "P"), 2);
    if (c.accepted) {
        // Seven lines: title, rule, the level, a blank, the rate, one gas line and the dose.
        EXPECT_EQ(after.dive->tablelines(), 7);
        expectprintmenu();
        return;
    }
    EXPECT_EQ(wholescreen(), screenbefore);
    EXPECT_EQ(menurow(1), padded("Main Menu", 21));
    // Depth and time go in without padding, which matches the stored line only for depths of three
    // digits: 50 ft is stored with a leading space.
    const std::string line = std::to_string(c.depth) + "ft / " + std::to_string(c.time) + "min Air";
    expectstore(*after.dive, {"Dive plan", "--------------------", line});
    EXPECT_EQ(after.dive->runtime(), c.time);
    // At 1 + depth / 33 atm and 1 cuft/min, unchanged by the refusal.
    EXPECT_EQ(before.m()[0].totalcuft(), after.m()[0].totalcuft());
    EXPECT_EQ(after.dive->ceiling(), before.dive->ceiling()) << "nothing was reset";
}

// The ceilings are those of the model's worked dives (models_test).
INSTANTIATE_TEST_SUITE_P(Totals, CeilingDecides,
                         ::testing::Values(ceilingcase{"JustBelowTheSurface", 100, 20, "2.46", false},
                                           ceilingcase{"StopOwed", 150, 30, "38.34", false},
                                           ceilingcase{"AtTheSurface", 100, 10, "0.00", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Totals, EmptyPlanGetsRateAndZeroDoseOnly)
{
    session16 s;
    // The rate shown is the first gas's.
    for (int i = 1; i < 9; ++i)
        s.m()[i].sac = 2.5f;
    EXPECT_EQ(s.run("P"), 2);
    // No gas has volume yet, so no gas line stands between the rate and the dose.
    expectstore(*s.dive, {"Dive plan", "--------------------", "", "         Sac Rate = 1.0", "  CNS Oxygen Dose = 0%"});
    expectpage(*s.dive, 0, 5);
    expectprintmenu();
}

// The gases are breathed in the order c, a but summed up in the order a, c, which tells list order
// from order of use.
TEST(Totals, GasLinesInListOrderForGasesWithVolume)
{
    // Nitrox 32 at 50 ft for 20 min: 2.52 atm, 50.3 cuft, PO2 0.80 (0.0022/min);
    // air at 100 ft for 10 min: 4.03 atm, 40.3 cuft, PO2 0.85 (0.0024/min).
    session16 s;
    // The second level is stored with the run time 20 + 10 = 30, not its own 10 minutes. The dose
    // is 20 x 0.0022 + 10 x 0.0024 = 0.068, shown as 7%.
    s.run(segment('c', 50, 20) + segment('a', 100, 10) + "P");
    expectstore(*s.dive, {"Dive plan", "--------------------", " 50ft / 20min Nitrox 32", "100ft / 30min Air", "",
                       "         Sac Rate = 1.0", "              Air -  40cuft", "        Nitrox 32 -  50cuft",
                       "  CNS Oxygen Dose = 7%"});
    expectpage(*s.dive, 0, 9);
}

// Volumes and doses are set separately, so a case can pair a dose with no volume or a negative
// one, which shows that volume decides what counts.
struct dosecase {
    const char* name;
    float cuft[3];  // gases a, b and c
    float dose[3];
    int gaslines;
    const char* doseline;
};

class DoseSum : public ::testing::TestWithParam<dosecase> {};

TEST_P(DoseSum, OnlyGasesWithVolumeCountAsAWholePercentage)
{
    const dosecase& c = GetParam();
    session16 s;
    // Written straight into the gas list with no level entered, so the expected sums depend on
    // these numbers alone and not on the dose table.
    for (int i = 0; i < 3; ++i) {
        s.m()[i].cuft = c.cuft[i];
        s.m()[i].cnsdose = c.dose[i];
    }
    s.run("P");
    // Five lines are there without any gas: title, rule, blank, rate and dose.
    ASSERT_EQ(s.dive->tablelines(), 5 + c.gaslines);
    EXPECT_STREQ(tableline(s.dive->plan(), s.dive->tablelines() - 1).text, c.doseline);
    // The line count is also the screen row of the last line, as rows count from 1 and stored
    // lines from 0. This holds while the plan fits on the first page.
    EXPECT_EQ(planrow(s.dive->tablelines()), padded(c.doseline, 32));
}

// TwoGasesSum gives 0.7 + 0.5 = 120%, so the sum is not capped at 100. UnusedGasDoseLeftOut drops
// 0.4 and 0.9 for their zero volumes and keeps 0.1. NegativeVolumeLeftOut keeps only 0.02 from the
// third gas.
INSTANTIATE_TEST_SUITE_P(
    Totals, DoseSum,
    ::testing::Values(dosecase{"TwoGasesSum", {10.0f, 5.0f, 0.0f}, {0.7f, 0.5f, 0.0f}, 2, "  CNS Oxygen Dose = 120%"},
                      dosecase{"RoundsToWhole", {10.0f, 0.0f, 0.0f}, {0.35f, 0.0f, 0.0f}, 1, "  CNS Oxygen Dose = 35%"},
                      dosecase{"UnusedGasDoseLeftOut", {0.0f, 8.0f, 0.0f}, {0.4f, 0.1f, 0.9f}, 1,
                               "  CNS Oxygen Dose = 10%"},
                      dosecase{"NegativeVolumeLeftOut", {-3.0f, 0.0f, 2.0f}, {0.4f, 0.0f, 0.02f}, 1,
                               "  CNS Oxygen Dose = 2%"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Totals, OverlongGasLineIsCutToTheLineWidth)
{
    session16 s;
    s.m()[0].cuft = 12345678.0f;
    s.run("P");
    EXPECT_STREQ(tableline(s.dive->plan(), 4).text, "              Air - 12345678cuf");
    EXPECT_EQ(planrow(5), padded("              Air - 12345678cuf", 32));
}

TEST(Totals, SummaryIsCompleteAfterAnOverlongPlan)
{
    // 95 one-minute segments at the surface, cycling through all nine gases:
    // more plan lines than the store keeps, and a gas line for every gas.
    std::string keys;
    // 95 is 10 x 9 + 5, so the first five gases get 11 minutes and the other four 10. At 1 atm and
    // 1 cuft/min those are the volumes expected below.
    for (int i = 0; i < 95; ++i)
        keys += segment(static_cast<char>('a' + i % 9), 0, 1);
    session16 s;
    s.run(keys + "PDDDD");
    // Two heading lines, 95 levels and 12 summary lines would be 109. The count stays at 100 and
    // the summary must still fill the last 12 places, 88 to 99.
    ASSERT_EQ(s.dive->tablelines(), 100);
    const char* summary[] = {"",
                             "         Sac Rate = 1.0",
                             "              Air -  11cuft",
                             "        Nitrox 27 -  11cuft",
                             "        Nitrox 32 -  11cuft",
                             "        Nitrox 36 -  11cuft",
                             "        Nitrox 40 -  11cuft",
                             "        Nitrox 50 -  10cuft",
                             "        Nitrox 60 -  10cuft",
                             "  TMX 17%O2/17%He -  10cuft",
                             "          100% O2 -  10cuft",
                             // Ten minutes each of PO2 1.0 (0.0033/min) and 0.6 (0.0014/min).
                             "  CNS Oxygen Dose = 5%"};
    for (int i = 0; i < 12; ++i)
        EXPECT_STREQ(tableline(s.dive->plan(), 88 + i).text, summary[i]) << "line " << 88 + i;
    expectpage(*s.dive, 76, 100);
}

// The page runs from `from` up to but not including `to`, as expectpage takes it.
struct pagingcase {
    const char* name;
    int stored;  // lines in the store with the summary of one gas
    const char* keys;
    int from, to;
};

class Paging : public ::testing::TestWithParam<pagingcase> {};

TEST_P(Paging, PageEndsAtTheLastLineReached)
{
    const pagingcase& c = GetParam();
    session16 s;
    // Six lines are not levels: title, rule, blank, rate, the Air line and the dose. `stored` must
    // be at least 7, because without a level there is no Air line and the count would be one
    // short.
    EXPECT_EQ(s.run(segments(c.stored - 6) + "P" + c.keys), 2);
    ASSERT_EQ(s.dive->tablelines(), c.stored);
    expectpage(*s.dive, c.from, c.to);
    expectprintmenu();
}

// D moves the page's end on by 24 but not past the last line, and the page starts 24 lines before
// its end, or at 0. With 60 lines the ends are 24, 48, 60, so the last page is 36 to 60 and
// overlaps the one before. T goes back to 0 to 24. In OtherKeysOnlyRedraw only the D moves the
// page.
INSTANTIATE_TEST_SUITE_P(
    Totals, Paging,
    ::testing::Values(pagingcase{"FullFirstPage", 24, "", 0, 24}, pagingcase{"FullFirstPageDown", 24, "D", 0, 24},
                      pagingcase{"OneOverFirstPage", 25, "", 0, 24}, pagingcase{"OneOverDown", 25, "D", 1, 25},
                      pagingcase{"OneOverDownTwice", 25, "DD", 1, 25}, pagingcase{"SixtyFirstPage", 60, "", 0, 24},
                      pagingcase{"SixtyDown", 60, "D", 24, 48}, pagingcase{"SixtyLastPage", 60, "DD", 36, 60},
                      pagingcase{"SixtyPastLastPage", 60, "DDD", 36, 60}, pagingcase{"SixtyTop", 60, "DDT", 0, 24},
                      pagingcase{"SixtyTopThenDown", 60, "DDTD", 24, 48},
                      pagingcase{"LowerCaseKeys", 60, "ddtd", 24, 48},
                      pagingcase{"ShortPlanTop", 7, "T", 0, 7}, pagingcase{"ShortPlanTopThenDown", 7, "TD", 0, 7},
                      pagingcase{"TopThenDownOneOver", 25, "TD", 1, 25},
                      pagingcase{"OtherKeysOnlyRedraw", 60, "DxLrGg\r 1", 24, 48}),
    [](const auto& info) { return std::string(info.param.name); });

class Leaving : public ::testing::TestWithParam<const char*> {};

// The dive before quitting loads the tissues and gives Air a volume and a dose, so values carried
// over into the new plan would show in the checks.
TEST_P(Leaving, QuitStartsAnEmptyPlan)
{
    session16 s;
    EXPECT_EQ(s.run(segment('a', 100, 10) + "p" + GetParam()), 2);
    expectstore(*s.dive, {"Dive plan", "--------------------"});
    EXPECT_EQ(s.dive->runtime(), 0);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(s.body16().n2[i], 0.75f) << "compartment " << i + 1;
        EXPECT_EQ(s.body16().he[i], 0.0f) << "compartment " << i + 1;
    }
    for (const mix& gas : std::span(s.m(), 9)) {
        EXPECT_EQ(gas.cuft, 0.0f) << gas.mixname;
        EXPECT_EQ(gas.cnsdose, 0.0f) << gas.mixname;
    }
    EXPECT_EQ(planrow(1), padded("Dive plan", 32));
    EXPECT_EQ(planrow(2), padded("--------------------", 32));
    for (int row = 3; row <= cellscreen::height; ++row)
        EXPECT_EQ(planrow(row), std::string(32, ' ')) << "plan window row " << row;
    EXPECT_EQ(menurow(1), padded("Main Menu", 21));
}

INSTANTIATE_TEST_SUITE_P(Totals, Leaving, ::testing::Values("Q", "q", "TDQ"));

TEST(Totals, MainMenuTakesBothCases)
{
    for (const char* key : {"P", "p"}) {
        // A new session for each key, so the second starts from an empty plan and its five lines
        // too.
        session16 s;
        EXPECT_EQ(s.run(key), 2) << key;
        EXPECT_EQ(s.dive->tablelines(), 5) << key;
        expectprintmenu();
    }
}

TEST(Totals, FinishedAscentIsSummedPerGasUsed)
{
    // Air at 150 ft owes stops; with Nitrox 50 marked every stop shallower
    // than 70 ft is breathed on it. The stop times were worked out minute by
    // minute apart from the program.
    const std::string dive = segment('a', 150, 30);
    session16 owed;
    owed.run(dive + "P");
    // The same dive without the marked gas is refused, which shows that the mark, not the dive
    // alone, lets the plan close below.
    ASSERT_EQ(owed.dive->tablelines(), 3) << "a stop is owed";
    session16 s;
    // The keys df and Enter mark gas f, Nitrox 50. The stops of 3, 3, 5 and 17 minutes then take
    // the run time from 30 to 33, 36, 41 and 58.
    EXPECT_EQ(s.run(dive + "df\rP"), 2);
    EXPECT_EQ(s.dive->ceiling(), 0.0f);
    // At 33 ft per atmosphere: Air 5.5455 atm x 30 min = 166.4 cuft at PO2
    // 1.165 (band 28, 0.0044/min): 0.132. Nitrox 50 at 40, 30, 20 and 10 ft:
    // 2.2121 x 3 + 1.9091 x 3 + 1.6061 x 5 + 1.3030 x 17 = 42.5 cuft, at PO2
    // 1.106, 0.955, 0.803 and 0.652 (bands 25, 17, 10 and 2):
    // 0.0042 x 3 + 0.003 x 3 + 0.0022 x 5 + 0.0015 x 17 = 0.0581. Together 19 %.
    expectstore(*s.dive, {"Dive plan", "--------------------", "150ft / 30min Air", " 40ft / 33min Nitrox 50",
                       " 30ft / 36min Nitrox 50", " 20ft / 41min Nitrox 50", " 10ft / 58min Nitrox 50", "",
                       "         Sac Rate = 1.0", "              Air - 166cuft", "        Nitrox 50 -  43cuft",
                       "  CNS Oxygen Dose = 19%"});
    expectpage(*s.dive, 0, 12);
    expectprintmenu();
}

// The printer file named for the test and its process, so that tests run in
// parallel never share one; removed again afterwards.
class Printing : public ::testing::Test {
protected:
    // The file the printer variable points to now; useprinter keeps the two in step, and printed
    // and TearDown rely on it.
    std::string path;

    void SetUp() override
    {
        const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        useprinter(::testing::TempDir() + "teskplan_totals_printer_" + test + "_" + std::to_string(getpid()));
    }
    // Unsets the variable so that later tests in the same process do not print to this file.
    // Removing a file that was not created fails without harm.
    void TearDown() override
    {
        std::remove(path.c_str());
        unsetenv("TESKPLAN_PRINTER");
    }
    // Deletes a leftover file first, so that whatever printed() finds was written after this call.
    // A test may call it again to replace the path from SetUp.
    void useprinter(const std::string& file)
    {
        path = file;
        std::remove(path.c_str());
        setenv("TESKPLAN_PRINTER", path.c_str(), 1);
    }
    // Read in binary so that carriage returns and the form feed are compared byte for byte. A file
    // that is not there reads as an empty string.
    std::string printed() const
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
};

constexpr const char* warning = "This dive table is experimental\r\nand potentially unsafe\r\n\r\n";

TEST_F(Printing, EmptyPlanPrintsWarningLinesAndFormFeed)
{
    session16 s;
    // The first P closes the plan and opens the Print menu; the second prints.
    s.run("PP");
    EXPECT_EQ(printed(), std::string(warning) +
                             "Dive plan\r\n--------------------\r\n\r\n"
                             "         Sac Rate = 1.0\r\n  CNS Oxygen Dose = 0%\r\n\f");
}

TEST_F(Printing, EveryPrintSendsTheWholePlanOnce)
{
    const std::string table = std::string(warning) +
                              "Dive plan\r\n--------------------\r\n100ft / 10min Air\r\n\r\n"
                              "         Sac Rate = 1.0\r\n              Air -  40cuft\r\n"
                              "  CNS Oxygen Dose = 2%\r\n\f";
    // All three runs share one file that is not cleared between them, and pp prints twice. Finding
    // a single table each time shows that a print replaces the file's contents instead of adding
    // to them.
    for (const char* keys : {"P", "pp", "PDTp"}) {
        session16 s;
        s.run(segment('a', 100, 10) + "P" + keys);
        EXPECT_EQ(printed(), table) << keys;
        expectpage(*s.dive, 0, 7);
        expectprintmenu();
    }
}

TEST_F(Printing, PrintingLeavesTheScreenAsItWas)
{
    session16 shown;
    shown.run(segment('a', 100, 10) + "P");
    // Taken before the second session draws on the shared screen. The two runs differ only in the
    // last P, so a difference could come only from printing.
    const std::string before = wholescreen();
    session16 s;
    s.run(segment('a', 100, 10) + "PP");
    EXPECT_EQ(wholescreen(), before);
}

TEST_F(Printing, PrinterThatCannotBeOpenedDoesNothing)
{
    // The directory does not exist, so the file cannot be created. The two print keys below must
    // leave the screen, the stored lines and the disk as they were.
    useprinter(::testing::TempDir() + "teskplan_no_such_directory/lpt");
    session16 shown;
    shown.run(segment('a', 100, 10) + "P");
    const std::string before = wholescreen();
    session16 s;
    EXPECT_EQ(s.run(segment('a', 100, 10) + "PPp"), 2);
    EXPECT_EQ(wholescreen(), before);
    EXPECT_EQ(s.dive->tablelines(), 7);
    EXPECT_FALSE(std::ifstream(path).is_open());
}

}  // namespace

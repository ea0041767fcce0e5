// The decompression ascent: the marked gases as the diver sees them, and the
// gas breathed at every stop, on the 16-compartment model and on stops the
// test places itself.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "engine/gaslist.h"
#include "engine/stopgas.h"
#include "models/stopdepth.h"
#include "tests/plansession.h"

namespace {

// In the list's order, so index i goes with key 'a' + i: index 5 is key f, Nitrox 50.
const char* const gasnames[9] = {"Air",       "Nitrox 27", "Nitrox 32",       "Nitrox 36", "Nitrox 40",
                                 "Nitrox 50", "Nitrox 60", "TMX 17%O2/17%He", "100% O2"};

std::string entry(int i) { return std::string(1, static_cast<char>('a' + i)) + ". " + gasnames[i]; }

windowrows decorows()
{
    // Index 0 is screen row 1, so the nine entries fill rows 4 to 12 and the hint stands on row
    // 15; the highlight test's row - 4 relies on this.
    windowrows rows{"Choose Deco Mixes", "-----------", ""};
    for (int i = 0; i < 9; ++i)
        rows[3 + static_cast<std::size_t>(i)] = entry(i);
    rows[14] = "(ENTER) when done";
    return rows;
}

// Ambient pressure at a stop, atm, as the gas choice holds it.
float ambient(int depth) { return static_cast<float>(depth / 33.44 + 1.0); }

// The smallest oxygen fraction whose PO2 at `depth`, taken in double, is
// at least 0.16 atm.
float leastoxygen(int depth)
{
    const double amb = ambient(depth);
    // The quotient is only a starting point, since rounding to float can land on either side of
    // the edge; at 10 ft it is near 0.16 / 1.299 = 0.1232. The first loop climbs until the limit
    // is met.
    float o2 = static_cast<float>(0.16 / amb);
    while (static_cast<double>(o2) * amb < 0.16)
        o2 = std::nextafter(o2, 1.0f);
    // Steps down while the next smaller float still meets the limit, so that the float just below
    // the result is certain to fail. The two edge cases at 10 ft depend on that.
    while (static_cast<double>(std::nextafter(o2, 0.0f)) * amb >= 0.16)
        o2 = std::nextafter(o2, 0.0f);
    return o2;
}

}  // namespace

// Keys typed, plan lines expected afterwards and the letters of the entries that should be lit; an
// empty `marked` means none is.
struct selectioncase {
    const char* keys;
    std::vector<std::string> lines;
    std::string marked;
};

void PrintTo(const selectioncase& c, std::ostream* out) { *out << testing::PrintToString(std::string(c.keys)); }

class DecoSelection : public ::testing::TestWithParam<selectioncase> {};

// Only the characters of a marked entry are black on light grey; every other
// cell of the screen stays white on black.
TEST_P(DecoSelection, HighlightsExactlyTheMarkedEntries)
{
    const selectioncase& c = GetParam();
    session16 s;
    EXPECT_EQ(s.run(c.keys), 2) << "the selection waits for ENTER";
    expectscreen(decorows(), emptygraph(16), planrows(c.lines));
    for (int row = 1; row <= 25; ++row)
        for (int col = 1; col <= 80; ++col) {
            // Row 4 is entry 0. For "a. Air", 6 characters long, columns 1 to 6 are lit and the
            // rest of the row is not.
            const int i = row - 4;
            const bool lit = i >= 0 && i < 9 && c.marked.find(static_cast<char>('a' + i)) != std::string::npos &&
                             col <= static_cast<int>(entry(i).size());
            const screencell& cell = console::screen().at(col, row);
            ASSERT_EQ(cell.fg, lit ? 0 : 15) << "column " << col << " row " << row;
            ASSERT_EQ(cell.bg, lit ? 7 : 0) << "column " << col << " row " << row;
        }
}

// The d key opens the list, and a to i each flip one mark, so dff leaves f unmarked and da leaves
// nothing marked. The capitals, j, z, 1, space and Escape change nothing. After a segment its gas
// is the one marked at the start, and with two segments the later one counts: Air then Nitrox 32
// starts from c, and i adds oxygen.
INSTANTIATE_TEST_SUITE_P(
    Keys, DecoSelection,
    ::testing::Values(
        // Before any segment the first gas stands for the bottom gas.
        selectioncase{"d", {}, "a"}, selectioncase{"dfi", {}, "afi"}, selectioncase{"dff", {}, "a"},
        selectioncase{"da", {}, ""}, selectioncase{"dabcdefghi", {}, "bcdefghi"},
        selectioncase{"dAFIjz1 \x1b", {}, "a"},
        selectioncase{"lc10\r1\rd", {" 10ft /  1min Nitrox 32"}, "c"},
        selectioncase{"la0\r1\rlc0\r1\rdi", {"  0ft /  1min Air", "  0ft /  2min Nitrox 32"}, "ci"}));

TEST(DecoWithoutStops, EnterAddsNoLineBeforeAnySegment)
{
    for (const char* keys : {"d\r", "dfi\r", "dAj\r"}) {
        SCOPED_TRACE(testing::PrintToString(std::string(keys)));
        session16 s;
        EXPECT_EQ(s.run(keys), 2);
        expectscreen(mainmenurows(), emptygraph(16), planrows());
        EXPECT_EQ(s.dive->tablelines(), 2);
        EXPECT_EQ(s.dive->runtime(), 0);
    }
}

// Air at the bottom, Nitrox 50 and oxygen marked, PO2 at most 1.6. At a
// stop of d ft the ambient pressure is d / 33.44 + 1 atm: Nitrox 50 breathes
// 1.70 atm at 80 ft and 1.55 at 70 ft, oxygen 1.90 at 30 ft and 1.60 at 20 ft,
// so Air holds down to 80 ft, Nitrox 50 from 70 to 30 ft and oxygen above.
// The stop times were worked out minute by minute apart from the program,
// from the half-time law and the published half-times and coefficients.
TEST(DecoGasChoice, DeepAirDiveOnTheSixteenCompartmentModel)
{
    session16 s;
    EXPECT_EQ(s.run("la250\r40\rdfi\r"), 2);
    // The minutes are run time at the end of each line, not the length of a stop: the 10 ft stop
    // ends 133 - 105 = 28 minutes after the 20 ft one. The last figure must equal runtime().
    const std::vector<std::string> lines = {
        "250ft / 40min Air",       "110ft / 42min Air",       "100ft / 44min Air",
        " 90ft / 47min Air",       " 80ft / 51min Air",       " 70ft / 54min Nitrox 50",
        " 60ft / 59min Nitrox 50", " 50ft / 66min Nitrox 50", " 40ft / 76min Nitrox 50",
        " 30ft / 92min Nitrox 50", " 20ft / 105min 100% O2",  " 10ft / 133min 100% O2"};
    std::vector<std::string> store{"Dive plan", "--------------------"};
    store.insert(store.end(), lines.begin(), lines.end());
    expectstore(*s.dive, store);
    EXPECT_EQ(s.dive->runtime(), 133);
    EXPECT_EQ(s.dive->ceiling(), 0.0f);
    expectscreen(mainmenurows(),
                 graphrows({"", "", "", "", "", "***", "*******", "*********", "**********", "*********", "********",
                            "********", "********", "*******", "*****", "****"},
                           "0.00"),
                 planrows(lines));
}

// Replaces one of the nine default gases; slot 0 is key a, slot 1 key b. The fractions run
// nitrogen, helium, oxygen, the order in which setup() is given them.
struct gasedit {
    int slot;
    float n2, he, o2;
    const char* name;
};

// One ascent on stops the test sets itself. `bottom` and `marks` are key letters, and `what` also
// supplies the test's name.
struct choicecase {
    const char* what;
    std::vector<gasedit> gases;
    char bottom;
    const char* marks;  // keys that flip marks after the bottom gas is marked
    float ceiling;
    float maxo2;
    // The bottom segment's line (0 ft for 0 min), then one per stop from the
    // ceiling's stop up, as if each stop were held for one minute.
    std::vector<std::string> lines;
};

void PrintTo(const choicecase& c, std::ostream* out) { *out << c.what; }

class DecoGasChoice : public ::testing::TestWithParam<choicecase> {};

// The gas named by a plan line, after its "min ".
std::string gasof(const std::string& line) { return line.substr(line.find("min ") + 4); }

// Calls stopgas_for directly, without running a dive, so the stops depend on the ceiling alone and
// each expected gas follows from the PO2 arithmetic.
TEST_P(DecoGasChoice, BreathesTheBestPermittedGasAtEachStop)
{
    const choicecase& c = GetParam();
    mix gases[9];
    defaultgases(gases, 1.0f);
    for (const gasedit& g : c.gases)
        gases[g.slot].setup(g.n2, g.he, g.o2, 1.0f, g.name);
    mix* list[9];
    for (int i = 0; i < 9; ++i)
        list[i] = &gases[i];
    const int bottom = c.bottom - 'a';
    std::int16_t marks[9] = {};
    marks[bottom] = 1;
    // A letter here flips a mark, so naming the bottom gas clears the mark set just above; the
    // unmarked bottom gas case does so with "a".
    for (const char* k = c.marks; *k != '\0'; ++k)
        marks[*k - 'a'] = marks[*k - 'a'] != 0 ? 0 : 1;
    ASSERT_EQ(gasof(c.lines.front()), gases[bottom].mixname);
    // The cases fix how a ceiling becomes a first stop: 20 gives 20 ft, 20.01 gives 30 and 3 gives
    // 10.
    int depth = stopdepth_for(c.ceiling);
    for (std::size_t i = 1; i < c.lines.size(); ++i, depth -= 10) {
        // stoi skips the leading spaces and stops at "ft", so " 90ft" reads as 90. A mismatch ends
        // the test, because later lines would be compared at the wrong depths.
        ASSERT_EQ(std::stoi(c.lines[i]), depth) << c.lines[i];
        EXPECT_EQ(gases[stopgas_for(list, bottom, marks, static_cast<std::int16_t>(depth), c.maxo2)].mixname,
                  gasof(c.lines[i]))
            << "at " << depth << " ft";
    }
    // From 90 ft, nine stop lines bring the depth to 0; with a line missing from the case it would
    // end at 10.
    EXPECT_EQ(depth, 0) << "every stop up to 10 ft has a line";
}

// As much oxygen as Nitrox 50 but with helium, and ahead of it in the list, to show that helium is
// weighed before list order.
const gasedit heliox50 = {1, 0.3f, 0.2f, 0.5f, "TMX 50%O2/20%He"};
// Gives 0.12 x 1.598 = 0.19 atm of oxygen at 20 ft but 0.12 x 1.299 = 0.156 at 10 ft, under the
// 0.16 limit, so it drops out at the last stop.
const gasedit hypoxic12 = {1, 0.48f, 0.4f, 0.12f, "TMX 12%O2/40%He"};
// Sits in slot 0 to serve as the bottom gas, which is breathed at 10 ft even though it gives only
// 0.13 atm there.
const gasedit hypoxic10 = {0, 0.4f, 0.5f, 0.1f, "TMX 10%O2/50%He"};

// Together the cases fix the order of choice. A marked gas is permitted while its PO2 lies from
// 0.16 atm to the case's limit, both ends included. The richest in oxygen wins; a tie goes to the
// gas with less helium, and a full tie to the bottom gas or else the earlier one. The bottom gas
// stays available unmarked and outside the limits: oxygen is kept at 30 ft at 1.90 atm against a
// limit of 1.6. The upper edge is tried with oxygen because, with a fraction of 1, its PO2 equals
// the ambient pressure exactly.
INSTANTIATE_TEST_SUITE_P(
    Stops, DecoGasChoice,
    ::testing::Values(
        choicecase{"air nitrox oxygen",
                   {},
                   'a',
                   "fi",
                   90.0f,
                   1.6f,
                   {"  0ft /  0min Air", " 90ft /  1min Air", " 80ft /  2min Air", " 70ft /  3min Nitrox 50",
                    " 60ft /  4min Nitrox 50", " 50ft /  5min Nitrox 50", " 40ft /  6min Nitrox 50",
                    " 30ft /  7min Nitrox 50", " 20ft /  8min 100% O2", " 10ft /  9min 100% O2"}},
        choicecase{"ceiling exactly 20 ft",
                   {},
                   'a',
                   "fi",
                   20.0f,
                   1.6f,
                   {"  0ft /  0min Air", " 20ft /  1min 100% O2", " 10ft /  2min 100% O2"}},
        choicecase{"ceiling just past 20 ft",
                   {},
                   'a',
                   "fi",
                   20.01f,
                   1.6f,
                   {"  0ft /  0min Air", " 30ft /  1min Nitrox 50", " 20ft /  2min 100% O2",
                    " 10ft /  3min 100% O2"}},
        choicecase{"ceiling 3 ft", {}, 'a', "fi", 3.0f, 1.6f, {"  0ft /  0min Air", " 10ft /  1min 100% O2"}},
        choicecase{"helium gas listed first loses the tie",
                   {heliox50},
                   'a',
                   "bf",
                   30.0f,
                   1.6f,
                   {"  0ft /  0min Air", " 30ft /  1min Nitrox 50", " 20ft /  2min Nitrox 50",
                    " 10ft /  3min Nitrox 50"}},
        choicecase{"helium gas listed later loses the tie",
                   {{6, 0.3f, 0.2f, 0.5f, "TMX 50%O2/20%He"}},
                   'a',
                   "fg",
                   30.0f,
                   1.6f,
                   {"  0ft /  0min Air", " 30ft /  1min Nitrox 50", " 20ft /  2min Nitrox 50",
                    " 10ft /  3min Nitrox 50"}},
        choicecase{"full tie goes to the earlier gas",
                   {{1, 0.5f, 0.0f, 0.5f, "Nitrox 50 (b)"}},
                   'a',
                   "fb",
                   30.0f,
                   1.6f,
                   {"  0ft /  0min Air", " 30ft /  1min Nitrox 50 (b)", " 20ft /  2min Nitrox 50 (b)",
                    " 10ft /  3min Nitrox 50 (b)"}},
        choicecase{"full tie keeps the bottom gas",
                   {{1, 0.5f, 0.0f, 0.5f, "Nitrox 50 (b)"}},
                   'f',
                   "b",
                   30.0f,
                   1.6f,
                   {"  0ft /  0min Nitrox 50", " 30ft /  1min Nitrox 50", " 20ft /  2min Nitrox 50",
                    " 10ft /  3min Nitrox 50"}},
        choicecase{"hypoxic gas never beats richer bottom gas",
                   {hypoxic12},
                   'a',
                   "b",
                   30.0f,
                   1.6f,
                   {"  0ft /  0min Air", " 30ft /  1min Air", " 20ft /  2min Air", " 10ft /  3min Air"}},
        choicecase{"hypoxic gas not permitted at 10 ft",
                   {hypoxic10, hypoxic12},
                   'a',
                   "b",
                   30.0f,
                   1.6f,
                   {"  0ft /  0min TMX 10%O2/50%He", " 30ft /  1min TMX 12%O2/40%He", " 20ft /  2min TMX 12%O2/40%He",
                    " 10ft /  3min TMX 10%O2/50%He"}},
        choicecase{"lowest PO2 itself permitted",
                   {hypoxic10, {1, 0.375f, 0.5f, leastoxygen(10), "Edge"}},
                   'a',
                   "b",
                   10.0f,
                   1.6f,
                   {"  0ft /  0min TMX 10%O2/50%He", " 10ft /  1min Edge"}},
        choicecase{"just short of the lowest PO2",
                   {hypoxic10, {1, 0.375f, 0.5f, std::nextafter(leastoxygen(10), 0.0f), "Edge"}},
                   'a',
                   "b",
                   10.0f,
                   1.6f,
                   {"  0ft /  0min TMX 10%O2/50%He", " 10ft /  1min TMX 10%O2/50%He"}},
        choicecase{"unmarked bottom gas is still the fall-back",
                   {},
                   'a',
                   "a",
                   30.0f,
                   1.6f,
                   {"  0ft /  0min Air", " 30ft /  1min Air", " 20ft /  2min Air", " 10ft /  3min Air"}},
        choicecase{"bottom gas is never held to the limits",
                   {},
                   'i',
                   "f",
                   30.0f,
                   1.6f,
                   {"  0ft /  0min 100% O2", " 30ft /  1min 100% O2", " 20ft /  2min 100% O2",
                    " 10ft /  3min 100% O2"}},
        choicecase{"highest PO2 itself permitted",
                   {},
                   'a',
                   "i",
                   20.0f,
                   ambient(20),
                   {"  0ft /  0min Air", " 20ft /  1min 100% O2", " 10ft /  2min 100% O2"}},
        choicecase{"just past the highest PO2",
                   {},
                   'a',
                   "i",
                   20.0f,
                   std::nextafter(ambient(20), 0.0f),
                   {"  0ft /  0min Air", " 20ft /  1min Air", " 10ft /  2min 100% O2"}}),
    [](const auto& info) { return testname(info.param.what); });

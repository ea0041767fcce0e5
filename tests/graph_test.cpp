// The tissue graph: bar lengths for loads against M-values, including loads
// no finite ratio describes, the ceiling's format, and redrawing.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "planner/graph.h"
#include "tests/plansession.h"

namespace {

constexpr float infinite = std::numeric_limits<float>::infinity();
constexpr float notanumber = std::numeric_limits<float>::quiet_NaN();

// Stars stand for the tenths up to the M-value, at most ten, and hashes for those above it. The
// expected bars below carry the marker from 19 tenths on: 1.8 gives eight hashes and no marker,
// 1.85 nine and a marker.
std::string bar(int stars, int hashes, bool marker)
{
    return std::string(static_cast<std::size_t>(stars), '*') + std::string(static_cast<std::size_t>(hashes), '#') +
           (marker ? ">" : "");
}

}  // namespace

// The expected bar is kept beside the two numbers it comes from, so a case reads as tension,
// M-value and result.
struct barcase {
    float tension;
    float mvalue;
    std::string bar;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// barcase. Without it a failing case would be printed as raw bytes.
void PrintTo(const barcase& c, std::ostream* out) { *out << c.tension << " of " << c.mvalue; }

class GraphBar : public ::testing::TestWithParam<barcase> {};

// The graph of `g` drawn over a new planner's screen.
void drawover(const graphdata& g)
{
    // No keys are given; the drawing is done in the callback, which runs while the session's
    // screen is set up.
    session16 s;
    EXPECT_EQ(s.start("", [&](planner&) { drawgraph(g); }), -1);
}

graphdata evenload(float tension, float mvalue, float ceiling)
{
    // The braces zero whatever is not set below, so no field reaches the drawing code
    // uninitialised.
    graphdata g{};
    g.compartments = 16;
    for (int i = 0; i < 16; ++i) {
        g.load[i] = tension;
        g.limit[i] = mvalue;
    }
    g.ceiling = ceiling;
    return g;
}

// Every compartment at the same load: all 16 rows show the same bar.
TEST_P(GraphBar, LengthIsTheLoadInTenthsOfTheMValueRoundedUp)
{
    // The whole screen is checked, not just the bars: an empty menu window and the planner's own
    // rows must survive the drawing.
    drawover(evenload(GetParam().tension, GetParam().mvalue, 0.0f));
    expectscreen({}, graphrows(std::vector<std::string>(16, GetParam().bar), "0.00"), planrows());
}

// The length is the ceiling of ten times the ratio, held between 0 and 20. 0.5 of 2 is 2.5 tenths
// and gives 3 stars; the float just above 1 already needs an eleventh mark. 1 / 0 is infinite and
// fills the bar, -1 / 0 empties it, and 0 / 0 or infinity over infinity is NaN, which must draw
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Ratios, GraphBar,
    ::testing::Values(barcase{1.0f, 1.0f, bar(10, 0, false)},
                      barcase{std::nextafter(1.0f, 2.0f), 1.0f, bar(10, 1, false)},
                      barcase{0.01f, 1.0f, bar(1, 0, false)}, barcase{0.5f, 2.0f, bar(3, 0, false)},
                      barcase{0.0f, 1.0f, ""}, barcase{-0.5f, 1.0f, ""},
                      barcase{1.75f, 1.0f, bar(10, 8, false)}, barcase{1.8f, 1.0f, bar(10, 8, false)},
                      barcase{1.85f, 1.0f, bar(10, 9, true)}, barcase{2.0f, 1.0f, bar(10, 10, true)},
                      barcase{2.5f, 1.0f, bar(10, 10, true)},
                      // Loads no finite ratio describes: clamped or no bar, never a crash.
                      barcase{1e30f, 1e-30f, bar(10, 10, true)}, barcase{FLT_MAX, FLT_MIN, bar(10, 10, true)},
                      barcase{-FLT_MAX, FLT_MIN, ""}, barcase{infinite, 1.0f, bar(10, 10, true)},
                      barcase{-infinite, 1.0f, ""}, barcase{notanumber, 1.0f, ""}, barcase{1.0f, 0.0f, bar(10, 10, true)},
                      barcase{-1.0f, 0.0f, ""}, barcase{0.0f, 0.0f, ""}, barcase{infinite, infinite, ""}));

struct ceilingcase {
    float ceiling;
    const char* shown;
};

class GraphCeiling : public ::testing::TestWithParam<ceilingcase> {};

TEST_P(GraphCeiling, ShowsTwoDecimalsUnderTheBars)
{
    // A tension of zero leaves the 16 bars empty, so the ceiling text is the only thing that
    // varies between these cases.
    drawover(evenload(0.0f, 1.0f, GetParam().ceiling));
    expectscreen({}, graphrows(std::vector<std::string>(16), GetParam().shown), planrows());
}

// 23.456 shows that the second decimal is rounded and not cut; 3 and 123.4 show that missing
// decimals are filled with zeros.
INSTANTIATE_TEST_SUITE_P(Feet, GraphCeiling,
                         ::testing::Values(ceilingcase{0.0f, "0.00"}, ceilingcase{23.456f, "23.46"},
                                           ceilingcase{3.0f, "3.00"}, ceilingcase{123.4f, "123.40"}));

TEST(GraphRedraw, ClearsEarlierBarsAndReturnsToTheMenuWindow)
{
    session16 s;
    // Full bars and a ceiling of 99 are drawn first so that there is something to clear. Calling
    // planwindow then makes another window current, so the X printed last lands in the menu window
    // only if tissuegraph selects that window itself.
    EXPECT_EQ(s.start("",
                      [&](planner& p) {
                          drawgraph(evenload(2.5f, 1.0f, 99.0f));
                          planwindow();
                          p.tissuegraph();
                          console::print("X");
                      }),
              -1);
    windowrows menu{"X"};
    expectscreen(menu, emptygraph(16), planrows());
}

TEST(GraphRedraw, TwiceInARowGivesTheSameScreen)
{
    graphdata g = evenload(0.0f, 1.0f, 12.5f);
    for (int i = 0; i < 16; ++i)
        g.load[i] = static_cast<float>(i) / 8.0f;
    session16 s;
    // The rows are saved between the two drawings, because the second one overwrites the screen
    // they are read from.
    std::vector<std::string> once;
    EXPECT_EQ(s.start("",
                      [&](planner&) {
                          drawgraph(g);
                          for (int row = 1; row <= 25; ++row)
                              once.push_back(script::rowtext(row));
                          drawgraph(g);
                      }),
              -1);
    // The saved rows start at index 0, screen rows at 1. Two equal drawings could still both be
    // wrong, so the bars are also checked against worked values: 15 / 8 is 18.75 tenths, hence 19
    // marks and the marker.
    for (int row = 1; row <= 25; ++row)
        EXPECT_EQ(script::rowtext(row), once[static_cast<std::size_t>(row - 1)]) << "screen row " << row;
    // Compartment i + 1 at i / 8 of its M-value: ceil(1.25 i) tenths.
    expectscreen({},
                 graphrows({"", bar(2, 0, false), bar(3, 0, false), bar(4, 0, false), bar(5, 0, false),
                            bar(7, 0, false), bar(8, 0, false), bar(9, 0, false), bar(10, 0, false),
                            bar(10, 2, false), bar(10, 3, false), bar(10, 4, false), bar(10, 5, false),
                            bar(10, 7, false), bar(10, 8, false), bar(10, 9, true)},
                           "12.50"),
                 planrows());
}

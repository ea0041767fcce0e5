// Bühlmann's ZH-L16C: its start, loading at a depth and on the way, the
// tolerance of one compartment at gradient factors, ceilings, stops held
// minute by minute and given up, and times that load nothing. The expected
// values are worked out by hand from the published table and formulas, each
// with its arithmetic beside it; most cases are in a round water of 10 m to
// the bar under 1 bar at the surface, where the ambient pressure at d metres
// is 1 + d / 10 bar.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <vector>

#include "gas/mixzhl.h"
#include "gas/units.h"
#include "models/lanewidth.h"
#include "models/stoplimit.h"
#include "models/zhl16c.h"

namespace {

constexpr double round_surface = 1.0;
constexpr double round_permetre = 0.1;
// Bühlmann's alveolar water vapour, bar.
constexpr double vapour = 0.0627;

mix gas(float n2, float he, float o2, const char* name)
{
    mix g;
    g.setup(n2, he, o2, 1.0f, name);
    return g;
}

mix air() { return gas(0.79f, 0.0f, 0.21f, "Air"); }
// 21 % oxygen, 35 % helium, 44 % nitrogen.
mix trimix() { return gas(0.44f, 0.35f, 0.21f, "TMX 21/35"); }

zhl16c roundmodel() { return zhl16c(round_surface, round_permetre); }

units::depth metres(int m) { return units::depth::metres(m); }

// The stops' lanes of one width while it lives, then the width before.
class lanesof {
public:
    explicit lanesof(lanewidth::path p) : before(lanewidth::current()) { lanewidth::use(p); }
    ~lanesof() { lanewidth::use(before); }
    lanesof(const lanesof&) = delete;
    lanesof& operator=(const lanesof&) = delete;

private:
    lanewidth::path before;
};

// `body` on each width of lanes this machine runs.
template <class Body>
void on_both_widths(Body body)
{
    for (const lanewidth::path p : {lanewidth::path::pairs, lanewidth::path::fours}) {
        if (!lanewidth::runs(p))
            continue;
        const lanesof width(p);
        SCOPED_TRACE(p == lanewidth::path::pairs ? "pairs" : "fours");
        body();
    }
}

void expect_same_tensions(const zhl16c& got, const zhl16c& want)
{
    for (int i = 0; i < zhl16c::compartments; ++i) {
        EXPECT_EQ(std::bit_cast<std::uint32_t>(got.n2[i]), std::bit_cast<std::uint32_t>(want.n2[i])) << "n2 " << i;
        EXPECT_EQ(std::bit_cast<std::uint32_t>(got.he[i]), std::bit_cast<std::uint32_t>(want.he[i])) << "he " << i;
    }
}

TEST(Zhl16c, StartsSaturatedWithAirAtTheSurface)
{
    // (1.01325 - 0.0627) x 0.79 = 0.95055 x 0.79 = 0.7509345 bar.
    const zhl16c model(1.01325, 1.025 * 9.80665 / 100.0);
    for (int i = 0; i < zhl16c::compartments; ++i) {
        EXPECT_NEAR(model.n2[i], 0.7509345, 1e-7) << i;
        EXPECT_EQ(model.he[i], 0.0f) << i;
    }
}

TEST(Zhl16c, ResetSaturatesAgain)
{
    zhl16c model = roundmodel();
    const zhl16c fresh = model;
    const mix t = trimix();
    model.load(metres(40), 20.0f, &t);
    model.reset();
    expect_same_tensions(model, fresh);
}

TEST(Zhl16c, NoHalfTimeOutsideTheTable)
{
    EXPECT_EQ(zhl16c::n2halftime(-1), 0.0);
    EXPECT_EQ(zhl16c::hehalftime(16), 0.0);
}

// The published table, compartment by compartment, as the model reads it
// out: the half-times; the M-value at 1 bar, a + 1 / b, above the graph's
// 0.8 bar; and the ambient pressure tolerated by the compartment holding 3
// bar of nitrogen alone, (3 - a) b, and 3 and 2 bar of helium alone, with
// every other compartment empty (which tolerates a vacuum). The two
// measures of each gas give its a and b. Worked from Bühlmann's ZH-L16C
// table (b 0.7825 and 0.8126 for compartments 4 and 5), e.g. compartment
// 1b: 1.1696 + 1 / 0.5578 - 0.8 = 2.1623573, (3 - 1.1696) x 0.5578 =
// 1.0209971, (3 - 1.6189) x 0.4770 = 0.6587847, (2 - 1.6189) x 0.4770 =
// 0.1817847.
struct compartmentrow {
    int compartment;
    double n2halftime;
    double hehalftime;
    double mvalue;
    double n2at3;
    double heat3;
    double heat2;
};

const compartmentrow published_table[] = {
    {1, 5.00, 1.88, 2.1623573, 1.0209971, 0.6587847, 0.1817847},
    {2, 8.00, 3.02, 1.7351551, 1.3028000, 0.9292899, 0.3545899},
    {3, 12.50, 4.72, 1.4464580, 1.5442080, 1.1801469, 0.5274469},
    {4, 18.50, 6.99, 1.2341553, 1.7557735, 1.4115187, 0.6892187},
    {5, 27.00, 10.21, 1.0506178, 1.9339880, 1.5755396, 0.8173396},
    {6, 38.30, 14.48, 0.8899770, 2.1048734, 1.7342281, 0.9385282},
    {7, 54.30, 20.53, 0.7913509, 2.2245387, 1.8789190, 1.0510190},
    {8, 77.00, 29.11, 0.7223345, 2.3166000, 2.0097839, 1.1544839},
    {9, 109.00, 41.20, 0.6748680, 2.3866500, 2.1060585, 1.2303585},
    {10, 146.00, 55.19, 0.6343635, 2.4438300, 2.1772286, 1.2869286},
    {11, 187.00, 70.69, 0.6025765, 2.4886389, 2.2192900, 1.3195900},
    {12, 239.00, 90.34, 0.5699904, 2.5326981, 2.2511020, 1.3438020},
    {13, 305.00, 115.29, 0.5386862, 2.5744270, 2.2639892, 1.3517892},
    {14, 390.00, 147.42, 0.5087787, 2.6141016, 2.2766090, 1.3595090},
    {15, 498.00, 188.24, 0.4894497, 2.6424704, 2.2883968, 1.3666968},
    {16, 635.00, 240.03, 0.4686474, 2.6712747, 2.3057223, 1.3790223},
};

// The ambient pressure tolerated at g 1 by the model holding `n2` and `he`
// bar in compartment `i` and nothing else, read back from its ceiling.
double toleratedalone(int i, float n2, float he)
{
    zhl16c model = roundmodel();
    for (int k = 0; k < zhl16c::compartments; ++k)
        model.n2[k] = 0.0f;
    model.n2[i] = n2;
    model.he[i] = he;
    return round_surface + model.ceiling(1.0) / units::tenths_per_metre * round_permetre;
}

TEST(Zhl16c, ReadsThePublishedTable)
{
    const zhl16c model = roundmodel();
    for (const compartmentrow& row : published_table) {
        SCOPED_TRACE(row.compartment);
        const int i = row.compartment - 1;
        EXPECT_NEAR(zhl16c::n2halftime(i), row.n2halftime, 1e-5);
        EXPECT_NEAR(zhl16c::hehalftime(i), row.hehalftime, 1e-5);
        EXPECT_NEAR(model.getmval(i), row.mvalue, 1e-6);
        EXPECT_NEAR(toleratedalone(i, 3.0f, 0.0f), row.n2at3, 1e-6);
        EXPECT_NEAR(toleratedalone(i, 0.0f, 3.0f), row.heat3, 1e-6);
        EXPECT_NEAR(toleratedalone(i, 0.0f, 2.0f), row.heat2, 1e-6);
    }
}

// One compartment after breathing at 30 m (4 bar) for a whole number of its
// half-times, each closing half the gap left. Saturated at the surface:
// (1 - 0.0627) x 0.79 = 0.740467 bar N2. At 30 m, (4 - 0.0627) = 3.9373 bar
// of inert gas breathed: air 3.9373 x 0.79 = 3.110467 N2; the trimix
// 3.9373 x 0.44 = 1.732412 N2 and 3.9373 x 0.35 = 1.378055 He.
struct loadcase {
    const char* name;
    bool trimix;
    float minutes;
    int compartment;  // from 1, compartment 1 being 1b
    double n2;
    double he;
};

std::ostream& operator<<(std::ostream& out, const loadcase& c) { return out << c.name; }

class Zhl16cLoad : public testing::TestWithParam<loadcase> {};

TEST_P(Zhl16cLoad, ClosesTheGapByHalvesOfItsHalfTime)
{
    const loadcase& c = GetParam();
    zhl16c model = roundmodel();
    const mix g = c.trimix ? trimix() : air();
    model.load(metres(30), c.minutes, &g);
    EXPECT_NEAR(model.n2[c.compartment - 1], c.n2, 2e-6);
    EXPECT_NEAR(model.he[c.compartment - 1], c.he, 2e-6);
}

INSTANTIATE_TEST_SUITE_P(
    HandWorked, Zhl16cLoad,
    testing::Values(
        // 10 min = 2 half-times of 5: 0.740467 + (3.110467 - 0.740467) x 3/4 = 2.517967.
        loadcase{"air, compartment 1b, two half-times", false, 10.0f, 1, 2.517967, 0.0},
        // 8 min = 1 half-time: 0.740467 + 2.37 / 2 = 1.925467.
        loadcase{"air, compartment 2, one half-time", false, 8.0f, 2, 1.925467, 0.0},
        loadcase{"air, compartment 16, one half-time", false, 635.0f, 16, 1.925467, 0.0},
        // He: 1.88 min = 1 half-time: 1.378055 / 2 = 0.6890275. N2 over
        // 1.88 / 5 of a half-time: 0.740467 + (1.732412 - 0.740467)
        // x (1 - 2^-0.376) = 0.740467 + 0.991945 x 0.2294289 = 0.9680478.
        loadcase{"trimix, compartment 1b, one helium half-time", true, 1.88f, 1, 0.9680478, 0.6890275},
        // He: 13.98 min = 2 half-times of 6.99: 1.378055 x 3/4 = 1.0335413.
        // N2: 0.740467 + 0.991945 x (1 - 2^(-13.98 / 18.5)) = 0.740467 + 0.991945 x
        // 0.4077311 = 1.1449138.
        loadcase{"trimix, compartment 4, two helium half-times", true, 13.98f, 4, 1.1449138, 1.0335413}));

// The descent from the surface to 30 m in 3 minutes, a steady change of the
// inspired pressure R = (3.9373 - 0.9373) f / 3 = f bar a minute. The
// Schreiner equation, k = ln 2 / half-time:
//   P = Pi0 + R (t - 1/k) - (Pi0 - P0 - R/k) e^(-k t).
// Air, compartment 1b: Pi0 = P0 = 0.740467, R = 0.79, 1/k = 7.2134752:
//   0.740467 + 0.79 (3 - 7.2134752) + 0.79 x 7.2134752 x e^-0.4158883
//   = 0.740467 - 3.3286454 + 5.6986454 x 0.6597540 = 1.1715254.
// Compartment 16, 1/k = 916.11135: 0.7443433.
// Trimix, compartment 1b: N2 Pi0 = 0.9373 x 0.44 = 0.412412, R = 0.44,
// P0 = 0.740467: 0.8689308. He Pi0 = 0.9373 x 0.35 = 0.328055, R = 0.35,
// P0 = 0, half-time 1.88: 0.6342992.
struct travelcase {
    const char* name;
    bool trimix;
    int compartment;
    double n2;
    double he;
};

std::ostream& operator<<(std::ostream& out, const travelcase& c) { return out << c.name; }

class Zhl16cTravel : public testing::TestWithParam<travelcase> {};

// The same descent as many short loads at the mean depth of each, closing
// 1 - 2^(-dt / half-time) of the gap: the steps' sum tends to the equation.
double insmallsteps(double start, double fraction, double halftime)
{
    constexpr int steps = 30000;
    constexpr double minutes = 3.0;
    const double dt = minutes / steps;
    double p = start;
    for (int s = 0; s < steps; ++s) {
        const double metresnow = 30.0 * (s + 0.5) / steps;
        const double inspired = (round_surface + metresnow * round_permetre - vapour) * fraction;
        p += (inspired - p) * (1.0 - std::exp2(-dt / halftime));
    }
    return p;
}

TEST_P(Zhl16cTravel, FollowsTheSchreinerEquation)
{
    const travelcase& c = GetParam();
    zhl16c model = roundmodel();
    const mix g = c.trimix ? trimix() : air();
    model.travel(metres(0), metres(30), 3.0, &g);
    const int i = c.compartment - 1;
    EXPECT_NEAR(model.n2[i], c.n2, 2e-6);
    EXPECT_NEAR(model.he[i], c.he, 2e-6);
    // The hand values are the equation's: the small steps agree with them.
    const double start = (round_surface - vapour) * 0.79;
    EXPECT_NEAR(insmallsteps(start, c.trimix ? 0.44 : 0.79, zhl16c::n2halftime(i)), c.n2, 1e-6);
    EXPECT_NEAR(insmallsteps(0.0, c.trimix ? 0.35 : 0.0, zhl16c::hehalftime(i)), c.he, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(HandWorked, Zhl16cTravel,
                         testing::Values(travelcase{"air, compartment 1b", false, 1, 1.1715254, 0.0},
                                         travelcase{"air, compartment 16", false, 16, 0.7443433, 0.0},
                                         travelcase{"trimix, compartment 1b", true, 1, 0.8689308, 0.6342992}));

// Compartment 5 holding 2 bar N2 and 1 bar He, the rest 0.5 bar N2: its
// coefficients weighted by its own tensions,
//   a = (0.62 x 2 + 0.922 x 1) / 3 = 2.162 / 3 = 0.7206667,
//   b = (0.8126 x 2 + 0.7582 x 1) / 3 = 2.3834 / 3 = 0.7944667,
// and the ambient pressure it tolerates at g, (3 - a g) / (g / b - g + 1):
//   g 0.30: (3 - 0.2162) / (0.3776118 + 0.7) = 2.7838 / 1.0776118 = 2.5833050,
//   g 0.85: (3 - 0.6125667) / (1.0699001 + 0.15) = 2.3874333 / 1.2199001 = 1.9570728,
//   g 1: (3 - 0.7206667) x 0.7944667 = 1.8108544.
// The others tolerate at most 0.43 bar: compartment 5 sets the ceiling,
// (P - 1) / 0.1 m.
struct gfcase {
    double gf;
    double tolerated;
};

std::ostream& operator<<(std::ostream& out, const gfcase& c) { return out << "gf " << c.gf; }

class Zhl16cGradient : public testing::TestWithParam<gfcase> {};

TEST_P(Zhl16cGradient, OneCompartmentsToleranceSetsTheCeiling)
{
    const gfcase& c = GetParam();
    zhl16c model = roundmodel();
    for (int i = 0; i < zhl16c::compartments; ++i) {
        model.n2[i] = 0.5f;
        model.he[i] = 0.0f;
    }
    model.n2[4] = 2.0f;
    model.he[4] = 1.0f;
    on_both_widths([&] {
        const double ceiling = model.ceiling(c.gf);
        EXPECT_NEAR(ceiling, (c.tolerated - 1.0) / 0.1 * 10000.0, 0.01);
        EXPECT_NEAR(round_surface + ceiling / 10000.0 * round_permetre, c.tolerated, 1e-7);
    });
}

INSTANTIATE_TEST_SUITE_P(HandWorked, Zhl16cGradient,
                         testing::Values(gfcase{0.30, 2.5833050}, gfcase{0.85, 1.9570728}, gfcase{1.0, 1.8108544}));

TEST(Zhl16c, NoDiveHasItsCeilingAboveTheSurface)
{
    // Saturated at 0.740467 bar, compartment 16 tolerates the most:
    // (0.740467 - 0.2327) x 0.9653 = 0.4901475 bar, a ceiling of
    // (0.4901475 - 1) / 0.1 = -5.098525 m. At g 0.3:
    // (0.740467 - 0.06981) / (0.3 / 0.9653 - 0.3 + 1) = 0.670657 / 1.0107842
    // = 0.6635017 bar, -3.364983 m.
    const zhl16c model = roundmodel();
    EXPECT_NEAR(model.ceiling(1.0), -50985.25, 0.01);
    EXPECT_NEAR(model.ceiling(0.3), -33649.83, 0.01);
    const zhl16c sea(1.01325, 1.025 * 9.80665 / 100.0);
    EXPECT_LT(sea.ceiling(1.0), 0.0);
}

TEST(Zhl16c, AnEmptyCompartmentToleratesAVacuum)
{
    // No gas at all: every compartment tolerates 0 bar, a ceiling at the
    // depth of a vacuum, -1 / 0.1 = -10 m, and a number.
    zhl16c model = roundmodel();
    for (int i = 0; i < zhl16c::compartments; ++i)
        model.n2[i] = 0.0f;
    on_both_widths([&] {
        EXPECT_NEAR(model.ceiling(1.0), -100000.0, 1e-6);
        EXPECT_NEAR(model.ceiling(0.5), -100000.0, 1e-6);
    });
}

TEST(Zhl16c, GradientFactorsOutsideTheirRange)
{
    // No number is the model itself; below 0 is 0, where a compartment
    // tolerates its own tension: compartment 5 holding 3 bar, the others
    // less, a ceiling of (3 - 1) / 0.1 = 20 m.
    zhl16c model = roundmodel();
    model.n2[4] = 3.0f;
    EXPECT_EQ(model.ceiling(std::numeric_limits<double>::quiet_NaN()), model.ceiling(1.0));
    EXPECT_NEAR(model.ceiling(0.0), 200000.0, 0.01);
    EXPECT_EQ(model.ceiling(-2.0), model.ceiling(0.0));
}

// Worked ascents: the bottom on its gas, then each stop held on a 3 m grid,
// at the first grid depth not above the ceiling, until the ceiling at the
// gradient factor is at the grid depth above. Every minute is the Haldane
// load of 1 minute at the stop, each tension rounded to a float as stored,
// then the ceiling from the published formula over the 16 compartments;
// worked by hand by that loop, minute by minute:
//   for each minute: P += (Pi - P)(1 - 2^(-1/T)) for N2 and He;
//     a, b weighted by the compartment's tensions; P_tol = (p - a g) / (g / b - g + 1);
//     ceiling = (max P_tol - 1) / 0.1 m; done when ceiling <= stop - 3 m.
// The ceilings of each stop's last two minutes, tenths of a millimetre,
// show how far each is from the next whole minute, e.g. for air 40 m
// 30 min at g 1: 9 m, 62186 then 55735; 6 m, 30098 then 26632; 3 m, 344
// then -740.
struct stop {
    int metres;
    int minutes;
    bool operator==(const stop&) const = default;
};

std::ostream& operator<<(std::ostream& out, const stop& s) { return out << s.minutes << " min at " << s.metres << " m"; }

struct ascentcase {
    const char* name;
    bool trimix;
    int depth;
    float minutes;
    double gf;
    std::vector<stop> stops;
};

std::ostream& operator<<(std::ostream& out, const ascentcase& c) { return out << c.name; }

const ascentcase worked_ascents[] = {
    {"air 40 m 30 min, g 1", false, 40, 30.0f, 1.0, {{9, 3}, {6, 7}, {3, 17}}},
    // 15 m: 125882 then 116933; 12 m: 91000, 84980; 9 m: 62098, 59431; 6 m:
    // 31264, 29878; 3 m: 16.5, -413.
    {"trimix 50 m 25 min, g 0.85", true, 50, 25.0f, 0.85, {{15, 2}, {12, 4}, {9, 6}, {6, 13}, {3, 30}}},
    // 15 m: 120719, 118368; 12 m: 91086, 89805; 9 m: 60535, 59864; 6 m:
    // 30045, 29825; 3 m: 14.5, -37.4.
    {"air 30 m 60 min, g 0.3", false, 30, 60.0f, 0.3, {{15, 9}, {12, 15}, {9, 30}, {6, 66}, {3, 190}}},
};

constexpr int grid_tenths = 3 * units::tenths_per_metre;

units::depth stopfor(double ceiling)
{
    return units::depth::tenthmm(static_cast<std::int32_t>(std::ceil(ceiling / grid_tenths)) * grid_tenths);
}

// Every stop of the ascent from where the model is, on `g` at `gf`.
std::vector<stop> ascend(zhl16c& model, const mix& g, double gf)
{
    std::vector<stop> stops;
    while (model.ceiling(gf) > 0.0 && stops.size() < 20) {
        const units::depth at = stopfor(model.ceiling(gf));
        int called = 0;
        EXPECT_EQ(model.hold(&g, at, at.tenthmm() - grid_tenths, gf, 1, [&] { ++called; }), 1);
        EXPECT_EQ(called, model.heldminutes());
        stops.push_back({at.tenthmm() / units::tenths_per_metre, model.heldminutes()});
    }
    return stops;
}

class Zhl16cAscent : public testing::TestWithParam<ascentcase> {};

TEST_P(Zhl16cAscent, HoldsTheHandWorkedStops)
{
    const ascentcase& c = GetParam();
    const mix g = c.trimix ? trimix() : air();
    on_both_widths([&] {
        zhl16c model = roundmodel();
        model.load(metres(c.depth), c.minutes, &g);
        EXPECT_EQ(ascend(model, g, c.gf), c.stops);
    });
}

// Each stop the same as its minutes loaded one by one and the ceiling asked
// after each, to the bit, and the ceiling it leaves the one ceiling() gives
// then; on a model that held another dive before, and on each width.
TEST_P(Zhl16cAscent, HoldsAsItsMinutesLoadedOneByOne)
{
    const ascentcase& c = GetParam();
    const mix g = c.trimix ? trimix() : air();
    on_both_widths([&] {
        zhl16c model = roundmodel();
        const mix other = c.trimix ? air() : trimix();
        model.load(metres(45), 40.0f, &other);
        ascend(model, other, 0.5);
        model.reset();
        model.load(metres(c.depth), c.minutes, &g);
        zhl16c literal = model;
        while (literal.ceiling(c.gf) > 0.0) {
            const units::depth at = stopfor(literal.ceiling(c.gf));
            const double until = at.tenthmm() - grid_tenths;
            int minutes = 0;
            do {
                literal.load(at, 1.0f, &g);
                ++minutes;
            } while (literal.ceiling(c.gf) > until);
            ASSERT_EQ(model.hold(&g, at, until, c.gf, 1, [] {}), 1);
            ASSERT_EQ(model.heldminutes(), minutes);
            expect_same_tensions(model, literal);
            EXPECT_EQ(model.leftceiling(), literal.ceiling(c.gf));
        }
    });
}

// A stop judged on arrival at the next holds, minute for minute, what its
// minutes loaded one by one give when a copy of the model travels there
// after each (3 m at 10 m/min, 0.3 min) and asks the ceiling on arrival; it
// never holds longer than the stop judged where it is.
TEST_P(Zhl16cAscent, HoldsUntilTheAscentToTheNextCanBegin)
{
    const ascentcase& c = GetParam();
    const mix g = c.trimix ? trimix() : air();
    constexpr double travel = 0.3;
    on_both_widths([&] {
        zhl16c model = roundmodel();
        model.load(metres(c.depth), c.minutes, &g);
        zhl16c literal = model;
        while (literal.ceiling(c.gf) > 0.0) {
            const units::depth at = stopfor(literal.ceiling(c.gf));
            const units::depth to = units::depth::tenthmm(at.tenthmm() - grid_tenths);
            const double until = static_cast<double>(to.tenthmm());
            zhl16c there = model;
            ASSERT_EQ(there.hold(&g, at, until, c.gf, 1, [] {}), 1);
            int minutes = 0;
            for (;;) {
                literal.load(at, 1.0f, &g);
                ++minutes;
                zhl16c arrived = literal;
                arrived.travel(at, to, travel, &g);
                if (!(arrived.ceiling(c.gf) > until + 1e-6))
                    break;
            }
            ASSERT_EQ(model.holdbefore(&g, at, to, travel, until, c.gf, 1, [] {}), 1);
            ASSERT_EQ(model.heldminutes(), minutes);
            EXPECT_LE(model.heldminutes(), there.heldminutes());
            expect_same_tensions(model, literal);
            literal.travel(at, to, travel, &g);
            model.travel(at, to, travel, &g);
        }
    });
}

// The ceilings and stops of the ascent on either width of lanes, to the bit.
TEST_P(Zhl16cAscent, TheSameOnEitherWidth)
{
    const ascentcase& c = GetParam();
    const mix g = c.trimix ? trimix() : air();
    std::vector<zhl16c> after;
    std::vector<double> ceilings;
    on_both_widths([&] {
        zhl16c model = roundmodel();
        model.load(metres(c.depth), c.minutes, &g);
        ceilings.push_back(model.ceiling(c.gf));
        ascend(model, g, c.gf);
        ceilings.push_back(model.leftceiling());
        after.push_back(model);
    });
    if (after.size() < 2)
        GTEST_SKIP() << "this machine runs one width only";
    EXPECT_EQ(ceilings[0], ceilings[2]);
    EXPECT_EQ(ceilings[1], ceilings[3]);
    expect_same_tensions(after[0], after[1]);
}

INSTANTIATE_TEST_SUITE_P(HandWorked, Zhl16cAscent, testing::ValuesIn(worked_ascents));

TEST(Zhl16c, HoldsAtLeastTheMinutesAskedFor)
{
    // A ceiling already clear holds `atleast` minutes, and one at the least.
    const mix g = air();
    const double anywhere = std::numeric_limits<double>::infinity();
    on_both_widths([&] {
        for (const int atleast : {-3, 0, 1, 5}) {
            zhl16c model = roundmodel();
            zhl16c loaded = model;
            int called = 0;
            EXPECT_EQ(model.hold(&g, metres(6), anywhere, 1.0, atleast, [&] { ++called; }), 1);
            const int want = atleast < 1 ? 1 : atleast;
            EXPECT_EQ(model.heldminutes(), want) << atleast;
            EXPECT_EQ(called, want);
            for (int m = 0; m < want; ++m)
                loaded.load(metres(6), 1.0f, &g);
            expect_same_tensions(model, loaded);
            EXPECT_EQ(model.leftceiling(), loaded.ceiling(1.0));
        }
    });
}

TEST(Zhl16c, GivesUpAStopThatOutlastsTheLimit)
{
    // No ceiling is ever deeper than -20 m, below a vacuum (-10 m), and no
    // stop that is to clear no number ever clears: each is tested before
    // each minute, so it is given up after the limit's minutes and one.
    const mix g = air();
    on_both_widths([&] {
        for (const double never : {-200000.0, std::numeric_limits<double>::quiet_NaN()}) {
            zhl16c model = roundmodel();
            model.load(metres(40), 30.0f, &g);
            int called = 0;
            EXPECT_EQ(model.hold(&g, metres(3), never, 1.0, 1, [&] { ++called; }), 0);
            EXPECT_EQ(model.heldminutes(), stoplimit_minutes + 1);
            EXPECT_EQ(called, stoplimit_minutes + 1);
            EXPECT_EQ(model.leftceiling(), model.ceiling(1.0));
        }
        // So is a stop asked to hold more minutes than the limit.
        zhl16c model = roundmodel();
        EXPECT_EQ(model.hold(&g, metres(3), 0.0, 1.0, 5000, [] {}), 0);
        EXPECT_EQ(model.heldminutes(), stoplimit_minutes + 1);
    });
}

TEST(Zhl16c, TimesThatLoadNothing)
{
    const mix g = trimix();
    zhl16c model = roundmodel();
    model.load(metres(30), 12.0f, &g);
    const zhl16c before = model;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const float minutes : {0.0f, -0.0f, -1.0f, -std::numeric_limits<float>::infinity(), nan}) {
        model.load(metres(45), minutes, &g);
        expect_same_tensions(model, before);
    }
    for (const double minutes : {0.0, -1.0, static_cast<double>(nan)}) {
        model.travel(metres(30), metres(0), minutes, &g);
        expect_same_tensions(model, before);
    }
}

TEST(Zhl16c, EndlessTimesSaturate)
{
    // At 30 m: 3.9373 x 0.44 = 1.732412 N2 and 3.9373 x 0.35 = 1.378055 He.
    const mix g = trimix();
    const float endless = std::numeric_limits<float>::infinity();
    zhl16c loaded = roundmodel();
    loaded.load(metres(30), endless, &g);
    zhl16c travelled = roundmodel();
    travelled.travel(metres(0), metres(30), static_cast<double>(endless), &g);
    for (const zhl16c* model : {&loaded, &travelled})
        for (int i = 0; i < zhl16c::compartments; ++i) {
            EXPECT_NEAR(model->n2[i], 1.732412, 1e-6) << i;
            EXPECT_NEAR(model->he[i], 1.378055, 1e-6) << i;
        }
}

TEST(Zhl16c, GraphReadsAboveItsBaseline)
{
    // Saturated at the surface: 0.740467 + 0 - 0.8 = -0.059533; helium
    // counts as much. The M-values are in the published table's test.
    zhl16c model = roundmodel();
    EXPECT_NEAR(model.read(0), -0.059533, 1e-6);
    model.he[3] = 0.25f;
    EXPECT_NEAR(model.read(3), 0.190467, 1e-6);
    EXPECT_EQ(model.read(16), 0.0f);
    EXPECT_EQ(model.read(-1), 0.0f);
    EXPECT_EQ(model.getmval(16), 0.0f);
    EXPECT_EQ(model.getmval(-1), 0.0f);
}

}  // namespace

// The summary's numbers without printf, held against printf itself: the
// rate as "%2.1f", a gas volume as "%3.0f", the dose as "%.0f" of a float's
// value times 100, a run time as "%ld" and a gas name as "%17s", for the
// values where rounding and notation go wrong first (halves and their
// neighbours, integers, powers of two and ten up to the largest float,
// small values densely, every exponent), cut as snprintf cuts; and the
// summary lines of a finished plan, byte for byte as printf makes them.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cstdarg>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "engine/divesession.h"
#include "tabletext/tablelines.h"
#include "engine/settings.h"
#include "tabletext/linetext.h"
#include "tabletext/tablelines.h"
#include "tests/sessionprobe.h"

namespace {

// Each float with the floats on either side of it.
void withneighbours(std::vector<double>& values, float f)
{
    const float inf = std::numeric_limits<float>::infinity();
    values.insert(values.end(), {static_cast<double>(f), static_cast<double>(std::nextafter(f, 0.0f)),
                                 static_cast<double>(std::nextafter(f, inf))});
}

std::vector<double> rates()
{
    std::vector<double> values;
    for (int i = 0; i < sacrate_entries; ++i)
        values.push_back(static_cast<double>(sacrate_for(i)));
    return values;
}

// Halves tie in whole numbers, n + 0.25 and n + 0.75 in tenths: every half
// up to 2^15 and every quarter up to 2^12, then a sparser run of both up to
// 2^23, beyond which a float has no fraction left.
std::vector<double> ties()
{
    std::vector<double> values;
    for (int n = 0; n < (1 << 23); n += n < (1 << 15) ? 1 : 1021)
        for (int q = 1; q <= 3; ++q)
            if (q == 2 || n < (1 << 12) || n >= (1 << 15))
                withneighbours(values, static_cast<float>(n) + static_cast<float>(q) * 0.25f);
    return values;
}

// Every integer up to 2^12, then ever larger ones up to the largest float,
// with the float integers near 2^24, where consecutive floats become two apart.
std::vector<double> integers()
{
    std::vector<double> values;
    for (int n = 0; n <= 4096; ++n)
        withneighbours(values, static_cast<float>(n));
    for (double n = 4097.0; n < static_cast<double>(FLT_MAX); n = std::floor(n * 1.01) + 1.0)
        withneighbours(values, static_cast<float>(n));
    for (int n = (1 << 24) - 64; n <= (1 << 24) + 64; ++n)
        withneighbours(values, static_cast<float>(n));
    return values;
}

std::vector<double> powers()
{
    std::vector<double> values;
    for (int e = -149; e <= 127; ++e)
        withneighbours(values, std::ldexp(1.0f, e));
    for (int e = -45; e <= 38; ++e)
        withneighbours(values, static_cast<float>(std::pow(10.0, e)));
    withneighbours(values, FLT_MAX);
    withneighbours(values, FLT_MIN);
    return values;
}

// Sixteenths up to 1024, and runs of consecutive floats across the places
// where a rounded number gains a digit.
std::vector<double> smallfloats()
{
    std::vector<double> values;
    for (int k = 0; k <= 1024 * 16; ++k)
        values.push_back(static_cast<double>(static_cast<float>(k) / 16.0f));
    for (const float start : {0.04f, 0.45f, 0.95f, 9.45f, 9.95f, 99.45f, 99.95f, 999.45f, 999.95f}) {
        float f = start;
        for (int i = 0; i < 2048; ++i, f = std::nextafter(f, 2.0f * start))
            values.push_back(static_cast<double>(f));
    }
    return values;
}

// Random floats of every exponent, subnormals included.
std::vector<double> everyexponent()
{
    std::mt19937 random(20261226u);
    std::vector<double> values;
    for (std::uint32_t field = 0; field <= 254; ++field)
        for (int i = 0; i < 64; ++i) {
            const std::uint32_t bits = (field << 23) | (random() & 0x7fffffu);
            float f;
            std::memcpy(&f, &bits, sizeof f);
            values.push_back(static_cast<double>(f));
        }
    return values;
}

// Doubles that no float gives but a dose times 100 or the writer's other
// users may: zeros, infinities, NaNs, the ends of the double range and the
// limits of 64-bit integers.
std::vector<double> specials()
{
    const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<double> values = {0.0, inf, nan, std::copysign(nan, -1.0), DBL_MAX, DBL_MIN, DBL_TRUE_MIN,
                                  static_cast<double>(FLT_MAX) * 100.0, 0.05, 0.15, 0.25, 0.35, 0.45};
    for (const int e : {52, 53, 54, 63, 64, 65, 127, 128, 129, 1023}) {
        const double p = std::ldexp(1.0, e);
        values.insert(values.end(), {p, std::nextafter(p, 0.0), std::nextafter(p, inf)});
    }
    for (const int e : {-1, -2, -55, -56, -57, -58, -59, -60, -1022, -1074}) {
        const double p = std::ldexp(1.0, e);
        values.insert(values.end(), {p, std::nextafter(p, 0.0), std::nextafter(p, inf), 3.0 * p});
    }
    return values;
}

struct family {
    const char* name;
    std::vector<double> (*values)();
};
void PrintTo(const family& f, std::ostream* out) { *out << f.name; }

// The summary's three formats, each on the values as the summary passes them
// (the dose times 100), and negative values besides.
struct format {
    const char* pattern;
    int width, decimals;
    double scale;
};
constexpr format formats[] = {{"%2.1f", 2, 1, 1.0}, {"%3.0f", 3, 0, 1.0}, {"%.0f", 0, 0, 100.0},
                              {"%5.1f", 5, 1, -1.0}, {"%.0f", 0, 0, -1.0}};

class LineText : public ::testing::TestWithParam<family> {};

TEST_P(LineText, NumbersAsPrintfWritesThem)
{
    const std::vector<double> values = GetParam().values();
    ASSERT_FALSE(values.empty());
    for (const format& f : formats)
        for (const double v : values) {
            const double value = v * f.scale;
            char expected[400], written[400];
            std::snprintf(expected, sizeof expected, f.pattern, value);
            linetext(written, sizeof written).fixed(value, f.decimals, f.width);
            if (std::strcmp(expected, written) != 0) {
                ADD_FAILURE() << f.pattern << " of " << std::hexfloat << value << ": printf writes \"" << expected
                              << "\", linetext \"" << written << "\"";
                return;
            }
        }
}

INSTANTIATE_TEST_SUITE_P(Summary, LineText,
                         ::testing::Values(family{"Rates", rates}, family{"Ties", ties}, family{"Integers", integers},
                                           family{"Powers", powers}, family{"SmallFloats", smallfloats},
                                           family{"EveryExponent", everyexponent}, family{"Specials", specials}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LineText, LongsAsPrintfWritesThem)
{
    std::vector<long> values = {0, LONG_MAX, LONG_MIN, LONG_MIN + 1};
    for (long p = 1; p <= LONG_MAX / 10; p *= 10)
        values.insert(values.end(), {p, p - 1, p + 1, -p, 1 - p, -p - 1});
    for (const long v : values) {
        char expected[32], written[32];
        std::snprintf(expected, sizeof expected, "%ld", v);
        linetext(written, sizeof written).number(v);
        ASSERT_STREQ(written, expected) << v;
    }
}

TEST(LineText, NamesRightAlignedAsPrintfWritesThem)
{
    const std::string name = "TMX 17%O2/17%He and more";
    for (std::size_t length = 0; length <= name.size(); ++length)
        for (int width = 0; width <= 20; ++width) {
            const std::string word = name.substr(0, length);
            char expected[64], written[64];
            std::snprintf(expected, sizeof expected, "%*s", width, word.c_str());
            linetext(written, sizeof written).padded(word.c_str(), width);
            ASSERT_STREQ(written, expected) << "\"" << word << "\" in " << width;
        }
}

// Every buffer size from 1 on: the same bytes as snprintf in the same
// buffer, and none written past its end.
TEST(LineText, CutAsSnprintfCuts)
{
    for (const double value : {0.0, 7.5, 12345678.0, static_cast<double>(FLT_MAX), -HUGE_VAL})
        for (std::size_t size = 1; size <= 64; ++size) {
            char expected[80], written[80];
            std::memset(expected, '#', sizeof expected);
            std::memset(written, '#', sizeof written);
            std::snprintf(expected, size, "%17s - %3.0fcuft (%ld)", "Nitrox 32", value, -1234567L);
            linetext(written, size).padded("Nitrox 32", 17).word(" - ").fixed(value, 0, 3).word("cuft (").number(-1234567L).word(")");
            ASSERT_EQ(std::string(written, sizeof written), std::string(expected, sizeof expected))
                << value << " in " << size << " bytes";
        }
}

// The summary's lines as the store had them from snprintf: the text in a
// 64-byte buffer, then cut to the 31 characters a plan line holds.
std::string printedline(const char* pattern, ...) __attribute__((format(printf, 1, 2)));
std::string printedline(const char* pattern, ...)
{
    char text[64];
    va_list args;
    va_start(args, pattern);
    std::vsnprintf(text, sizeof text, pattern, args);
    va_end(args);
    return std::string(text).substr(0, plan_width - 1);
}

struct gascase {
    const char* name;
    float cuft[9];
    float dose[9];
};
void PrintTo(const gascase& c, std::ostream* out) { *out << c.name; }

class SummaryLines : public ::testing::TestWithParam<gascase> {};

TEST_P(SummaryLines, AsPrintfWroteThemForEveryRate)
{
    const gascase& c = GetParam();
    for (int rate = 0; rate < sacrate_entries; ++rate) {
        divesession dive(startchoice{sacrate_for(rate), 16, 1.0f, 1.6f});
        mix* gases = sessionprobe::gases(dive);
        for (int i = 0; i < 9; ++i) {
            gases[i].cuft = c.cuft[i];
            gases[i].cnsdose = c.dose[i];
        }
        ASSERT_TRUE(dive.summary());
        std::vector<std::string> expected = {"", printedline("         Sac Rate = %2.1f", static_cast<double>(sacrate_for(rate)))};
        for (int i = 0; i < 9; ++i)
            if (c.cuft[i] > 0.0f)
                expected.push_back(printedline("%17s - %3.0fcuft", gases[i].mixname, static_cast<double>(c.cuft[i])));
        expected.push_back(printedline("  CNS Oxygen Dose = %.0f%%", static_cast<double>(dive.cnsdose()) * 100.0));
        ASSERT_EQ(dive.tablelines(), 2 + static_cast<int>(expected.size())) << "rate " << rate;
        for (std::size_t i = 0; i < expected.size(); ++i)
            ASSERT_EQ(tableline(dive.plan(), 2 + static_cast<int>(i)).text, expected[i]) << "rate " << rate << ", line " << i;
    }
}

constexpr float inf = std::numeric_limits<float>::infinity();
constexpr float nan = std::numeric_limits<float>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Summary, SummaryLines,
    ::testing::Values(gascase{"NoGasUsed", {}, {}},
                      gascase{"HalvesRoundToEven",
                              {0.5f, 1.5f, 2.5f, 3.5f, 100.5f, 101.5f, 8388607.5f, 0.49999997f, 0.50000006f},
                              {0.125f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f}},
                      gascase{"DoseHalfUpToEven", {1.0f}, {0.375f}},
                      gascase{"LargeVolumesCutToTheLine",
                              {FLT_MAX, 1e10f, 16777217.0f, 999.5f, 1000.5f, 99999.5f, 3.4e38f, 1e20f, 4294967296.0f},
                              {FLT_MAX, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f}},
                      gascase{"InfiniteOrNaN",
                              {inf, nan, 1.0f, -2.0f, FLT_TRUE_MIN, 0.0f, 7.0f, 0.0f, 0.0f},
                              {inf, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f}},
                      gascase{"DoseOfNaN", {1.0f}, {nan}},
                      gascase{"SmallDoses", {1.0f, 2.0f, 3.0f}, {0.004999f, 0.0f, 0.0f}}),
    [](const auto& info) { return std::string(info.param.name); });

struct surfacecase {
    const char* name;
    int ascent;                // ft/min
    std::int16_t depth, time;  // one segment on air
    long minutes;              // worked out by hand: the segment, then the ascent rounded up
};
void PrintTo(const surfacecase& c, std::ostream* out) { *out << c.name; }

class SurfaceLine : public ::testing::TestWithParam<surfacecase> {};

TEST_P(SurfaceLine, RunTimeAsPrintfWroteIt)
{
    const surfacecase& c = GetParam();
    startchoice choice{1.0f, 16, 1.0f, 1.6f};
    choice.rules.ascent = c.ascent;
    divesession dive(choice);
    ASSERT_TRUE(dive.segment(0, c.depth, c.time, [](const planevent&) {}));
    ASSERT_TRUE(dive.summary());
    EXPECT_EQ(tableline(dive.plan(), 3).text, printedline("Surface at %ld min", c.minutes));
}

INSTANTIATE_TEST_SUITE_P(Summary, SurfaceLine,
                         ::testing::Values(surfacecase{"OneMinuteUp", 60, 30, 5, 6},
                                           surfacecase{"ThirdOfAMinuteRoundsUp", 30, 100, 10, 14},
                                           surfacecase{"AtTheSurfaceAlready", 30, 0, 120, 120},
                                           surfacecase{"LongAtTheSurface", 10, 0, 32767, 32767}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

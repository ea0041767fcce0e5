// One breathing gas: the constant tables, gas volume and CNS oxygen dose, and
// its name.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>

#include "gas/mixzhl.h"

namespace {

// The published CNS rates, transcribed independently of the unit under test.
const float cnsrate[62] = {
    0.0014f, 0.0014f, 0.0015f, 0.0016f, 0.0017f, 0.0018f, 0.0018f, 0.0019f, 0.002f,  0.0021f,
    0.0022f, 0.0023f, 0.0024f, 0.0025f, 0.0026f, 0.0028f, 0.0029f, 0.003f,  0.0031f, 0.0032f,
    0.0033f, 0.0035f, 0.0036f, 0.0038f, 0.004f,  0.0042f, 0.0043f, 0.0043f, 0.0044f, 0.0046f,
    0.0047f, 0.0048f, 0.0051f, 0.0052f, 0.0054f, 0.0056f, 0.0057f, 0.006f,  0.0062f, 0.0063f,
    0.0065f, 0.0068f, 0.0071f, 0.0074f, 0.0078f, 0.0083f, 0.0093f, 0.0104f, 0.0119f, 0.0147f,
    0.0222f, 0.05f,   0.058f,  0.07f,   0.085f,  0.1f,    0.125f,  0.2f,    0.26f,   0.3125f,
    0.5f,    1.0f};

// Takes nitrogen first, then helium, then oxygen, the order setup expects. The fractions need not
// add up to 1: one test below passes 0.001 nitrogen with 1.0 oxygen. The default sac of 0.5 is
// exact in binary, so volumes at whole atmospheres can be compared with EXPECT_EQ.
mix gas(float n2, float he, float o2, float sac = 0.5f, const char* name = "Test")
{
    mix m;
    m.setup(n2, he, o2, sac, name);
    return m;
}

TEST(Mix, SetupFillsFractionsRateTableAndZeroTotals)
{
    const mix m = gas(0.66f, 0.17f, 0.17f, 0.7f, "TMX 17%O2/17%He");
    EXPECT_EQ(m.n2, 0.66f);
    EXPECT_EQ(m.he, 0.17f);
    EXPECT_EQ(m.o2, 0.17f);
    EXPECT_EQ(m.sac, 0.7f);
    EXPECT_EQ(m.cuft, 0.0f);
    EXPECT_EQ(m.cnsdose, 0.0f);
    EXPECT_STREQ(m.mixname, "TMX 17%O2/17%He");
    for (int k = 0; k < 62; ++k)
        EXPECT_EQ(m.cnstable[k], cnsrate[k]) << "band " << k;
}

// One row: the gas's oxygen fraction, the depth in feet, and the CNS dose that a single minute
// there must add to a total of zero.
struct band {
    const char* what;
    float o2;
    int depth;
    float doseperminute;
};

// PO2 = (1 + depth / 33) x o2; band k starts at 0.60 + 0.02 k atm.
const band bands[] = {
    {"air at the surface", 0.21f, 0, 0.0f},
    {"air at 61 ft, PO2 0.598", 0.21f, 61, 0.0f},
    {"air at 62 ft, PO2 0.605", 0.21f, 62, 0.0014f},
    {"air at 63 ft", 0.21f, 63, 0.0014f},
    {"air at 64 ft, PO2 0.614", 0.21f, 64, 0.0014f},
    {"0.32 at 66 ft, PO2 just under 0.96", 0.32f, 66, 0.003f},
    {"0.6 at the surface, stored just above 0.6", 0.6f, 0, 0.0014f},
    {"oxygen at 20 ft, band 50", 1.0f, 20, 0.0222f},
    {"oxygen at 26 ft, band 59", 1.0f, 26, 0.3125f},
    {"oxygen at 27 ft, band 60", 1.0f, 27, 0.5f},
    {"0.7 at 53 ft, band 61, the table's last", 0.7f, 53, 1.0f},
    {"oxygen at 28 ft, band 62, beyond the table", 1.0f, 28, 2.0f},
    {"oxygen at 300 ft", 1.0f, 300, 2.0f},
};

TEST(Mix, OneMinuteAddsTheDoseOfItsOxygenBand)
{
    for (const band& b : bands) {
        SCOPED_TRACE(b.what);
        // A new gas for every row, so cnsdose after one minute is that row's rate alone. Air at 62
        // ft: (1 + 62 / 33) x 0.21 = 0.6045, and (0.6045 - 0.6) x 50 = 0.23 falls in band 0, hence
        // 0.0014.
        mix m = gas(1.0f - b.o2, 0.0f, b.o2);
        m.use(b.depth, 1.0f);
        EXPECT_EQ(m.cnsdose, b.doseperminute);
    }
}

TEST(Mix, DoseGrowsWithTimeAndAcrossUses)
{
    // 10 min at 20 ft are in band 50, 10 x 0.0222 = 0.222. At 30 ft the PO2 of 1.909 lies beyond
    // the table, where the rate is 2 a minute, so 2 min add 4.
    mix m = gas(0.001f, 0.0f, 1.0f);
    m.use(20, 10.0f);
    EXPECT_FLOAT_EQ(m.cnsdose, 0.222f);
    m.use(30, 2.0f);
    EXPECT_FLOAT_EQ(m.cnsdose, 4.222f);
}

TEST(Mix, VolumeIsTheRateAtAmbientPressureOf33FeetPerAtmosphere)
{
    struct exposure {
        int depth;
        float time;
        float total;
    };
    // sac 0.5: 1 min at the surface, 2 min at 2 atm, 10 min at 3 atm, 4 min at 5 atm.
    const exposure exposures[] = {{0, 1.0f, 0.5f}, {33, 2.0f, 2.5f}, {66, 10.0f, 17.5f}, {132, 4.0f, 27.5f}};
    // One gas serves all rows, so each total includes the rows before it and their order matters:
    // 0.5, then + 2 x 2 x 0.5 = 2.5, then + 3 x 10 x 0.5 = 17.5, then + 5 x 4 x 0.5 = 27.5.
    mix m = gas(0.79f, 0.0f, 0.21f, 0.5f);
    for (const exposure& e : exposures) {
        SCOPED_TRACE(testing::Message() << e.depth << " ft for " << e.time << " min");
        EXPECT_EQ(m.use(e.depth, e.time), e.total);
        EXPECT_EQ(m.totalcuft(), e.total);
    }
}

TEST(Mix, ResetStartsBothTotalsAgainAndKeepsTheGas)
{
    mix m = gas(0.64f, 0.0f, 0.36f, 0.75f, "Nitrox 36");
    m.use(100, 20.0f);
    // Without a dose to clear, the check for zero after the reset would prove nothing. Here the
    // PO2 is 4.03 x 0.36 = 1.451, band 42, so 20 min give about 0.142.
    ASSERT_GT(m.cnsdose, 0.0f);
    m.resetcuft();
    EXPECT_EQ(m.totalcuft(), 0.0f);
    EXPECT_EQ(m.cnsdose, 0.0f);

    const mix fresh = gas(0.64f, 0.0f, 0.36f, 0.75f, "Nitrox 36");
    EXPECT_EQ(m.n2, fresh.n2);
    EXPECT_EQ(m.he, fresh.he);
    EXPECT_EQ(m.o2, fresh.o2);
    EXPECT_EQ(m.sac, fresh.sac);
    EXPECT_STREQ(m.mixname, fresh.mixname);
    EXPECT_EQ(std::memcmp(m.cnstable, fresh.cnstable, sizeof m.cnstable), 0);
    // 2 atm x 1 min x 0.75 = 1.5 exactly, which holds only if the volume restarted from zero and
    // the rate was kept.
    EXPECT_EQ(m.use(33, 1.0f), 1.5f);
}

// A stop charges its gas with one minute worked out once, added minute after
// minute; the totals must be those of calling use for each minute, to the
// bit, from any totals already there, at every depth and oxygen band.
TEST(Mix, OneMinuteChargedAgainAndAgainIsUseMinuteByMinute)
{
    const float oxygen[] = {0.21f, 0.32f, 0.5f, 0.6f, 1.0f};
    for (const float o2 : oxygen) {
        for (int depth = 0; depth <= 330; depth += 3) {
            SCOPED_TRACE(testing::Message() << "oxygen " << o2 << " at " << depth << " ft");
            mix byuse = gas(1.0f - o2, 0.0f, o2, 0.7f);
            // Uneven starting totals make the later additions round, so a difference in the order
            // or precision of the sums can show up in the bits.
            byuse.use(137, 7.3f);
            mix bycharge = byuse;
            const mix::minute charge = bycharge.oneminute(depth);
            for (int minute = 0; minute < 60; ++minute) {
                byuse.use(depth, 1.0f);
                // The total is rounded to a float at every minute, as in use. Adding 60 times the
                // volume at once would round only once and could end on other bits.
                bycharge.cuft = mix::add(bycharge.cuft, charge.volume);
                if (charge.dosed)
                    bycharge.cnsdose = mix::add(bycharge.cnsdose, charge.dose);
                ASSERT_EQ(std::bit_cast<std::uint32_t>(bycharge.cuft), std::bit_cast<std::uint32_t>(byuse.cuft));
                ASSERT_EQ(std::bit_cast<std::uint32_t>(bycharge.cnsdose), std::bit_cast<std::uint32_t>(byuse.cnsdose));
            }
        }
    }
}

// Below the first oxygen band there is no dose at all, not a dose of 0.
TEST(Mix, OneMinuteBelowTheFirstBandIsNotDosed)
{
    const mix airgas = gas(0.79f, 0.0f, 0.21f);
    EXPECT_FALSE(airgas.oneminute(61).dosed);
    EXPECT_TRUE(airgas.oneminute(62).dosed);
    // The dose is the table's float widened to double, so the expected value must be widened the
    // same way; the double literal 0.0014 is a different number.
    EXPECT_EQ(airgas.oneminute(62).dose, static_cast<double>(0.0014f));
    EXPECT_EQ(airgas.oneminute(33).volume, 1.0);
}

TEST(Mix, NameIsCutToSixteenCharacters)
{
    struct naming {
        const char* given;
        const char* kept;
    };
    // The third name has exactly 16 characters and stays whole. The fourth is cut after its 16th,
    // which is the space before "extra", so the kept name ends in a blank.
    const naming names[] = {{"Air", "Air"},
                            {"TMX 17%O2/17%He", "TMX 17%O2/17%He"},
                            {"TMX 10%O2/70%He!", "TMX 10%O2/70%He!"},
                            {"TMX 10%O2/70%He extra", "TMX 10%O2/70%He "}};
    for (const naming& n : names) {
        SCOPED_TRACE(n.given);
        const mix m = gas(0.79f, 0.0f, 0.21f, 0.5f, n.given);
        EXPECT_STREQ(m.mixname, n.kept);
    }
}

}  // namespace

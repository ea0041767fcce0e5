// Gas setup from the main menu: the gas list and its keys, mixes optimised
// for a target depth, mixes typed as percentages, the names they get, the
// values refused, and the edited gas as the model and the summary see it.
#include <gtest/gtest.h>

#include <string>

#include "models/coefficients16.h"
#include "models/tiss16.h"
#include "tests/coefficients.h"
#include "tests/plansession.h"

namespace {

// A gas of `nitrogen` and `helium` percent has fractions that the
// 16-compartment model weighs to the published coefficients weighted by
// those shares of its inert part; one with no inert part, the nitrogen ones.
void expectcoefficients(const mix& gas, double nitrogen, double helium)
{
    // Weighs the gas in a fresh object, so the check rests on the fractions alone and not on
    // coefficients a dive may already hold.
    coefficients16::weighted weighed;
    weighed.weigh(gas.n2, gas.he);
    // Oxygen is left out of the share: 40 % nitrogen beside 50 % helium gives 40 / 90 = 0.444.
    // Without the guard, pure oxygen would divide 0 by 0 and every comparison below would be
    // against NaN.
    const double share = nitrogen + helium > 0.0 ? nitrogen / (nitrogen + helium) : 1.0;
    for (int i = 0; i < 16; ++i) {
        const double a = published::nitrogen_a[i] * share + published::helium_a[i] * (1.0 - share);
        const double b = published::nitrogen_b[i] * share + published::helium_b[i] * (1.0 - share);
        // Percentages given to two decimals move a weighted coefficient by
        // less than 1e-5.
        EXPECT_NEAR(weighed.a[i], a, 2e-5) << gas.mixname << ", compartment " << i + 1;
        EXPECT_NEAR(weighed.b[i], b, 2e-5) << gas.mixname << ", compartment " << i + 1;
    }
}

TEST(GasSetup, ListShowsEveryGasAndTheExit)
{
    session16 b;
    // In these tests run gives 2 for a session left at a menu or prompt, and -1 for one ended with
    // q.
    EXPECT_EQ(b.run("g"), 2);
    // The nine gases fill rows 4 to 12, so slot 0 is on row 4 and slot 2 on row 6; later tests
    // count on these places.
    const char* rows[] = {"Gas Setup",    "----------",   "",
                          "a. Air",       "b. Nitrox 27", "c. Nitrox 32",
                          "d. Nitrox 36", "e. Nitrox 40", "f. Nitrox 50",
                          "g. Nitrox 60", "h. TMX 17%O2/17%He", "i. 100% O2",
                          "",             "x. Exit"};
    // Rows past the fourteenth must be blank across all 21 columns, so anything left over from the
    // main menu fails here.
    for (int row = 1; row <= cellscreen::height; ++row) {
        const std::string expected = row <= 14 ? padded(rows[row - 1], 21) : std::string(21, ' ');
        EXPECT_EQ(menurow(row), expected) << "menu window row " << row;
        for (int col = 1; col <= 21; ++col) {
            ASSERT_EQ(console::screen().at(col, row).fg, 15) << "column " << col << ", row " << row;
            ASSERT_EQ(console::screen().at(col, row).bg, 0) << "column " << col << ", row " << row;
        }
    }
}

TEST(GasSetup, OnlyLowerCaseGasLettersAndXAreTaken)
{
    // Lower-case x and a to i are missing because they act on the list; the capitals, the letters
    // from j on, Enter, space and a digit must do nothing.
    const std::string ignored = "XABIjklmnopqrstuvwyz\r 1";
    session16 listed;
    listed.run("g");
    const std::string list = windowtext(1, 21);
    session16 b;
    EXPECT_EQ(b.run("g" + ignored), 2);
    EXPECT_EQ(windowtext(1, 21), list) << "still the list, no gas chosen";

    session16 edited;
    // After the ignored keys, b picks the second gas, n declines optimising, 36 and 0 are the
    // percentages, x leaves the list and q quits. Had an ignored key opened a prompt, the later
    // keys would have landed in the wrong place.
    EXPECT_EQ(edited.run("g" + ignored + "bn36\r0\rxq"), -1);
    EXPECT_STREQ(edited.m()[1].mixname, "Nitrox 36");
    EXPECT_EQ(edited.m()[1].o2, 0.36f);
}

TEST(GasSetup, XReturnsToTheMainMenu)
{
    session16 b;
    EXPECT_EQ(b.run("gx"), 2);
    EXPECT_EQ(menurow(1), padded("Main Menu", 21));
    session16 quit;
    EXPECT_EQ(quit.run("Gxq"), -1);
}

// One key pressed at the optimise question and the prompt that must then be waiting.
struct answercase {
    const char* name;
    const char* key;
    const char* prompt;
};

class OptimizeAnswer : public ::testing::TestWithParam<answercase> {};

TEST_P(OptimizeAnswer, OnlyYesOptimises)
{
    session16 b;
    // The keys stop right after the answer, so the question is still on row 17 and the first value
    // prompt is waiting.
    b.run(std::string("ga") + GetParam().key);
    EXPECT_EQ(menurow(17), padded("Optimize (y/n)?", 21));
    EXPECT_EQ(waitingprompt(), GetParam().prompt);
}

// Any answer other than y or Y counts as no. That includes x, which leaves the gas list but does
// not cancel an edit already begun.
INSTANTIATE_TEST_SUITE_P(GasSetup, OptimizeAnswer,
                         ::testing::Values(answercase{"LowerY", "y", "Depth="}, answercase{"UpperY", "Y", "Depth="},
                                           answercase{"LowerN", "n", "%O2="}, answercase{"UpperN", "N", "%O2="},
                                           answercase{"Enter", "\r", "%O2="}, answercase{"Digit", "1", "%O2="},
                                           answercase{"Exit", "x", "%O2="}),
                         [](const auto& info) { return std::string(info.param.name); });

// Nitrogen has no field of its own: the test takes it as 100 less oxygen and helium, so each case
// also checks that the three fractions add up.
struct mixcase {
    const char* name;
    const char* keys;  // answer to the optimise question and the typed values
    double o2, he;     // percentages as stored, to two decimals
    const char* mixname;
};

class NewMix : public ::testing::TestWithParam<mixcase> {};

TEST_P(NewMix, FractionsNameAndCoefficientsFollowTheEntry)
{
    const mixcase& c = GetParam();
    session16 b;
    // Edits the third slot, Nitrox 32 at start-up. After the last value the list is back, with the
    // new name on row 6.
    EXPECT_EQ(b.run(std::string("gc") + c.keys), 2);
    const mix& gas = b.m()[2];
    // Half a unit in the second decimal, the precision the table's percentages are given to.
    EXPECT_NEAR(static_cast<double>(gas.o2) * 100.0, c.o2, 0.005);
    EXPECT_NEAR(static_cast<double>(gas.he) * 100.0, c.he, 0.005);
    EXPECT_NEAR(static_cast<double>(gas.n2) * 100.0, 100.0 - c.o2 - c.he, 0.005);
    EXPECT_STREQ(gas.mixname, c.mixname);
    EXPECT_EQ(menurow(6), padded(std::string("c. ") + c.mixname, 21));
    expectcoefficients(gas, 100.0 - c.o2 - c.he, c.he);
    // The edit must not disturb the rate, and a gas not yet breathed must still show no volume and
    // no dose.
    EXPECT_EQ(gas.sac, 1.0f);
    EXPECT_EQ(gas.cuft, 0.0f);
    EXPECT_EQ(gas.cnsdose, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Optimised, NewMix,
    ::testing::Values(mixcase{"Trimix", "y200\r100\r1.4\r", 20.05, 35.30, "TMX 20%O2/35%He"},
                      mixcase{"OnOneLine", "y200 100 1.4\r", 20.05, 35.30, "TMX 20%O2/35%He"},
                      mixcase{"UpperCaseYes", "Y200\r100\r1.4\r", 20.05, 35.30, "TMX 20%O2/35%He"},
                      mixcase{"NarcoticDepthBelowTarget", "y100\r130\r1.4\r", 35.08, 0.0, "Nitrox 35"},
                      // Nitrogen for 65.32 % beside 35.08 % oxygen: cut to the rest.
                      mixcase{"NitrogenJustOverTheRest", "y100\r78\r1.4\r", 35.08, 0.0, "Nitrox 35"},
                      mixcase{"NarcoticDepthAtTarget", "y150\r150\r1.4\r", 25.52, 0.0, "Nitrox 26"},
                      mixcase{"OxygenCapped", "y60\r100\r1.4\r", 40.0, 0.0, "Nitrox 40"},
                      mixcase{"Air", "y0\r0\r0.21\r", 21.0, 0.0, "Air"},
                      mixcase{"NegativeZeroPO2", "y0\r0\r-0\r", 0.0, 21.0, "TMX  0%O2/21%He"}),
    [](const auto& info) { return std::string(info.param.name); });

// Names show whole percentages, one digit padded to two places, while the fractions keep what was
// typed: 21.4 % is named Nitrox 21, not Air. Some helium always makes a TMX, even at air's 79 %
// nitrogen or where 0.4 % prints as 0. Negative zero must print without a sign.
INSTANTIATE_TEST_SUITE_P(
    Typed, NewMix,
    ::testing::Values(mixcase{"Air", "n21\r0\r", 21.0, 0.0, "Air"},
                      mixcase{"NearlyAirIsNitrox", "n21.4\r0\r", 21.4, 0.0, "Nitrox 21"},
                      mixcase{"AirsNitrogenWithHelium", "n11\r10\r", 11.0, 10.0, "TMX 11%O2/10%He"},
                      mixcase{"Oxygen", "n100\r0\r", 100.0, 0.0, "100% O2"},
                      mixcase{"Nitrox", "n32\r0\r", 32.0, 0.0, "Nitrox 32"},
                      mixcase{"OneDigitOxygen", "n8\r0\r", 8.0, 0.0, "Nitrox  8"},
                      mixcase{"Trimix", "n10\r50\r", 10.0, 50.0, "TMX 10%O2/50%He"},
                      mixcase{"OnOneLine", "n10 50\r", 10.0, 50.0, "TMX 10%O2/50%He"},
                      mixcase{"Heliox", "n0\r100\r", 0.0, 100.0, "TMX  0%O2/100%He"},
                      mixcase{"NoNitrogen", "n50\r50\r", 50.0, 50.0, "TMX 50%O2/50%He"},
                      mixcase{"LongestName", "n99.6\r0.4\r", 99.6, 0.4, "TMX 100%O2/ 0%He"},
                      mixcase{"NegativeZeroOxygen", "n-0\r50\r", 0.0, 50.0, "TMX  0%O2/50%He"},
                      mixcase{"NegativeZeroOxygenNitrox", "n-0.0\r0\r", 0.0, 0.0, "Nitrox  0"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GasSetup, NameTooLongForTheGasIsCut)
{
    mix gas;
    // Nitrogen comes first here and oxygen third.
    gas.setup(0.79f, 0.0f, 0.21f, 1.0f, "Air");
    // Called directly because the prompts refuse a sum of 200 %. The name has 17 characters and
    // the gas keeps 16, exactly the length of the longest name the typed cases reach, "TMX 100%O2/
    // 0%He".
    gas.rename("TMX 100%O2/100%He");
    EXPECT_STREQ(gas.mixname, "TMX 100%O2/100%H");
}

// Values that must be refused, followed by good ones that must be taken in the same edit.
struct refusalcase {
    const char* name;
    const char* keys;      // answer to the optimise question and the refused values
    const char* prompt;    // first prompt, asked again
    const char* accepted;  // values then typed
    const char* mixname;
};

class Refusal : public ::testing::TestWithParam<refusalcase> {};

TEST_P(Refusal, AllPromptsComeAgainAndTheGasStays)
{
    const refusalcase& c = GetParam();
    session16 listed;
    listed.run("g");
    // The screen to the right of the menu with just the list open; a refusal must leave it as it
    // was.
    const std::string beside = windowtext(22, 80);

    session16 refused;
    EXPECT_EQ(refused.run(std::string("ga") + c.keys), 2);
    EXPECT_EQ(waitingprompt(), c.prompt);
    EXPECT_EQ(windowtext(22, 80), beside);
    // The slot must still hold the start-up air exactly, so no part of a refused entry may be
    // stored before all of it is accepted.
    const mix air = refused.m()[0];
    EXPECT_STREQ(air.mixname, "Air");
    EXPECT_EQ(air.o2, 0.21f);
    EXPECT_EQ(air.he, 0.0f);
    EXPECT_EQ(air.n2, 0.79f);
    expectcoefficients(air, 79.0, 0.0);

    session16 retyped;
    // The accepted values carry neither a gas letter nor a y or n, so this passes only if a
    // refusal goes back to the first value prompt and not to the list or the question.
    EXPECT_EQ(retyped.run(std::string("ga") + c.keys + c.accepted), 2);
    EXPECT_STREQ(retyped.m()[0].mixname, c.mixname);
}

constexpr const char* typedagain = "32\r0\r";
constexpr const char* optimisedagain = "200\r100\r1.4\r";

// Range and sum are judged after both values: in NegativeOxygen the 0 is still taken as helium, or
// the waiting prompt would not be %O2=. Input that is no finite number restarts at once, so
// OxygenNotANumber types a single value. 1e39 belongs there too, being above the largest float,
// about 3.4e38.
INSTANTIATE_TEST_SUITE_P(
    Typed, Refusal,
    ::testing::Values(refusalcase{"NegativeOxygen", "n-1\r0\r", "%O2=", typedagain, "Nitrox 32"},
                      refusalcase{"OxygenOver100", "n100.5\r0\r", "%O2=", typedagain, "Nitrox 32"},
                      refusalcase{"NegativeHelium", "n21\r-0.5\r", "%O2=", typedagain, "Nitrox 32"},
                      refusalcase{"HeliumOver100", "n0\r101\r", "%O2=", typedagain, "Nitrox 32"},
                      refusalcase{"SumOver100", "n60\r60\r", "%O2=", typedagain, "Nitrox 32"},
                      refusalcase{"SumJustOver100", "n50.5\r49.6\r", "%O2=", typedagain, "Nitrox 32"},
                      refusalcase{"OxygenNotANumber", "nnan\r", "%O2=", typedagain, "Nitrox 32"},
                      refusalcase{"HeliumNotANumber", "n21\rnan\r", "%O2=", typedagain, "Nitrox 32"},
                      refusalcase{"OxygenInfinite", "ninf\r", "%O2=", typedagain, "Nitrox 32"},
                      refusalcase{"HeliumInfinite", "n21\r-inf\r", "%O2=", typedagain, "Nitrox 32"},
                      refusalcase{"OxygenTooLargeForAFloat", "n1e39\r", "%O2=", typedagain, "Nitrox 32"},
                      refusalcase{"OxygenWord", "nabc\r", "%O2=", typedagain, "Nitrox 32"},
                      refusalcase{"HeliumWord", "n21\rabc\r", "%O2=", typedagain, "Nitrox 32"}),
    [](const auto& info) { return std::string(info.param.name); });

// A narcotic depth of -34 makes -34 / 33.44 + 1 slightly negative and with it the nitrogen. A
// depth of -33.44 zeroes the oxygen formula's divisor instead. NaN, infinity and words are refused
// at the prompt where they are typed, before the remaining values are asked for.
INSTANTIATE_TEST_SUITE_P(
    Optimised, Refusal,
    ::testing::Values(
        refusalcase{"NegativePO2", "y200\r100\r-1.4\r", "Depth=", optimisedagain, "TMX 20%O2/35%He"},
        refusalcase{"NarcoticDepthAboveSurface", "y200\r-34\r1.4\r", "Depth=", optimisedagain, "TMX 20%O2/35%He"},
        // 33 ft below the surface zeroes the nitrogen formula's divisor.
        refusalcase{"NitrogenDivisorZero", "y-33\r100\r1.4\r", "Depth=", optimisedagain, "TMX 20%O2/35%He"},
        refusalcase{"OxygenDivisorZero", "y-33.44\r0\r1.4\r", "Depth=", optimisedagain, "TMX 20%O2/35%He"},
        refusalcase{"DepthNotANumber", "ynan\r", "Depth=", optimisedagain, "TMX 20%O2/35%He"},
        refusalcase{"NarcoticDepthInfinite", "y200\rinf\r", "Depth=", optimisedagain, "TMX 20%O2/35%He"},
        refusalcase{"PO2Word", "y200\r100\rabc\r", "Depth=", optimisedagain, "TMX 20%O2/35%He"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GasSetup, EditedGasIsJudgedByItsOwnCoefficients)
{
    // A long shallow exposure: the slow compartments lead, where helium's
    // coefficients differ most from nitrogen's. Worked out apart from the
    // program, the ceiling is 6.89 ft with the trimix's own coefficients and
    // would be 12.40 ft with those of the air the slot held at start-up.
    session16 b;
    // Edits the first gas, leaves the list with x, then adds 600 min at 30 ft on that same gas.
    EXPECT_EQ(b.run("gan10\r50\rxla30\r600\r"), 2);
    ASSERT_EQ(b.body16().lastgas, &b.m()[0]);
    // An edit changes the slot in place, so the address checked above is the same before and after
    // it. Only the fractions show that the coefficients belong to the trimix.
    ASSERT_TRUE(b.body16().weighed.of(b.m()[0].n2, b.m()[0].he));
    expectcoefficients(b.m()[0], 40.0, 50.0);
    EXPECT_EQ(script::rowtext(20, 22, 47), padded("Ceiling=6.89ft", 26));
    EXPECT_STREQ(tableline(b.dive->plan(), 2).text, " 30ft / 600min TMX 10%O2/50%He");
}

TEST(GasSetup, EditKeepsVolumeDoseAndRate)
{
    // Air at 100 ft for 10 min: 40.3 cuft and a dose of 0.024, kept by the
    // gas and reported under its new name; the stored plan line keeps the old.
    session16 b;
    // The order matters: the dive is made on air, the gas is edited afterwards, and P then asks
    // for the summary.
    EXPECT_EQ(b.run("la100\r10\rgan32\r0\rxP"), 2);
    EXPECT_STREQ(tableline(b.dive->plan(), 2).text, "100ft / 10min Air");
    EXPECT_STREQ(tableline(b.dive->plan(), 5).text, "        Nitrox 32 -  40cuft");
    EXPECT_STREQ(tableline(b.dive->plan(), 6).text, "  CNS Oxygen Dose = 2%");
    // 10 min at 1 + 100 / 33 atm; PO2 0.846 atm, band 12, 0.0024 a minute.
    EXPECT_EQ(b.m()[0].cuft, 40.3030319f);
    EXPECT_FLOAT_EQ(b.m()[0].cnsdose, 0.024f);
    EXPECT_EQ(b.m()[0].sac, 1.0f);
}

TEST(GasSetup, ResetKeepsEditedGases)
{
    session16 b;
    // The r comes after both the edit and a dive, so there is a volume, a dose and a plan line to
    // clear; g then shows the list again.
    EXPECT_EQ(b.run("gan10\r50\rxla100\r10\rrg"), 2);
    const mix& gas = b.m()[0];
    EXPECT_STREQ(gas.mixname, "TMX 10%O2/50%He");
    EXPECT_EQ(gas.o2, 0.1f);
    EXPECT_EQ(gas.he, 0.5f);
    // Compared exactly: taking 0.1f and then 0.5f from 1 in float arithmetic gives 0.39999998,
    // which would fail.
    EXPECT_EQ(gas.n2, 0.4f);
    expectcoefficients(gas, 40.0, 50.0);
    EXPECT_EQ(gas.cuft, 0.0f);
    EXPECT_EQ(gas.cnsdose, 0.0f);
    EXPECT_EQ(b.dive->tablelines(), 2);
    EXPECT_EQ(menurow(4), padded("a. TMX 10%O2/50%He", 21));
}

}  // namespace

// What the diver breathes on open circuit, and the waters' ambient pressures
// each use takes, against figures worked out by hand.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/stopgas.h"
#include "gas/breathing.h"
#include "gas/units.h"
#include "models/table12.h"
#include "models/table16.h"

namespace {

struct inspiredcase {
    const char* name;
    float fraction;
    double ambient;   // atm, or ft absolute for the 12-compartment model
    double expected;  // fraction x ambient, by hand
};

// Ambient pressures by hand: 100 / 33.44 + 1 = 3.99043062 atm, 200 / 33.44 +
// 1 = 6.98086124 atm, 130 / 33 + 1 = 4.93939394 atm, 100 + 33.44 = 133.44 ft.
const inspiredcase inspiredcases[] = {
    {"AirNitrogenAt100ft", 0.79f, 3.99043062200957, 3.15244019138756},
    {"TrimixHeliumAt200ft", 0.35f, 6.98086124401914, 2.44330143540670},
    {"Nitrox32OxygenAt130ftOfGasUse", 0.32f, 4.93939393939394, 1.58060606060606},
    {"AirNitrogenAt100ftAbsolute", 0.79f, 133.44, 105.4176},
    {"OxygenAtTheSurface", 1.0f, 1.0, 1.0},
    {"NoHelium", 0.0f, 6.98086124401914, 0.0},
};

class InspiredCase : public testing::TestWithParam<inspiredcase> {};

TEST_P(InspiredCase, IsTheFractionOfTheAmbientPressure)
{
    const inspiredcase& c = GetParam();
    // A float fraction is 0.79 to within 3e-8, so the product to within 1e-5.
    EXPECT_NEAR(breathing::inspired(c.fraction, c.ambient), c.expected, 1e-5);
    // The float the 16-compartment model holds is within its half step of it.
    const double held = breathing::inspiredheld(c.fraction, c.ambient);
    EXPECT_EQ(held, static_cast<double>(static_cast<float>(held)));
    EXPECT_NEAR(held, c.expected, 1e-5 + c.expected * 6e-8);
}

INSTANTIATE_TEST_SUITE_P(Breathing, InspiredCase, testing::ValuesIn(inspiredcases),
                         [](const testing::TestParamInfo<inspiredcase>& i) { return std::string(i.param.name); });

}  // namespace

TEST(Breathing, ExactProductsAreExact)
{
    // Half of two atmospheres, and 0.5 at 33 ft of gas use water (2 atm).
    EXPECT_EQ(breathing::inspired(0.5f, 2.0), 1.0);
    EXPECT_EQ(breathing::inspired(0.5f, units::gasuse_water.atm(units::depth::feet(33))), 1.0);
    // Half of 1 + 2^-30 is 0.5 + 2^-31, which the double keeps and the float,
    // whose step at 0.5 is 2^-24, rounds back to 0.5.
    const double ambient = 1.0 + std::ldexp(1.0, -30);
    EXPECT_EQ(breathing::inspired(0.5f, ambient), 0.5 + std::ldexp(1.0, -31));
    EXPECT_EQ(breathing::inspiredheld(0.5f, ambient), 0.5);
}

TEST(Breathing, VolumeGrowsWithTheAmbientPressure)
{
    // 0.75 cu ft a minute for 20 minutes at 60 ft of gas use water, 60 / 33 +
    // 1 = 2.8181818 atm: 42.2727273 cu ft; at the surface 15 cu ft exactly.
    const double at60 = units::gasuse_water.atm(units::depth::feet(60));
    EXPECT_NEAR(breathing::charged(at60, 20.0, 0.75), 42.2727273, 1e-6);
    EXPECT_NEAR(breathing::atdepth(20.0 * 0.75, at60), 42.2727273, 1e-6);
    EXPECT_EQ(breathing::charged(1.0, 20.0, 0.75), 15.0);
    EXPECT_EQ(breathing::atdepth(15.0, 2.0), 30.0);
}

TEST(Breathing, TheTwoVolumesRoundEachInItsOrder)
{
    // 10 cu ft a minute for 0.1 minute at 1.5 atm (16.5 ft of gas use water).
    // The double of 0.1 is 3602879701896397 x 2^-55. Charged, 1.5 x 0.1 is
    // 5404319552844595.5 x 2^-55, a tie that goes to the even 5404319552844596;
    // x 10 is 6755399441055745 x 2^-52, that is 1.5 + 2^-52, exact. The gas
    // plan's surface volume first: 0.1 x 10 = 1 + 5.55e-17, nearer 1 than
    // 1 + 2^-52, so 1; x 1.5 = 1.5.
    const double ambient = units::gasuse_water.atm(16.5);
    ASSERT_EQ(ambient, 1.5);
    EXPECT_EQ(breathing::charged(ambient, 0.1, 10.0), 1.5 + std::ldexp(1.0, -52));
    EXPECT_EQ(breathing::atdepth(0.1 * 10.0, ambient), 1.5);
}

TEST(Breathing, EachWaterTurnsAnAmbientPressureBackIntoADepth)
{
    // 1 atm is the surface; 2 atm lies one atmosphere of water down: 2 x
    // 33.44 is exact, and less 33.44 gives 33.44 back.
    EXPECT_EQ(units::model_water.feet(1.0), 0.0);
    EXPECT_EQ(units::model_water.feet(2.0), 33.44);
    EXPECT_EQ(units::gasuse_water.feet(2.0), 33.0);
    // 1.95 x 33.44 - 33.44 = 31.768 ft.
    EXPECT_NEAR(units::model_water.feet(1.95), 31.768, 1e-12);
}

TEST(Breathing, EachUseTakesItsWater)
{
    // The models' nitrogen at 100 ft on air: 0.79 x 3.99043062 atm, held as a
    // float; 0.79 x 133.44 ft absolute for the 12 compartments, whose
    // surface is 33.44 ft absolute.
    EXPECT_NEAR(table16::inspired(100, 0.79f), 3.15244019, 1e-6);
    EXPECT_EQ(table16::inspired(100, 0.79f), static_cast<double>(static_cast<float>(table16::inspired(100, 0.79f))));
    EXPECT_NEAR(table12::inspired(100, 0.79f), 105.4176, 1e-5);
    EXPECT_EQ(table12::surface_pressure, 33.44);
    // A ceiling of 1.9244 atm is 0.9244 x 33.44 = 30.911936 ft.
    EXPECT_NEAR(table16::feet(1.9244), 30.911936, 1e-5);
    // The gas choice's ambient at 100 ft, 3.99043062 atm as a float.
    EXPECT_NEAR(static_cast<double>(choiceambient(100)), 3.99043062, 3e-7);
    EXPECT_EQ(choiceambient(0), 1.0f);
}

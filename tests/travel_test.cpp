// Travel between depths and gradient factors on the models and the engine:
// a compartment's tolerance under a factor, tensions after a steady descent
// (the Schreiner equation), and the gas a descent breathes, each worked out
// by hand; a level shorter than its travel refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "engine/divesession.h"
#include "tabletext/tablelines.h"
#include "models/tiss12.h"
#include "models/tiss16.h"

namespace {

mix air()
{
    mix g;
    g.setup(0.79f, 0.0f, 0.21f, 1.0f, "Air");
    return g;
}

struct factorcase {
    int compartments;
    float tension;  // of compartment 1, the others at their start
    double factor;
    float ceiling;  // ft
};

// 16 compartments, compartment 1 on air (nitrogen's a = 2.2, b = 0.82) at
// 3.0 atm: at g = 1 it tolerates (3.0 - 2.2) x 0.82 = 0.656 atm, below the
// 0.95 atm of the last stop, so no stop; at g = 0.5 (3.0 - 1.1) / (0.5 /
// 0.82 - 0.5 + 1) = 1.9 / 1.109756 = 1.712088 atm, (1.712088 - 1) x 33.44 =
// 23.812 ft. 12 compartments, compartment 1 (M-value 100 ft) at 120 ft: at
// g = 1 an excess of 20 ft; at g = 0.5 it tolerates 33.44 + 0.5 x (100 -
// 33.44) = 66.72 ft, an excess of 53.28 ft.
const factorcase factorcases[] = {
    {16, 3.0f, 1.0, 0.0f},
    {16, 3.0f, 0.5, 23.812f},
    {12, 120.0f, 1.0, 20.0f},
    {12, 120.0f, 0.5, 53.28f},
};

template <class Model>
float ceilingwith(const factorcase& c)
{
    const mix gas = air();
    Model model(1.0f);
    model.load(0, 0.0f, &gas);
    model.n2[0] = c.tension;
    return model.ceiling(c.factor);
}

TEST(GradientFactor, ToleranceOfOneCompartment)
{
    for (const factorcase& c : factorcases) {
        SCOPED_TRACE(testing::Message() << c.compartments << " compartments, g = " << c.factor);
        const float ceiling = c.compartments == 16 ? ceilingwith<tiss16>(c) : ceilingwith<tiss12>(c);
        EXPECT_NEAR(ceiling, c.ceiling, 1e-3f);
    }
}

// 130 ft at 60 ft/min on air, 2.1667 min. The inspired nitrogen goes from
// 0.79 to (130 / 33.44 + 1) x 0.79 = 3.861172 atm (16 compartments) or from
// 33.44 x 0.79 to 163.44 x 0.79 ft (12), at R a minute; with k = ln 2 / half-
// time, P(t) = Pi + R (t - 1/k) - (Pi - P0 - R/k) e^(-kt):
// 16: compartment 1 (2.65 min) 1.494043 atm, compartment 16 (635 min) 0.753723;
// 12: compartment 1 (5 min) 39.17143 ft, compartment 12 (480 min) 24.91571 ft.
TEST(Travel, DescentLoadsAsASteadyChangeOfPressure)
{
    const mix gas = air();
    const double minutes = 130.0 / 60.0;
    tiss16 sixteen(1.0f);
    sixteen.travel(0, 130, minutes, &gas);
    EXPECT_NEAR(sixteen.n2[0], 1.494043f, 1e-6f);
    EXPECT_NEAR(sixteen.n2[15], 0.753723f, 1e-6f);
    EXPECT_EQ(sixteen.he[0], 0.0f);
    EXPECT_EQ(sixteen.lastgas, &gas);
    tiss12 twelve(1.0f);
    twelve.travel(0, 130, minutes, &gas);
    EXPECT_NEAR(twelve.n2[0], 39.17143f, 1e-4f);
    EXPECT_NEAR(twelve.n2[11], 24.91571f, 1e-4f);
}

// Travel for no time changes nothing; a level change of depth is the
// half-time law itself.
TEST(Travel, NoTimeChangesNothingAndOneDepthIsTheHalfTimeLaw)
{
    const mix gas = air();
    tiss16 model(1.0f);
    const tiss16 fresh = model;
    model.travel(0, 130, 0.0, &gas);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(model.n2[i], fresh.n2[i]);
    tiss16 steady(1.0f);
    steady.load(100, 10.0f, &gas);
    model.travel(100, 100, 10.0, &gas);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(model.n2[i], steady.n2[i], 1e-6f) << "compartment " << i + 1;
}

// Rate 0.5: 2.1667 min of descent at the mean depth of 65 ft, 1 + 65 / 33 =
// 2.9697 atm, 3.2172 cu ft; 22.8333 min at 130 ft, 4.9394 atm, 56.3914 cu ft:
// 59.609 cu ft, less than the 61.74 of 25 min at 130 ft.
TEST(Travel, DescentBreathesItsGasAtTheMeanDepth)
{
    startchoice choice{0.5f, 16, 1.0f, 1.6f};
    choice.rules.descent = 60;
    divesession dive(choice);
    std::vector<planevent> lines;
    ASSERT_TRUE(dive.segment(0, 130, 25, [&lines](const planevent& l) { lines.push_back(l); }));
    EXPECT_NEAR(dive.gas(0).cuft, 59.609f, 1e-3f);
    EXPECT_LT(dive.gas(0).cuft, 61.74f);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].minutes, 25);
    EXPECT_EQ(lines[0].runtime, 25) << "the level's minutes include its travel";
    EXPECT_NEAR(lines[0].travel, 130.0 / 60.0, 1e-12);
    EXPECT_EQ(dive.depthnow(), 130);
}

TEST(Travel, ALevelShorterThanItsTravelIsRefused)
{
    startchoice choice{0.5f, 16, 1.0f, 1.6f};
    choice.rules.descent = 60;
    choice.rules.ascent = 30;
    divesession dive(choice);
    int lines = 0;
    const auto count = [&lines](const planevent&) { ++lines; };
    EXPECT_FALSE(dive.segment(0, 130, 2, count)) << "130 ft at 60 ft/min take 2.17 min";
    EXPECT_EQ(lines, 0);
    EXPECT_EQ(dive.depthnow(), 0);
    EXPECT_EQ(dive.gas(0).cuft, 0.0f);
    EXPECT_TRUE(dive.segment(0, 130, 3, count));
    // Up 100 ft at 30 ft/min: 3.33 min.
    EXPECT_FALSE(dive.segment(0, 30, 3, count));
    EXPECT_TRUE(dive.segment(0, 30, 4, count));
    EXPECT_EQ(lines, 2);
}

// A plan ended before any segment, with an ascent rate: the travel to the
// surface is none, breathed on the first gas. The session is made in storage
// full of stray bytes, as a reused heap leaves it, so that a gas chosen from
// anything left unset is read out of bounds (and fails the sanitizer build).
TEST(Travel, APlanWithoutSegmentsSurfacesAtOnceOnTheFirstGas)
{
    alignas(divesession) unsigned char storage[sizeof(divesession)];
    std::memset(storage, 0x7f, sizeof storage);
    divesession* dive = new (storage) divesession(startchoice{0.5f, 16, 1.0f, 1.6f, planrules{0, 30, 0, 0}});
    ASSERT_TRUE(dive->summary());
    std::vector<std::string> lines;
    printedtable(dive->plan(), [&lines](const char* line) { lines.emplace_back(line); });
    dive->~divesession();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Surface at 0 min"), lines.end());
    EXPECT_EQ(lines.back(), "  CNS Oxygen Dose = 0%");
}

}  // namespace

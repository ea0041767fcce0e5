// The 16-compartment model's a and b coefficients weighted for a gas's
// nitrogen and helium fractions.
#include <gtest/gtest.h>

#include <limits>

#include "models/coefficients16.h"
#include "tests/coefficients.h"

namespace {

using published::helium_a;
using published::helium_b;
using published::nitrogen_a;
using published::nitrogen_b;

coefficients16::weighted weighed(float n2, float he)
{
    coefficients16::weighted c;
    c.weigh(n2, he);
    return c;
}

struct weighting {
    const char* what;
    float n2, he;
    double nitrogenshare;  // of the inert part of the gas
};

const weighting weightings[] = {
    {"air", 0.79f, 0.0f, 1.0},
    {"oxygen with a trace of nitrogen", 0.001f, 0.0f, 1.0},
    {"equal nitrogen and helium", 0.4f, 0.4f, 0.5},
    {"default trimix", 0.66f, 0.17f, 0.66 / (0.66 + 0.17)},
    {"heliox", 0.0f, 0.79f, 0.0},
    {"no inert gas at all", 0.0f, 0.0f, 1.0},
};

TEST(Coefficients16, WeightedByTheInertFractions)
{
    for (const weighting& w : weightings) {
        SCOPED_TRACE(w.what);
        const coefficients16::weighted c = weighed(w.n2, w.he);
        for (int i = 0; i < 16; ++i) {
            SCOPED_TRACE(testing::Message() << "compartment index " << i);
            const double share = w.nitrogenshare;
            EXPECT_FLOAT_EQ(c.a[i], static_cast<float>(nitrogen_a[i] * share + helium_a[i] * (1.0 - share)));
            EXPECT_FLOAT_EQ(c.b[i], static_cast<float>(nitrogen_b[i] * share + helium_b[i] * (1.0 - share)));
        }
    }
}

// The default trimix, nitrogen 0.66 and helium 0.17, in the compartments
// whose nitrogen and helium coefficients differ: a = (0.255 x 0.66 + 0.515 x
// 0.17) / 0.83 = 0.308253 for compartments 13 to 16, and so on.
TEST(Coefficients16, DefaultTrimixByHand)
{
    const coefficients16::weighted c = weighed(0.66f, 0.17f);
    const struct {
        int compartment;
        double a, b;
    } weighted[] = {{10, 0.467289, 0.932361}, {11, 0.467289, 0.940313}, {12, 0.407651, 0.954627},
                    {13, 0.308253, 0.954627}, {16, 0.308253, 0.954627}};
    for (const auto& w : weighted) {
        EXPECT_NEAR(c.a[w.compartment - 1], w.a, 1e-6) << "compartment " << w.compartment;
        EXPECT_NEAR(c.b[w.compartment - 1], w.b, 1e-6) << "compartment " << w.compartment;
    }
}

TEST(Coefficients16, OxygenGasCarriesExactlyTheNitrogenCoefficients)
{
    const coefficients16::weighted c = weighed(0.001f, 0.0f);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(c.a[i], nitrogen_a[i]) << "compartment index " << i;
        EXPECT_EQ(c.b[i], nitrogen_b[i]) << "compartment index " << i;
    }
}

// The weighed coefficients know their fractions bit for bit: -0 is not 0,
// and a fraction that is no number is its own.
TEST(Coefficients16, KnowTheFractionsTheyWereWeighedFor)
{
    const coefficients16::weighted c = weighed(0.66f, 0.17f);
    EXPECT_TRUE(c.of(0.66f, 0.17f));
    EXPECT_FALSE(c.of(0.17f, 0.66f));
    EXPECT_FALSE(c.of(0.66f, 0.18f));
    EXPECT_FALSE(weighed(0.79f, 0.0f).of(0.79f, -0.0f));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(weighed(nan, 0.2f).of(nan, 0.2f));
}

}  // namespace

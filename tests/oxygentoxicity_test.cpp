// The plan's oxygen toxicity units, which the engine sums over the bottom
// segments and stops as it adds them, against figures worked out by hand.
#include <gtest/gtest.h>

#include <string>

#include "planfile/parse.h"
#include "planning/run.h"

namespace {

// The one table of a plan file run whole.
float otuof(const std::string& file)
{
    const planfile::parsed p = planfile::parse(file);
    EXPECT_TRUE(p.ok()) << p.error;
    const planning::runresult r = planning::run(p.script);
    EXPECT_EQ(r.failed, planning::runresult::failure::none) << r.message;
    if (r.tables.size() != 1)
        return -1.0f;
    return r.tables[0].otu;
}

// Units per minute u = ((PO2 - 0.5) / 0.5)^0.83 = exp(0.83 ln r), r the
// ratio; PO2 = fraction x (depth / 33.44 + 1).
//   Air 130 ft 25 min:   0.21 x 4.887560 = 1.026388, r 1.052775, ln 0.051430,
//                        x0.83 0.042687, u 1.043611, 25 min    26.0903
//   Nitrox 50 40 ft 2:   0.5 x 2.196172 = 1.098086, r 1.196172, ln 0.179127,
//                        x0.83 0.148675, u 1.160296, 2 min      2.3206
//   Nitrox 50 30 ft 3:   0.5 x 1.897129 = 0.948565, r 0.897129, ln -0.108555,
//                        x0.83 -0.090101, u 0.913839, 3 min     2.7415
//   O2 20 ft 5:          1.598086, r 2.196172, ln 0.786716,
//                        x0.83 0.652974, u 1.921247, 5 min      9.6062
//   O2 10 ft 10:         1.299043, r 1.598086, ln 0.468807,
//                        x0.83 0.389110, u 1.475666, 10 min    14.7567
//   Air at the surface:  0.21 atm, under 0.5: nothing
//   total                                                      55.5153
// The ascent after it breathes air, at 40 ft and shallower at most 0.46 atm:
// its stops add nothing.
TEST(OxygenToxicity, UnitsOfAKnownDive)
{
    EXPECT_NEAR(otuof("level a 130 25\nlevel f 40 2\nlevel f 30 3\nlevel i 20 5\nlevel i 10 10\n"
                      "level a 0 10\ndeco\n"),
                55.5153, 0.0005);
}

// At the surface oxygen is 1 atm exactly: one unit a minute. At 0.5 atm and
// under, none; a plan of no minutes has none.
TEST(OxygenToxicity, UnitsAtTheirThreshold)
{
    EXPECT_FLOAT_EQ(otuof("level i 0 30\n"), 30.0f);
    EXPECT_FLOAT_EQ(otuof("gas b 50 0\nlevel b 0 30\n"), 0.0f);
    EXPECT_FLOAT_EQ(otuof("level i 0 0\n"), 0.0f);
}

}  // namespace

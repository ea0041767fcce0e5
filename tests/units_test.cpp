// Depths held exactly in either unit, the two waters' ambient pressures, a
// metre of water of a density and the surface at an altitude, against
// figures worked out by hand.
#include <gtest/gtest.h>

#include "gas/units.h"

using units::depth;

TEST(Units, DepthsInFeetAndMetresAreHeldExactly)
{
    // Every depth a plan file takes reads back as the whole number it was.
    for (int ft = 0; ft <= 9999; ++ft)
        ASSERT_EQ(depth::feet(ft).infeet(), static_cast<double>(ft)) << ft;
    for (int m = 0; m <= 3000; ++m)
        ASSERT_EQ(depth::metres(m).inmetres(), static_cast<double>(m)) << m;
    // 10 ft is 3.048 m and 3 m is 9.842519... ft; 0.3048 m to the foot by definition.
    EXPECT_EQ(depth::feet(10).tenthmm(), 30480);
    EXPECT_DOUBLE_EQ(depth::feet(10).inmetres(), 3.048);
    EXPECT_NEAR(depth::metres(3).infeet(), 9.8425197, 1e-7);
    EXPECT_LT(depth::metres(3), depth::feet(10));
    EXPECT_EQ(depth::metres(3048), depth::feet(10000));
}

TEST(Units, EachWaterGivesItsOwnAmbientPressure)
{
    // One atmosphere of water above one at the surface is two.
    EXPECT_EQ(units::model_water.atm(depth::feet(0)), 1.0);
    EXPECT_EQ(units::gasuse_water.atm(depth::feet(33)), 2.0);
    EXPECT_NEAR(units::model_water.atm(depth::feet(100)), 3.9904306, 1e-7);
    EXPECT_NEAR(units::gasuse_water.atm(depth::feet(100)), 4.0303030, 1e-7);
    // The 12-compartment model's unit: feet of sea water absolute.
    EXPECT_NEAR(units::model_water.absolutefeet(100.0), 133.44, 1e-12);
    EXPECT_NEAR(units::gasuse_water.ambient(depth::feet(33)).bar, 2.0265, 1e-12);
}

TEST(Units, VolumesPressuresAndTimesConvert)
{
    EXPECT_NEAR(units::volume::cuft(80.0).litres, 2265.34772736, 1e-8);
    EXPECT_NEAR(units::volume{11.0 * 232.0}.incuft(), 90.1230, 1e-4);
    EXPECT_NEAR(units::pressure{232.0}.inatm(), 228.9662, 1e-4);
    EXPECT_EQ(units::duration::minutes(2.5).seconds, 150.0);
    EXPECT_EQ(units::duration{90.0}.inminutes(), 1.5);
}

TEST(Units, TravelTakesTheDepthOverTheRate)
{
    using units::rate;
    struct travelcase {
        rate r;
        depth from, to;
        double minutes;
    };
    // Worked by hand: 100 ft at 30 ft/min is 10/3 min, to the nearest double;
    // 45 m at 9 m/min is 5 min; 10 ft (3.048 m) at 9 m/min is 0.338666... min.
    const travelcase cases[] = {
        {rate::feetperminute(30), depth::feet(100), depth::feet(0), 3.3333333333333335},
        {rate::feetperminute(60), depth::feet(0), depth::feet(130), 2.1666666666666665},
        {rate::metresperminute(9), depth::metres(0), depth::metres(45), 5.0},
        {rate::metresperminute(9), depth::feet(10), depth::feet(0), 0.33866666666666667},
    };
    for (const travelcase& c : cases)
        EXPECT_EQ(c.r.minutesbetween(c.from, c.to), c.minutes);
    EXPECT_FALSE(rate::feetperminute(0).moves());
    EXPECT_TRUE(rate::metresperminute(1).moves());
}

TEST(Units, AMetreOfWaterAddsItsDensityTimesGravity)
{
    struct watercase {
        double density;  // kg/l
        int metres;
        double bar;      // absolute, on the standard atmosphere at the surface
    };
    // By hand: density x 9.80665 / 100 bar a metre, on 1.01325 bar.
    //   fresh    22 m: 1.01325 + 22 x 0.0980665     = 1.01325 + 2.157463   = 3.170713
    //   salt     10 m: 1.01325 + 10 x 0.101008495   = 1.01325 + 1.01008495 = 2.02333495
    //   EN 13319 30 m: 1.01325 + 30 x 0.10002783    = 1.01325 + 3.0008349  = 4.0140849
    const watercase cases[] = {
        {1.000, 0, 1.01325},
        {1.000, 22, 3.170713},
        {1.030, 10, 2.02333495},
        {1.020, 30, 4.0140849},
    };
    for (const watercase& c : cases)
        EXPECT_NEAR(units::bar_per_atm + c.metres * units::barpermetre(c.density), c.bar, 1e-9) << c.density;
    EXPECT_EQ(units::barpermetre(1.0), 0.0980665);
}

TEST(Units, TheSurfaceFallsWithAltitudeAsTheStandardAtmosphere)
{
    struct altitudecase {
        int metres;
        double mbar;
        double within;
    };
    // The sea is 1013.25 mbar exactly. By hand, the exponent g M / (R L) is
    // 9.80665 x 0.0289644 / (8.31432 x 0.0065) = 5.255876, and then
    //   400 m: 1013.25 x 0.9909769^5.255876 = 1013.25 x 0.9534775 = 966.11
    //  1000 m: 1013.25 x 0.9774423^5.255876 = 1013.25 x 0.8869930 = 898.75
    //  3000 m: 1013.25 x 0.9323269^5.255876 = 1013.25 x 0.6919175 = 701.09
    //  6000 m: 1013.25 x 0.8646538^5.255876 = 1013.25 x 0.4656405 = 471.81
    // the standard atmosphere's tables by geopotential height, to the
    // hundredth of a millibar.
    const altitudecase cases[] = {
        {0, 1013.25, 0.0},
        {400, 966.11, 0.005},
        {1000, 898.75, 0.005},
        {3000, 701.09, 0.005},
        {6000, 471.81, 0.005},
    };
    for (const altitudecase& c : cases)
        EXPECT_NEAR(units::surfacembar(c.metres), c.mbar, c.within) << c.metres;
}

// Each conversion there and back gives the value it started from, to the
// last bit or within one rounding of it.
TEST(Units, EveryConversionComesBack)
{
    for (const double v : {0.2, 0.5, 1.0, 14.158, 77.4, 80.0, 1234.5678, 1.0e6}) {
        EXPECT_DOUBLE_EQ(units::volume::cuft(v).incuft(), v) << v;
        EXPECT_DOUBLE_EQ(units::volume{units::volume{v}.incuft() * units::litres_per_cuft}.litres, v) << v;
        EXPECT_DOUBLE_EQ(units::pressure::atm(v).inatm(), v) << v;
        EXPECT_DOUBLE_EQ(units::duration::minutes(v).inminutes(), v) << v;
        EXPECT_DOUBLE_EQ(units::model_water.atm(units::model_water.feet(v)), v) << v;
    }
    // Whole feet and metres through tenths of a millimetre and back are the
    // test above; a depth in one unit read in the other and back again:
    for (int m = 0; m <= 3000; m += 7)
        EXPECT_DOUBLE_EQ(depth::metres(m).infeet() * units::tenths_per_foot / units::tenths_per_metre,
                         static_cast<double>(m))
            << m;
    // A metre of each water and back to its density.
    for (const double density : {0.990, 1.000, 1.020, 1.030, 1.050})
        EXPECT_DOUBLE_EQ(units::barpermetre(density) * 100.0 / units::standard_gravity, density) << density;
}

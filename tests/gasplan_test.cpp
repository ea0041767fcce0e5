// The gas plan's physics and figures: real-gas contents and pressures of
// cylinder sets, the worked dive's used gas, end pressure, minimum gas,
// margin and turn pressure, a bottom gas that the ascent breathes, and the
// worst contingency.
//
// Every expected figure comes from this separate script (Python 3), which
// solves P / Z(P) by Newton's method rather than by halving:
//
//   C = {'o2': (-7.18092073703e-04, 2.81852572808e-06, -1.50290620492e-09),
//        'n2': (-2.19260353292e-04, 2.92844845532e-06, -2.07613482075e-09),
//        'he': (4.87320026468e-04, -8.83632921053e-08, 5.33304543646e-11)}
//   def Z(P, o2, he):
//       f = {'o2': o2, 'n2': 1 - o2 - he, 'he': he}
//       return 1 + sum(f[g] * (a*P + b*P**2 + c*P**3) for g, (a, b, c) in C.items())
//   def P_of(v, o2, he):            # P / Z(P) = v
//       P = v
//       for _ in range(100):
//           h = 1e-6
//           d = ((P+h)/Z(P+h, o2, he) - (P-h)/Z(P-h, o2, he)) / (2*h)
//           P -= (P/Z(P, o2, he) - v) / d
//       return P
//   L, PSI = 28.316846592, 14.5037738
//   R = 3000 / PSI; W = 77.4 * L * Z(R, .21, 0) / R   # one AL80: 11.0197 l
//   held = 2 * W * R / Z(R, .21, 0) / L               # 154.8 cu ft
//   used = 25 * 0.5 * (1 + 130/33)                    # 61.7424
//   P_of((held - used) * L / (2*W), .21, 0) * PSI     # end: 1733.13 psi
//   mg = 4 * (4 * 0.5 * (1 + 130/33))                 # 39.5152 cu ft
//   P_of(mg * L / (2*W), .21, 0) * PSI                # 729.59 psi
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "gas/realgas.h"
#include "gas/units.h"
#include "planfile/parse.h"
#include "planning/gasplan.h"
#include "planning/run.h"
#include "writers/gasplantext.h"

namespace {

using namespace planfile;
using namespace planning;
using namespace writers;

struct zcase {
    const char* name;
    double bar, o2, he;
    double z;
};

const zcase zcases[] = {
    {"air at 232 bar", 232.0, 0.21, 0.0, 1.056785},
    {"trimix 18/45 at 232 bar", 232.0, 0.18, 0.45, 1.072883},
    {"oxygen at 200 bar, below 1", 200.0, 1.0, 0.0, 0.957099},
    {"helium at 300 bar", 300.0, 0.0, 1.0, 1.139683},
    {"air at 500 bar, the fit's end", 500.0, 0.21, 0.0, 1.319864},
    {"air beyond the fit is taken at 500 bar", 700.0, 0.21, 0.0, 1.319864},
    {"no pressure is an ideal gas", 0.0, 0.21, 0.0, 1.0},
};

class Compressibility : public ::testing::TestWithParam<zcase> {};

TEST_P(Compressibility, FromTheVirialFit)
{
    const zcase& c = GetParam();
    EXPECT_NEAR(compressibility(c.bar, c.o2, c.he), c.z, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Gases, Compressibility, ::testing::ValuesIn(zcases));

TEST(CylinderContents, RealGasHoldsLessThanIdeal)
{
    // 2x12 l at 232 bar: 24 * 232 / 1.056785 = 5268.81 l, 186.07 cu ft, not the
    // ideal 5568 l; trimix 18/45: 24 * 232 / 1.072883 = 5189.76 l.
    EXPECT_NEAR(gaslitres(24.0, 232.0, 0.21, 0.0), 5268.81, 0.01);
    EXPECT_NEAR(gaslitres(24.0, 232.0, 0.21, 0.0) / units::litres_per_cuft, 186.07, 0.01);
    EXPECT_NEAR(gaslitres(24.0, 232.0, 0.18, 0.45), 5189.76, 0.01);
    // Back to the pressure that holds them.
    EXPECT_NEAR(pressurefor(24.0, 5268.81, 0.21, 0.0), 232.0, 0.001);
    EXPECT_NEAR(pressurefor(24.0, 5189.76, 0.18, 0.45), 232.0, 0.001);
    EXPECT_EQ(pressurefor(24.0, 0.0, 0.21, 0.0), 0.0);
    EXPECT_EQ(pressurefor(24.0, -5.0, 0.21, 0.0), 0.0);
}

TEST(CylinderContents, RatedCylinderWaterVolume)
{
    cylinder al80;
    al80.unit = pressureunit::psi;
    al80.cuft = 77.4;
    al80.rated = 3000.0;
    al80.fill = 3000.0;
    EXPECT_NEAR(waterlitres(al80), 11.0197, 0.0001);
    cylinder steel;
    steel.litres = 12.0;
    steel.fill = 232.0;
    EXPECT_EQ(waterlitres(steel), 12.0);
}

plantable onetable(const std::string& text)
{
    const parsed p = parse(text);
    EXPECT_TRUE(p.ok()) << p.errorline << ": " << p.error;
    const runresult r = run(p.script);
    EXPECT_EQ(r.failed, runresult::failure::none) << r.message;
    EXPECT_EQ(r.tables.size(), 1u);
    return r.tables.empty() ? plantable{} : r.tables.front();
}

const char* const workeddive =
    "cylinder a 2x77.4cuft@3000psi\n"
    "cylinder f 40cuft@3000psi 2800psi\n"
    "cylinder i 11l 200bar\n"
    "reserve thirds\n"
    "level a 130 25\n"
    "deco f i\n";

TEST(GasPlan, WorkedDive)
{
    const gasplan plan = plangas(onetable(workeddive));
    ASSERT_EQ(plan.cylinders.size(), 3u);
    const cylinderplan& air = plan.cylinders[0];
    EXPECT_EQ(air.set.slot, 0);
    EXPECT_EQ(air.set.gas, "Air");
    EXPECT_EQ(air.set.count, 2);
    EXPECT_NEAR(air.water, 11.0197, 0.0001);
    EXPECT_DOUBLE_EQ(air.start, 3000.0);
    // Air's oxygen is the engine's float 0.21f, the rating's air 0.21: the
    // two Z differ in the 8th digit.
    EXPECT_NEAR(air.startvolume, 154.8, 1e-6);
    EXPECT_NEAR(air.usable, 103.2, 1e-6);
    EXPECT_NEAR(air.used, 61.7424, 0.0001);
    EXPECT_NEAR(air.end, 1733.13, 0.01);
    ASSERT_TRUE(air.minimum && air.minimumvolume && air.margin && air.turn);
    EXPECT_NEAR(*air.minimumvolume, 39.5152, 0.0001);
    EXPECT_NEAR(*air.minimum, 729.59, 0.01);
    // The stops are on Nitrox 50 and oxygen: the bottom ends at the end pressure.
    EXPECT_NEAR(*air.margin, 1733.13 - 729.59, 0.02);
    EXPECT_DOUBLE_EQ(*air.turn, 2000.0);
    EXPECT_FALSE(air.overreserve() || air.endslow() || air.shortmargin());

    // One 40 cu ft cylinder's 5.6949 l at 2800 psi (193.05 bar) of Nitrox 50,
    // Z 1.003738: 38.68 cu ft. 11 l at 200 bar of oxygen: 11 * 200 / 0.957099
    // = 2298.6 l, 81.17 cu ft. Neither is the bottom gas.
    const cylinderplan& n50 = plan.cylinders[1];
    EXPECT_EQ(n50.set.gas, "Nitrox 50");
    EXPECT_NEAR(n50.startvolume, 38.681, 0.001);
    EXPECT_FALSE(n50.minimum || n50.margin || n50.turn);
    const cylinderplan& o2 = plan.cylinders[2];
    EXPECT_EQ(o2.set.unit, pressureunit::bar);
    EXPECT_NEAR(o2.startvolume, 81.175, 0.001);
    EXPECT_FALSE(o2.worst);
}

TEST(GasPlan, TheAscentOnTheBottomGasCountsInTheMinimumGas)
{
    // Air alone: its stops are 1 min at 40 ft, 4 at 30, 7 at 20 and 30 at 10.
    const plantable table = onetable("cylinder a 2x77.4cuft@3000psi\nlevel a 130 35\ndeco\n");
    ASSERT_EQ(table.rows.size(), 5u);
    const int stops[4][2] = {{40, 1}, {30, 4}, {20, 7}, {10, 30}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(table.rows[static_cast<std::size_t>(i) + 1].depth, stops[i][0]);
        EXPECT_EQ(table.rows[static_cast<std::size_t>(i) + 1].minutes, stops[i][1]);
    }
    // ascent = 0.5 * (1 * 73/33 + 4 * 63/33 + 7 * 53/33 + 30 * 43/33) = 30.0909
    // bottom = 35 * 0.5 * 163/33 = 86.4394; mg = 4 * (2 * 163/33 + ascent)
    // = 159.879 cu ft, P_of -> 3113.32 psi; the bottom leaves 1264.39 psi, the
    // end 706.65 psi. No reserve: no turn pressure, all of it usable.
    const gasplan plan = plangas(table);
    ASSERT_EQ(plan.cylinders.size(), 1u);
    const cylinderplan& air = plan.cylinders[0];
    EXPECT_NEAR(air.used, 116.530, 0.001);
    ASSERT_TRUE(air.minimumvolume && air.minimum && air.margin);
    EXPECT_NEAR(*air.minimumvolume, 159.879, 0.001);
    EXPECT_NEAR(*air.minimum, 3113.32, 0.01);
    EXPECT_NEAR(*air.margin, 1264.39 - 3113.32, 0.02);
    EXPECT_NEAR(air.end, 706.65, 0.01);
    EXPECT_FALSE(air.turn);
    EXPECT_NEAR(air.usable, 154.8, 1e-6);
    EXPECT_TRUE(air.shortmargin());
    EXPECT_FALSE(air.overreserve() || air.endslow());
}

TEST(GasPlan, ReserveAndMinimumGasRule)
{
    // Halves: 77.4 usable, turn at 1500 psi; mingas 3 2: 3 * 2 * 0.5 * 163/33
    // = 14.818 cu ft.
    const gasplan plan =
        plangas(onetable("reserve halves\nmingas 3 2\ncylinder a 2x77.4cuft@3000psi\nlevel a 130 25\ndeco f i\n"));
    ASSERT_EQ(plan.cylinders.size(), 1u);
    EXPECT_NEAR(plan.cylinders[0].usable, 77.4, 1e-6);
    ASSERT_TRUE(plan.cylinders[0].turn && plan.cylinders[0].minimumvolume);
    EXPECT_DOUBLE_EQ(*plan.cylinders[0].turn, 1500.0);
    EXPECT_NEAR(*plan.cylinders[0].minimumvolume, 14.818, 0.001);
}

TEST(GasPlan, ALaterCylinderReplacesTheSlotsAndAFileWithoutHasNone)
{
    const gasplan plan = plangas(onetable("cylinder a 40cuft@3000psi\ncylinder a 2x12l 232bar\nlevel a 60 20\ndeco\n"));
    ASSERT_EQ(plan.cylinders.size(), 1u);
    EXPECT_EQ(plan.cylinders[0].set.unit, pressureunit::bar);
    EXPECT_NEAR(plan.cylinders[0].startvolume, 186.07, 0.01);
    EXPECT_TRUE(plangas(onetable("level a 60 20\ndeco\n")).empty());
    EXPECT_EQ(gasplantext(plangas(onetable("level a 60 20\ndeco\n")), tablestyle{}), "");
}

TEST(GasPlan, AScriptWithACylinderOfNoSlotIsRefused)
{
    planscript script;
    gasdirective d;
    d.set.slot = 9;
    script.steps.emplace_back(planning::directives::gasplan{3, std::make_shared<const gasdirective>(d)});
    const runresult r = run(script);
    EXPECT_EQ(r.failed, runresult::failure::error);
    EXPECT_EQ(r.line, 3);
    EXPECT_EQ(r.message, "no such gas slot");
}

TEST(GasPlan, WorstContingencyIsTheLargestNeed)
{
    gasplan plan = plangas(onetable(workeddive));
    plantable deeper, lost;
    deeper.gases = {{0, "Air", 70.0f}, {5, "Nitrox 50", 1.0f}};
    lost.gases = {{0, "Air", 65.0f}, {8, "100% O2", 9.0f}};
    takeworst(&plan, deeper, "deeper");
    takeworst(&plan, lost, "lost");
    ASSERT_TRUE(plan.cylinders[0].worst && plan.cylinders[1].worst && plan.cylinders[2].worst);
    EXPECT_EQ(plan.cylinders[0].worst->contingency, "deeper");
    EXPECT_EQ(plan.cylinders[0].worst->used, 70.0);
    // 154.8 - 70 = 84.8 cu ft left in 22.0393 l: P_of -> 1574.82 psi.
    EXPECT_NEAR(plan.cylinders[0].worst->end, 1574.82, 0.01);
    EXPECT_EQ(plan.cylinders[1].worst->contingency, "deeper");
    EXPECT_EQ(plan.cylinders[2].worst->contingency, "lost");
}

TEST(GasPlan, TextBlockOfTheWorkedDive)
{
    // 1733.13 psi, 38.681 cu ft of Nitrox 50 less 1 cu ft (1 min at 30 ft:
    // 0.5 * 63/33 = 0.9545) leaves 2724.8 psi; oxygen 81.175 less 5.0152
    // (3 min at 20 ft, 4 at 10) leaves 187.1 bar.
    const std::string expected =
        "\n"
        "Gas plan: reserve thirds, minimum gas 4 x (4 min at the deepest + ascent)\n"
        "Gas                    Start    cu ft     Used       End   Usable\n"
        "a Air               3000 psi    154.8     61.7  1733 psi    103.2\n"
        "    cylinders 2x77.4cuft@3000psi\n"
        "    minimum   39.5 cu ft, 730 psi; margin 1004 psi; turn 2000 psi\n"
        "f Nitrox 50         2800 psi     38.7      1.0  2725 psi     25.8\n"
        "    cylinders 40cuft@3000psi 2800psi\n"
        "i 100% O2            200 bar     81.2      5.0   187 bar     54.1\n"
        "    cylinders 11l 200bar\n";
    const std::string text = gasplantext(plangas(onetable(workeddive)), tablestyle{});
    EXPECT_EQ(text, expected);
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        EXPECT_LE(line.size(), 80u) << line;
}

}  // namespace

// The safety notes and oxygen toxicity units of a finished plan, on plans
// made by hand: which lines are noted, on which directive's line, and the
// exact words; then the units of a dive worked out on paper.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/stopgas.h"
#include "gas/mixzhl.h"
#include "planning/run.h"
#include "planning/safety.h"

namespace {

using planning::planrow;
using planning::plantable;

// A line as the engine hands it out of a feet plan: its PO2 that of the
// stop's gas choice at its depth.
planrow bottom(int depth, int minutes, const char* gas, float o2, float he, int line)
{
    planrow r;
    r.depth = depth;
    r.po2 = choicepo2(o2, depth);
    r.minutes = minutes;
    r.gas = gas;
    r.o2 = o2;
    r.he = he;
    r.line = line;
    return r;
}

planrow stop(int depth, int minutes, const char* gas, float o2, float he, int line)
{
    planrow r = bottom(depth, minutes, gas, o2, he, line);
    r.stop = true;
    return r;
}

plantable plan(std::vector<planrow> rows, float cns, int line)
{
    plantable t;
    t.rows = std::move(rows);
    t.cns = cns;
    t.line = line;
    return t;
}

// Each note as standard error shows it, for a plan read from "dive.plan".
std::vector<std::string> lines(const plantable& t, std::string_view contingency = {})
{
    std::vector<std::string> out;
    for (const planning::safetynote& n : planning::safetynotes(t, contingency))
        out.push_back(planning::warningline("dive.plan", n));
    return out;
}

using texts = std::vector<std::string>;

struct notecase {
    const char* name;
    plantable table;
    texts expected;
};

class Notes : public ::testing::TestWithParam<notecase> {};

TEST_P(Notes, AreTheLinesADiverMustSee)
{
    EXPECT_EQ(lines(GetParam().table), GetParam().expected);
}

// Ambient pressures at 33.44 ft per atmosphere: 200 ft 6.9809 atm, 30 ft
// 1.8971, 20 ft 1.5981, 10 ft 1.2990. Trimix 10/70 is named as gas setup
// names it.
INSTANTIATE_TEST_SUITE_P(
    Safety, Notes,
    ::testing::Values(
        // 0.6 x 6.9809 = 4.1885.
        notecase{"Nitrox60At200ft", plan({bottom(200, 20, "Nitrox 60", 0.6f, 0.0f, 3)}, 0.5f, 4),
                 {"dive.plan:3: warning: PO2 4.19 atm breathing Nitrox 60 at 200 ft on the bottom, above the 1.6 atm limit"}},
        // 0.1 x 1.2990 = 0.1299.
        notecase{"Trimix1070At10ft", plan({bottom(10, 30, "TMX 10%O2/70%He", 0.1f, 0.7f, 5)}, 0.0f, 6),
                 {"dive.plan:5: warning: PO2 0.13 atm breathing TMX 10%O2/70%He at 10 ft on the bottom, below the "
                  "0.16 atm minimum (hypoxic)"}},
        // The bottom gas alone on the way up: 0.698 atm at 200 ft and 0.1897 at
        // 30 ft are fine, 0.15981 at 20 ft reads 0.16 with two decimals and
        // 0.160 with three, so it takes four.
        notecase{"Trimix1070StopsWithoutDecoGas",
                 plan({bottom(200, 20, "TMX 10%O2/70%He", 0.1f, 0.7f, 7), stop(40, 2, "TMX 10%O2/70%He", 0.1f, 0.7f, 8),
                       stop(30, 4, "TMX 10%O2/70%He", 0.1f, 0.7f, 8), stop(20, 7, "TMX 10%O2/70%He", 0.1f, 0.7f, 8),
                       stop(10, 15, "TMX 10%O2/70%He", 0.1f, 0.7f, 8)},
                      0.2f, 9),
                 {"dive.plan:8: warning: PO2 0.1598 atm breathing TMX 10%O2/70%He at the 20 ft stop, below the 0.16 atm "
                  "minimum (hypoxic)",
                  "dive.plan:8: warning: PO2 0.13 atm breathing TMX 10%O2/70%He at the 10 ft stop, below the 0.16 atm "
                  "minimum (hypoxic)"}},
        // Oxygen at 20 ft is 1.598 atm, under the limit; the dose of 200 min
        // at 0.0222 a minute is 444 %.
        notecase{"OxygenAt20ftFor200min", plan({bottom(20, 200, "100% O2", 1.0f, 0.0f, 2)}, 4.44f, 3),
                 {"dive.plan:3: warning: CNS oxygen dose 444 %, above the 100 % limit"}},
        // Nitrox 60 as the only gas owes stops on itself: 1.67 atm at 60 ft, 1.49
        // at 50 ft. Notes keep the order of the plan's lines, the dose last.
        notecase{"BottomGasToxicAtAStop",
                 plan({bottom(130, 20, "Nitrox 60", 0.6f, 0.0f, 4), stop(60, 1, "Nitrox 60", 0.6f, 0.0f, 5),
                       stop(50, 2, "Nitrox 60", 0.6f, 0.0f, 5)},
                      1.3f, 5),
                 {"dive.plan:4: warning: PO2 2.93 atm breathing Nitrox 60 at 130 ft on the bottom, above the 1.6 atm "
                  "limit",
                  "dive.plan:5: warning: PO2 1.68 atm breathing Nitrox 60 at the 60 ft stop, above the 1.6 atm limit",
                  "dive.plan:5: warning: CNS oxygen dose 130 %, above the 100 % limit"}},
        // The float 0.16 is 0.1599999964, and the surface is 1 atm exactly:
        // the ascent would refuse this gas there too.
        notecase{"SixteenPercentAtTheSurface", plan({bottom(0, 10, "TMX 16%O2/40%He", 0.16f, 0.4f, 2)}, 0.0f, 3),
                 {"dive.plan:2: warning: PO2 0.159999996 atm breathing TMX 16%O2/40%He at 0 ft on the bottom, below "
                  "the 0.16 atm minimum (hypoxic)"}},
        // 1.004 is 100.4 %, which whole percent would show as the limit.
        notecase{"DoseJustAboveTheLimit", plan({bottom(60, 30, "Air", 0.21f, 0.0f, 2)}, 1.004f, 3),
                 {"dive.plan:3: warning: CNS oxygen dose 100.4 %, above the 100 % limit"}},
        notecase{"DoseAtTheLimit", plan({bottom(60, 30, "Air", 0.21f, 0.0f, 2)}, 1.0f, 3), {}},
        // Nitrox 50 at 66 ft is 1.487 atm, Nitrox 60 at 50 ft 1.497; a 10 %
        // gas at 30 ft is 0.1897.
        notecase{"GasesWithinTheLimits",
                 plan({bottom(66, 10, "Nitrox 50", 0.5f, 0.0f, 2), bottom(50, 10, "Nitrox 60", 0.6f, 0.0f, 3),
                       stop(30, 5, "TMX 10%O2/70%He", 0.1f, 0.7f, 4)},
                      0.9f, 5),
                 {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The worked dive, air at 130 ft for 25 min with Nitrox 50 from 60 ft and
// oxygen from 20 ft, is well inside every limit: 1.03 atm on the bottom,
// 1.40 on Nitrox 50 at 60 ft, 1.60 (1.598) on oxygen at 20 ft.
TEST(Safety, WorkedDiveHasNoNote)
{
    const plantable t =
        plan({bottom(130, 25, "Air", 0.21f, 0.0f, 2), stop(60, 1, "Nitrox 50", 0.5f, 0.0f, 3),
              stop(50, 2, "Nitrox 50", 0.5f, 0.0f, 3), stop(40, 3, "Nitrox 50", 0.5f, 0.0f, 3),
              stop(30, 5, "Nitrox 50", 0.5f, 0.0f, 3), stop(20, 8, "100% O2", 1.0f, 0.0f, 3),
              stop(10, 14, "100% O2", 1.0f, 0.0f, 3)},
             0.35f, 4);
    EXPECT_EQ(lines(t), texts{});
}

TEST(Safety, ContingencyNoteNamesTheContingency)
{
    const plantable t = plan({bottom(200, 20, "Nitrox 60", 0.6f, 0.0f, 3)}, 1.5f, 4);
    EXPECT_EQ(lines(t, "10 ft deeper, 200 ft"),
              (texts{"dive.plan:3: warning: contingency 10 ft deeper, 200 ft: PO2 4.19 atm breathing Nitrox 60 at "
                     "200 ft on the bottom, above the 1.6 atm limit",
                     "dive.plan:4: warning: contingency 10 ft deeper, 200 ft: CNS oxygen dose 150 %, above the 100 % "
                     "limit"}));
}

// One definition of PO2 for the stop's gas choice and the notes: at every
// stop depth a marked gas that the choice permits (PO2 from 0.16 to the
// plan's 1.6 atm) gives no note on that stop, and one that it refuses does.
// The bottom gas holds no oxygen, so a permitted marked gas always wins.
TEST(Safety, NotesAgreeWithTheStopsGasChoice)
{
    mix gases[9];
    for (mix& g : gases)
        g.setup(1.0f, 0.0f, 0.0f, 0.5f, "none");
    mix* list[9];
    for (int i = 0; i < 9; ++i)
        list[i] = &gases[i];
    const std::int16_t marks[9] = {0, 1, 0, 0, 0, 0, 0, 0, 0};
    for (int percent = 1; percent <= 100; ++percent) {
        gases[1].o2 = static_cast<float>(static_cast<double>(percent) / 100.0);
        for (std::int16_t depth = 10; depth <= 400; depth = static_cast<std::int16_t>(depth + 10)) {
            const bool permitted = stopgas_for(list, 0, marks, depth, 1.6f) == 1;
            const plantable t = plan({stop(depth, 1, "gas b", gases[1].o2, 0.0f, 2)}, 0.0f, 3);
            EXPECT_EQ(planning::safetynotes(t).empty(), permitted) << percent << " % at " << depth << " ft";
        }
    }
}

}  // namespace

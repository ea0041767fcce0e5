// Whole program sessions, from the start-up dialogue to the finished ascent:
// the model, the bias and the maximum decompression PO2 answered at start-up
// are seen in the stops the planner lists, and a stop that never clears ends
// the program with its message.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/plansession.h"

struct programcase {
    const char* what;
    const char* startup;  // breathing rate, model, bias and PO2 answers
    int compartments;
    std::vector<std::string> plan;
    std::vector<std::string> bars;  // the graph after the ascent
};

void PrintTo(const programcase& c, std::ostream* out) { *out << c.what; }

class StartupAnswers : public ::testing::TestWithParam<programcase> {};

// Air at the bottom, Nitrox 50 and Nitrox 60 marked for the ascent. A stop's
// ambient pressure is depth / 33.44 + 1 atm, and a gas's PO2 there its oxygen
// fraction times that:
//   70 ft: 3.0933 atm; Nitrox 50 1.5467, permitted by 1.6 only.
//   60 ft: 2.7943 atm; Nitrox 50 1.3971, permitted from 1.4 up; Nitrox 60
//          1.6766, never.
//   50 ft: 2.4952 atm; Nitrox 60 1.4971, permitted by 1.5 and 1.6, refused
//          by 1.45 and 1.4, which leave Nitrox 50 (1.2476).
//   40 ft: 2.1962 atm; Nitrox 60 1.3177, always permitted.
// So the 70 ft stop tells 1.6 from 1.5 and less, and the 50 ft stop 1.5 and
// more from 1.45 and less. The bias (1.0, 0.95, 0.9, 0.8 for a to d) sets the
// first stop and the stop times; those were worked out minute by minute apart
// from the program, from the half-time law and the published half-times and
// coefficients.
TEST_P(StartupAnswers, DecideTheStopsGasesAndTimes)
{
    const programcase& c = GetParam();
    const std::string dive = c.compartments == 16 ? "la250\r40\rdfg\r" : "la150\r30\rdfg\r";
    EXPECT_EQ(runprogram(std::string(c.startup) + dive), 2) << "the main menu waits for a key";
    EXPECT_EQ(script::keysleft(), 0u);
    expectscreen(mainmenurows(), graphrows(c.bars, "0.00"), planrows(c.plan));
    EXPECT_EQ(offcolour(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Sessions, StartupAnswers,
    ::testing::Values(
        programcase{"16 compartments bias a default 1.6",
                    "ibay",
                    16,
                    {"250ft / 40min Air", "110ft / 42min Air", "100ft / 44min Air", " 90ft / 47min Air",
                     " 80ft / 51min Air", " 70ft / 54min Nitrox 50", " 60ft / 59min Nitrox 50",
                     " 50ft / 66min Nitrox 60", " 40ft / 75min Nitrox 60", " 30ft / 88min Nitrox 60",
                     " 20ft / 106min Nitrox 60", " 10ft / 147min Nitrox 60"},
                    {"", "", "", "", "*", "****", "*******", "*********", "**********", "*********", "********",
                     "********", "********", "*******", "******", "****"}},
        programcase{"16 compartments bias b default 1.6",
                    "ibby",
                    16,
                    {"250ft / 40min Air", "110ft / 42min Air", "100ft / 45min Air", " 90ft / 47min Air",
                     " 80ft / 51min Air", " 70ft / 55min Nitrox 50", " 60ft / 60min Nitrox 50",
                     " 50ft / 67min Nitrox 60", " 40ft / 76min Nitrox 60", " 30ft / 90min Nitrox 60",
                     " 20ft / 108min Nitrox 60", " 10ft / 152min Nitrox 60"},
                    {"", "", "", "", "*", "****", "*******", "*********", "**********", "*********", "********",
                     "********", "*********", "*******", "******", "*****"}},
        programcase{"16 compartments bias c default 1.5",
                    "ibcy",
                    16,
                    {"250ft / 40min Air", "110ft / 42min Air", "100ft / 45min Air", " 90ft / 48min Air",
                     " 80ft / 52min Air", " 70ft / 57min Air", " 60ft / 63min Nitrox 50", " 50ft / 70min Nitrox 60",
                     " 40ft / 79min Nitrox 60", " 30ft / 94min Nitrox 60", " 20ft / 114min Nitrox 60",
                     " 10ft / 162min Nitrox 60"},
                    {"", "", "", "", "", "***", "******", "*********", "**********", "*********", "********",
                     "********", "*********", "*******", "******", "*****"}},
        programcase{"16 compartments bias c PO2 typed as 1.45",
                    "ibcn1.45\ry",
                    16,
                    {"250ft / 40min Air", "110ft / 42min Air", "100ft / 45min Air", " 90ft / 48min Air",
                     " 80ft / 52min Air", " 70ft / 57min Air", " 60ft / 63min Nitrox 50", " 50ft / 71min Nitrox 50",
                     " 40ft / 80min Nitrox 60", " 30ft / 95min Nitrox 60", " 20ft / 115min Nitrox 60",
                     " 10ft / 164min Nitrox 60"},
                    {"", "", "", "", "", "***", "******", "*********", "**********", "*********", "********",
                     "********", "*********", "*******", "******", "*****"}},
        programcase{"16 compartments bias d default 1.4",
                    "ibdy",
                    16,
                    {"250ft / 40min Air", "120ft / 41min Air", "110ft / 43min Air", "100ft / 46min Air",
                     " 90ft / 49min Air", " 80ft / 54min Air", " 70ft / 59min Air", " 60ft / 65min Nitrox 50",
                     " 50ft / 74min Nitrox 50", " 40ft / 84min Nitrox 60", " 30ft / 100min Nitrox 60",
                     " 20ft / 123min Nitrox 60", " 10ft / 176min Nitrox 60"},
                    {"", "", "", "", "", "**", "*****", "********", "**********", "*********", "*********",
                     "*********", "*********", "********", "******", "*****"}},
        programcase{"16 compartments bias d PO2 typed as 1.5",
                    "ibdn1.5\ry",
                    16,
                    {"250ft / 40min Air", "120ft / 41min Air", "110ft / 43min Air", "100ft / 46min Air",
                     " 90ft / 49min Air", " 80ft / 54min Air", " 70ft / 59min Air", " 60ft / 65min Nitrox 50",
                     " 50ft / 73min Nitrox 60", " 40ft / 83min Nitrox 60", " 30ft / 99min Nitrox 60",
                     " 20ft / 121min Nitrox 60", " 10ft / 175min Nitrox 60"},
                    {"", "", "", "", "", "**", "*****", "********", "**********", "*********", "*********",
                     "*********", "*********", "*******", "******", "*****"}},
        programcase{"12 compartments bias c default 1.5",
                    "iacy",
                    12,
                    {"150ft / 30min Air", " 60ft / 31min Nitrox 50", " 50ft / 33min Nitrox 60",
                     " 40ft / 35min Nitrox 60", " 30ft / 39min Nitrox 60", " 20ft / 47min Nitrox 60",
                     " 10ft / 61min Nitrox 60"},
                    {"", "**", "*****", "********", "**********", "**********", "**********", "*********",
                     "********", "*******", "*******", "******"}},
        programcase{"12 compartments bias c PO2 typed as 1.45",
                    "iacn1.45\ry",
                    12,
                    {"150ft / 30min Air", " 60ft / 31min Nitrox 50", " 50ft / 33min Nitrox 50",
                     " 40ft / 35min Nitrox 60", " 30ft / 40min Nitrox 60", " 20ft / 47min Nitrox 60",
                     " 10ft / 62min Nitrox 60"},
                    {"", "**", "*****", "********", "**********", "**********", "**********", "*********",
                     "********", "*******", "*******", "******"}},
        programcase{"12 compartments bias d default 1.4",
                    "iady",
                    12,
                    {"150ft / 30min Air", " 60ft / 32min Nitrox 50", " 50ft / 34min Nitrox 50",
                     " 40ft / 37min Nitrox 60", " 30ft / 42min Nitrox 60", " 20ft / 52min Nitrox 60",
                     " 10ft / 70min Nitrox 60"},
                    {"", "*", "****", "******", "*********", "**********", "**********", "**********",
                     "*********", "********", "*******", "******"}}),
    [](const auto& info) { return testname(info.param.what); });

// Q at the main menu ends the run with status 0, and no key after it is read.
TEST(WholeProgram, QuitEndsWithStatusZero)
{
    for (const char* keys : {"ibayqla", "iadn2\ryQla"}) {
        SCOPED_TRACE(testing::PrintToString(std::string(keys)));
        EXPECT_EQ(runprogram(keys), 0);
        EXPECT_EQ(script::keysleft(), 2u);
        expectscreen(mainmenurows(), emptygraph(keys[1] == 'b' ? 16 : 12), planrows());
    }
}

// Trimix 18/45 at 200 ft for 20 min on 16 compartments: a bar is the load of
// nitrogen and helium together, less 0.8 atm, against the M-value less 0.8,
// in tenths rounded up. Compartment 1 is almost saturated: about 2.5 atm of
// nitrogen and 3.1 of helium against 2.2 + 1 / 0.82 = 3.42 atm, 1.85 of its
// limit, the longest bar with its marker; on nitrogen alone it would be 0.66,
// 7 tenths. Compartment 16 has taken up 0.04 atm of nitrogen (half-time 635
// min) over the 0.75 it starts with, and 0.18 atm of helium (240 min): its
// nitrogen alone, 0.79 atm, stays under the 0.8, so its bar is helium's. The
// bars are the accepted program's.
TEST(WholeProgram, ATrimixLoadCountsItsHeliumInTheBars)
{
    EXPECT_EQ(runprogram("dbay" "ghn18\r45\rx" "lh200\r20\r"), 2) << "the main menu waits for a key";
    EXPECT_EQ(script::keysleft(), 0u);
    const std::string full = "**********##########>";
    expectscreen(mainmenurows(),
                 graphrows({"**********#########>", full, full, full, full, full, full, "**********#########>",
                            "**********#####", "**********##", "**********", "*********", "********", "******",
                            "*****", "****"},
                           "74.19"),
                 planrows({"200ft / 20min TMX 18%O2/45%He"}));
}

struct limitcase {
    const char* what;
    const char* keys;
    std::vector<std::string> plan;  // the plan window when the program ends
    int row;                        // the screen row the message lands on, whole
    const char* shown;
};

void PrintTo(const limitcase& c, std::ostream* out) { *out << c.what; }

class StopLimit : public ::testing::TestWithParam<limitcase> {};

// The ascent ends the program with status 1 and its message, plainly printed
// where the cursor stood; the stop given up gets no plan line.
TEST_P(StopLimit, EndsTheProgramWithItsMessage)
{
    const limitcase& c = GetParam();
    EXPECT_EQ(runprogram(c.keys), 1);
    EXPECT_EQ(script::lastmessage(), "16HR Decompression stop time limit exceeded");
    EXPECT_EQ(script::rowtext(c.row), padded(c.shown, 80));
    const windowrows plan = planrows(c.plan);
    for (int row = 1; row <= 25; ++row) {
        if (row == c.row)
            continue;
        EXPECT_EQ(script::rowtext(row, 49, 80), padded(plan[static_cast<std::size_t>(row - 1)], plan_window_width))
            << "screen row " << row;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sessions, StopLimit,
    ::testing::Values(
        // A gas of nitrogen alone at 10 ft: after 9999 min every compartment
        // holds 1.2990 atm (10 / 33.44 + 1), and compartments 13 to 16
        // tolerate (1.2990 - 0.255) x 0.962 = 1.0044 atm, a ceiling of 0.15 ft
        // that the same gas at the 10 ft stop never lowers. The message
        // follows the deco gas list's last row.
        limitcase{"16 compartments on nitrogen alone",
                  "ibay" "gan0\r0\rx" "la10\r9999\r" "d\r",
                  {" 10ft / 9999min Nitrox  0"},
                  15,
                  "(ENTER) when done16HR Decompression stop time limit exceeded"},
        // Bias b on the 12-compartment model: air at 10 ft tends to 34.32 ft,
        // above the slowest compartments' M-values. A stop line written
        // before leaves the cursor at the menu window's top left, and the
        // message covers the graph's labels up to "00%".
        limitcase{"12 compartments bias b on air",
                  "iaby" "la100\r60\r" "d\r",
                  {"100ft / 60min Air", " 30ft / 70min Air", " 20ft / 90min Air"},
                  1,
                  "16HR Decompression stop time limit exceeded00%  Dive plan"}),
    [](const auto& info) { return testname(info.param.what); });

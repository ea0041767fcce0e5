// The safety notes as the user of the real program gets them: one line each
// on standard error, the tables on standard output exactly as the
// interactive program prints them for the same answers, exit status 0; the
// notes and the oxygen toxicity units in the JSON and the CSV.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <charconv>
#include <string>
#include <vector>

#include "tests/binary.h"
#include "tests/printedsession.h"

namespace {

// The start-up answers of a plan file without settings: rate 0.5, the
// 16-compartment model, normal bias, its PO2 of 1.6 accepted.
const std::string startup = "dbay";

// The one table the interactive program prints for `keys`, as a plan file
// gives it: "\n" line ends and no form feed.
std::string printed(const std::string& keys)
{
    const printedsession s = runprinted(keys);
    EXPECT_EQ(s.tables.size(), 1u);
    std::string text;
    for (const tablelines& table : s.tables)
        for (const std::string& line : table)
            text += line + "\n";
    return text;
}

struct dive {
    const char* name;
    const char* plan;
    std::string keys;  // the same answers typed, after the start-up
    const char* err;   // standard error, "<stdin>" being the plan file's name
};

// Gas h is set to trimix 10/70 where a dive needs it. PO2 at 33.44 ft per
// atmosphere: Nitrox 60 at 200 ft 0.6 x 6.9809 = 4.1885; 10/70 at 10 ft
// 0.1 x 1.2990 = 0.1299, at 20 ft 0.1 x 1.5981 = 0.15981; oxygen at 20 ft
// 1.598. CNS dose at 33 ft per atmosphere: Nitrox 60 at 200 ft is 4.24 atm,
// past the table's end, twice the limit a minute, 20 min 4000 %; oxygen at
// 20 ft is 1.606 atm, 0.0222 a minute, 200 min 444 %.
const dive dives[] = {
    {"Nitrox60At200ft", "level g 200 20\ndeco\n", "lg200\r20\rd\r",
     "<stdin>:1: warning: PO2 4.19 atm breathing Nitrox 60 at 200 ft on the bottom, above the 1.6 atm limit\n"
     "<stdin>:2: warning: CNS oxygen dose 4000 %, above the 100 % limit\n"},
    {"Trimix1070At10ft", "gas h 10 70\nlevel h 10 30\n", "ghn10\r70\rxlh10\r30\r",
     "<stdin>:2: warning: PO2 0.13 atm breathing TMX 10%O2/70%He at 10 ft on the bottom, below the 0.16 atm "
     "minimum (hypoxic)\n"},
    {"Trimix1070To200ftWithoutDecoGas", "gas h 10 70\nlevel h 200 20\ndeco\n", "ghn10\r70\rxlh200\r20\rd\r",
     "<stdin>:3: warning: PO2 0.1598 atm breathing TMX 10%O2/70%He at the 20 ft stop, below the 0.16 atm "
     "minimum (hypoxic)\n"
     "<stdin>:3: warning: PO2 0.13 atm breathing TMX 10%O2/70%He at the 10 ft stop, below the 0.16 atm "
     "minimum (hypoxic)\n"},
    {"OxygenAt20ftFor200min", "level i 20 200\ntable\n", "li20\r200\r",
     "<stdin>:2: warning: CNS oxygen dose 444 %, above the 100 % limit\n"},
    {"WorkedDive", "level a 130 25\ndeco f i\n", "la130\r25\rdfi\r", ""},
};

TEST(SafetyNotesOfAPlanFile, GoToStandardErrorAndLeaveTheTableAsPrinted)
{
    for (const dive& d : dives) {
        SCOPED_TRACE(d.name);
        const outcome run = runplan(d.plan);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, d.err);
        const std::string table = printed(startup + d.keys + "PP");
        ASSERT_NE(table, "");
        EXPECT_EQ(run.out, table);
    }
}

TEST(SafetyNotesOfAPlanFile, NameTheFileAndEveryPlanOfIt)
{
    const std::string path = temppath("dive.plan");
    writefile(path, "level i 20 200\ntable\n# a second dive\nlevel g 200 20\n");
    const outcome run = runprogram({"--plan", path});
    std::remove(path.c_str());
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, path + ":2: warning: CNS oxygen dose 444 %, above the 100 % limit\n" + path +
                           ":4: warning: PO2 4.19 atm breathing Nitrox 60 at 200 ft on the bottom, above the 1.6 atm "
                           "limit\n" +
                           path + ":4: warning: CNS oxygen dose 4000 %, above the 100 % limit\n");
}

// A plan that the end of the file finishes has its dose noted on the file's
// last line, comments and blank lines after its last directive included.
TEST(SafetyNotesOfAPlanFile, NoteTheDoseOfTheLastPlanOnTheLastLine)
{
    const outcome run = runplan("level i 20 200\n# oxygen at 20 ft\n\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "<stdin>:3: warning: CNS oxygen dose 444 %, above the 100 % limit\n");
}

TEST(SafetyNotesOfAPlanFile, ComeWhenPrintingToo)
{
    const std::string printer = temppath("printer");
    const outcome run = runplan("level i 20 200\n", {"--print"}, {"TESKPLAN_PRINTER=" + printer});
    const std::string job = filetext(printer);
    std::remove(printer.c_str());
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "<stdin>:1: warning: CNS oxygen dose 444 %, above the 100 % limit\n");
    EXPECT_NE(job.find("  CNS Oxygen Dose = 444%\r\n\f"), std::string::npos) << job;
    EXPECT_EQ(job.find("warning"), std::string::npos) << job;
}

// With Nitrox 60 as its deco gas the 10/70 dive is sound, and so are its
// deeper and longer contingencies; without it the stops at 20 and 10 ft are
// breathed on the bottom gas.
TEST(SafetyNotesOfAPlanFile, NameTheContingencyTheyBelongTo)
{
    const outcome run = runplan("gas h 10 70\nlevel h 200 20\ndeco g\n", {"--contingency"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err,
              "<stdin>:3: warning: contingency Nitrox 60 (gas g) lost: PO2 0.1598 atm breathing TMX 10%O2/70%He at the "
              "20 ft stop, below the 0.16 atm minimum (hypoxic)\n"
              "<stdin>:3: warning: contingency Nitrox 60 (gas g) lost: PO2 0.13 atm breathing TMX 10%O2/70%He at the "
              "10 ft stop, below the 0.16 atm minimum (hypoxic)\n");
    EXPECT_EQ(run.out.find("warning"), std::string::npos);
}

TEST(SafetyNotesOfAPlanFile, JsonListsEachTablesNotesAndUnits)
{
    const outcome run = runplan("gas h 10 70\nlevel h 200 20\ndeco g\n", {"--contingency", "--format", "json"});
    ASSERT_EQ(run.status, 0);
    const nlohmann::json tables = nlohmann::json::parse(run.out)["tables"];
    ASSERT_EQ(tables.size(), 5u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(tables[i]["warnings"], nlohmann::json::array()) << i;
        EXPECT_TRUE(tables[i]["otu"].is_number()) << i;
    }
    EXPECT_EQ(tables[4]["warnings"],
              nlohmann::json::array({"contingency Nitrox 60 (gas g) lost: PO2 0.1598 atm breathing TMX 10%O2/70%He at "
                                     "the 20 ft stop, below the 0.16 atm minimum (hypoxic)",
                                     "contingency Nitrox 60 (gas g) lost: PO2 0.13 atm breathing TMX 10%O2/70%He at "
                                     "the 10 ft stop, below the 0.16 atm minimum (hypoxic)"}));
}

// The worked dive's table: air at 130 ft to 25 min, Nitrox 50 at 30 ft to 26,
// oxygen at 20 ft to 29 and at 10 ft to 33. Units a minute
// ((PO2 - 0.5) / 0.5)^0.83, PO2 at 33.44 ft per atmosphere:
//   air 130 ft       0.21 x 4.887560 = 1.026388, 1.052775^0.83 = 1.043611, x 25 = 26.0903
//   Nitrox 50 30 ft  0.5 x 1.897129 = 0.948565,  0.897129^0.83 = 0.913839, x 1  =  0.9138
//   oxygen 20 ft     1.598086,                   2.196172^0.83 = 1.921247, x 3  =  5.7637
//   oxygen 10 ft     1.299043,                   1.598086^0.83 = 1.475666, x 4  =  5.9027
//   total                                                                          38.6705
TEST(SafetyNotesOfAPlanFile, OxygenToxicityUnitsOfTheWorkedDive)
{
    const outcome json = runplan("level a 130 25\ndeco f i\n", {"--format", "json"});
    ASSERT_EQ(json.status, 0);
    const nlohmann::json table = nlohmann::json::parse(json.out)["tables"][0];
    ASSERT_EQ(table["text"][5], "130ft / 25min Air");
    ASSERT_EQ(table["text"][6], " 30ft / 26min Nitrox 50");
    ASSERT_EQ(table["text"][7], " 20ft / 29min 100% O2");
    ASSERT_EQ(table["text"][8], " 10ft / 33min 100% O2");
    EXPECT_NEAR(table["otu"].get<double>(), 38.6705, 0.0005);
    EXPECT_EQ(json.err, "");

    const outcome csv = runplan("level a 130 25\ndeco f i\n", {"--format", "csv"});
    ASSERT_EQ(csv.status, 0);
    const std::string total = "\n1,,,16,normal,0.5,1.6,total,2,,,,,,,,,";
    const std::size_t at = csv.out.find(total);
    ASSERT_NE(at, std::string::npos) << csv.out;
    // cns, then otu, then the empty note.
    const std::string rest = csv.out.substr(at + total.size());
    const std::string otu = rest.substr(rest.find(',') + 1, rest.rfind(',') - rest.find(',') - 1);
    double units = 0.0;
    std::from_chars(otu.data(), otu.data() + otu.size(), units);
    EXPECT_NEAR(units, 38.6705, 0.0005) << rest;
}

}  // namespace

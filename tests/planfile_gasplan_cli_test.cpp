// The gas plan as the user of the real program gets it: errors in its
// directives (status 2, one line), its safety notes on standard error (status
// 0), the worst contingency of each gas, the JSON and CSV fields, and a file
// without its directives as before.
//
// Figures by hand, with Z and P_of of the script in gasplan_test.cpp:
//   2x77.4cuft@3000psi holds 154.8 cu ft in 22.0393 l (103.2 usable with thirds);
//   air 130 ft for 25 min at 0.5 cu ft/min: 25 * 0.5 * 163/33 = 61.74 cu ft;
//   40cuft@3000psi holds 40.0 cu ft (26.7 with thirds); its minimum gas of
//   39.52 cu ft is P_of(39.515 * L / 5.6949) = 2958.6 psi.
//   10l 190bar of air holds 10 * 190 / Z(190) = 65.15 cu ft: 61.74 leave 9.62 bar;
//   its minimum gas is 111.6 bar.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sstream>
#include <string>
#include <vector>

#include "tests/binary.h"

namespace {

struct wrongline {
    const char* name;
    const char* plan;
    const char* err;
};

const wrongline wronglines[] = {
    {"a size without a unit", "cylinder a 12 232bar\n",
     "<stdin>:1: cylinder size must be [Nx]Ccuft@Rpsi or [Nx]Wl, not \"12\"\n"},
    {"a rated size without cu ft", "cylinder a 77.4@3000psi\n",
     "<stdin>:1: cylinder size must be [Nx]Ccuft@Rpsi or [Nx]Wl, not \"77.4@3000psi\"\n"},
    {"no cylinders", "level a 60 10\ncylinder a 0x12l 232bar\n",
     "<stdin>:2: cylinder count must be a whole number from 1 to 99, not \"0x12l\"\n"},
    {"a count that is no whole number", "cylinder a 1.5x12l 232bar\n",
     "<stdin>:1: cylinder count must be a whole number from 1 to 99, not \"1.5x12l\"\n"},
    {"a fill above 500 bar", "cylinder a 12l 501bar\n", "<stdin>:1: fill must be from 1 to 500 bar, not \"501bar\"\n"},
    {"a fill above 7250 psi", "cylinder a 77.4cuft@5000psi 7251psi\n",
     "<stdin>:1: fill must be from 1 to 7250 psi, not \"7251psi\"\n"},
    {"a fill above 1.5 times the rating", "cylinder a 77.4cuft@3000psi 4501psi\n",
     "<stdin>:1: fill must not be above 1.5 times the rated 3000 psi, not \"4501psi\"\n"},
    {"a negative water volume", "cylinder a -12l 232bar\n",
     "<stdin>:1: water volume must be a positive finite number, not \"-12l\"\n"},
    {"a negative rated volume", "cylinder a 2x-77.4cuft@3000psi\n",
     "<stdin>:1: cylinder volume must be a positive finite number, not \"2x-77.4cuft@3000psi\"\n"},
    {"a fill that is no number", "cylinder a 12l nanbar\n",
     "<stdin>:1: fill must be a positive finite number, not \"nanbar\"\n"},
    {"an infinite rating", "cylinder a 77.4cuft@infpsi\n",
     "<stdin>:1: rated pressure must be a positive finite number, not \"infpsi\"\n"},
    {"a metric fill in psi", "cylinder a 12l 3000psi\n",
     "<stdin>:1: fill must be a pressure in bar, not \"3000psi\"\n"},
    {"a metric cylinder without its fill", "cylinder a 12l\n",
     "<stdin>:1: a cylinder of \"12l\" needs its fill in bar: cylinder S [Nx]Wl Pbar\n"},
    {"no such slot", "cylinder j 12l 232bar\n", "<stdin>:1: gas must be a letter from a to i, not \"j\"\n"},
    {"too many words", "cylinder a 12l 232bar 200bar\n",
     "<stdin>:1: usage: cylinder S [Nx]Ccuft@Rpsi [Fpsi] or cylinder S [Nx]Wl Pbar\n"},
    {"an unknown reserve", "reserve quarters\n",
     "<stdin>:1: reserve must be thirds, halves or none, not \"quarters\"\n"},
    {"a reserve without its word", "reserve\n", "<stdin>:1: usage: reserve thirds|halves|none\n"},
    {"a minimum gas factor of 0", "mingas 0 4\n", "<stdin>:1: mingas FACTOR must be a number from 1 to 10, not \"0\"\n"},
    {"negative minutes of minimum gas", "mingas 4 -1\n",
     "<stdin>:1: mingas MINUTES must be a number from 0 to 60, not \"-1\"\n"},
};

TEST(GasPlanErrors, OneLineAndStatusTwo)
{
    for (const wrongline& w : wronglines) {
        SCOPED_TRACE(w.name);
        const outcome o = runplan(w.plan);
        EXPECT_EQ(o.status, 2);
        EXPECT_EQ(o.out, "");
        EXPECT_EQ(o.err, w.err);
    }
}

struct noted {
    const char* name;
    const char* plan;
    bool contingency;
    const char* err;
};

const noted notedplans[] = {
    {"the worked dive has gas to spare", "cylinder a 2x77.4cuft@3000psi\nreserve thirds\nlevel a 130 25\ndeco f i\n",
     true, ""},
    // 45 * 0.5 * 163/33 = 111.14 cu ft, all on the bottom: 806 psi left, minimum gas 730 psi.
    {"more than a third, without a reserve", "cylinder a 2x77.4cuft@3000psi\nlevel a 130 45\ndeco f\n", false, ""},
    {"more than a third, with thirds", "cylinder a 2x77.4cuft@3000psi\nreserve thirds\nlevel a 130 45\ndeco f\n",
     false,
     "<stdin>:1: warning: Air needs 111 cu ft, 2x77.4cuft@3000psi holds 154.8 cu ft (103.2 usable with thirds)\n"},
    {"more than the cylinder holds", "level a 130 25\ncylinder a 40cuft@3000psi\ndeco f i\n", false,
     "<stdin>:2: warning: Air needs 62 cu ft, 40cuft@3000psi holds 40.0 cu ft; it ends at 0 psi, below 145 psi; "
     "the bottom leaves 0 psi, below its minimum gas of 2959 psi\n"},
    {"more than the cylinder holds, with thirds", "reserve thirds\ncylinder a 40cuft@3000psi\nlevel a 130 25\ndeco f i\n",
     false,
     "<stdin>:2: warning: Air needs 62 cu ft, 40cuft@3000psi holds 40.0 cu ft (26.7 usable with thirds); it ends at "
     "0 psi, below 145 psi; the bottom leaves 0 psi, below its minimum gas of 2959 psi\n"},
    {"an end below 10 bar that rounds to it", "cylinder a 10l 190bar\nlevel a 130 25\ndeco f i\n", false,
     "<stdin>:1: warning: Air needs 62 cu ft, 10l 190bar holds 65.1 cu ft; it ends at 9.6 bar, below 10 bar; "
     "the bottom leaves 10 bar, below its minimum gas of 112 bar\n"},
    // The plan needs 35 * 0.5 * 163/33 = 86.44 cu ft. Both deeper and longer:
    // 40 * 0.5 * 173/33 = 104.85 cu ft. Nitrox 50 lost: 116.53 cu ft, the
    // ascent's 30.09 of it on air, a minimum gas of 159.88 cu ft (3113 psi),
    // 1264 psi after the bottom (gasplan_test.cpp).
    {"a lost deco gas makes the back gas short", "cylinder a 2x77.4cuft@3000psi\nreserve thirds\nlevel a 130 35\ndeco f\n",
     true,
     "<stdin>:1: warning: contingency 10 ft deeper and 5 min longer, 40 min at 140 ft: Air needs 105 cu ft, "
     "2x77.4cuft@3000psi holds 154.8 cu ft (103.2 usable with thirds)\n"
     "<stdin>:1: warning: contingency Nitrox 50 (gas f) lost: Air needs 117 cu ft, 2x77.4cuft@3000psi holds 154.8 "
     "cu ft (103.2 usable with thirds); the bottom leaves 1264 psi, below its minimum gas of 3113 psi\n"},
};

TEST(GasPlanNotes, OnStandardErrorWithStatusZero)
{
    for (const noted& n : notedplans) {
        SCOPED_TRACE(n.name);
        std::vector<std::string> args;
        if (n.contingency)
            args.emplace_back("--contingency");
        const outcome o = runplan(n.plan, args);
        EXPECT_EQ(o.status, 0);
        EXPECT_EQ(o.err, n.err);
        EXPECT_NE(o.out.find("\nGas plan: "), std::string::npos);
        // The notes' texts are in the JSON of their tables too.
        args.insert(args.end(), {"--format", "json"});
        const outcome j = runplan(n.plan, args);
        const nlohmann::json tables = nlohmann::json::parse(j.out)["tables"];
        std::string texts;
        for (const auto& table : tables)
            for (const auto& w : table["warnings"])
                texts += w.get<std::string>() + "\n";
        std::string bare;
        std::istringstream lines(n.err);
        for (std::string line; std::getline(lines, line);)
            bare += line.substr(line.find(": warning: ") + 11) + "\n";
        EXPECT_EQ(texts, bare);
    }
}

const char* const workeddive = "cylinder a 2x77.4cuft@3000psi\nreserve thirds\nlevel a 130 25\ndeco f i\n";

TEST(GasPlanOutput, JsonFieldsOfTheWorkedDive)
{
    const outcome o = runplan(workeddive, {"--format", "json", "--contingency"});
    ASSERT_EQ(o.status, 0);
    const nlohmann::ordered_json tables = nlohmann::ordered_json::parse(o.out)["tables"];
    ASSERT_EQ(tables.size(), 6u);
    // 1733.13 psi at the end; minimum 729.59 psi; the margin 1003.54 psi; the
    // worst, deeper and longer: 30 * 0.5 * 173/33 = 78.64 cu ft, 1411.04 psi
    // left (P_of).
    const nlohmann::ordered_json expected = nlohmann::ordered_json::parse(R"([{"slot": "a", "gas": "Air", "count": 2,
        "water_litres": 11.02, "unit": "psi", "start": 3000.0, "end": 1733.1, "start_volume": 154.8,
        "used": 61.7, "usable": 103.2, "minimum": 729.6, "margin": 1003.5, "turn": 2000.0,
        "worst": {"contingency": "10 ft deeper and 5 min longer, 30 min at 140 ft", "used": 78.6, "end": 1411.0}}])");
    EXPECT_EQ(tables[0]["cylinders"], expected);
    std::string keys;
    for (const auto& item : tables[0].items())
        keys += item.key() + " ";
    EXPECT_EQ(keys, "contingency failed settings lines gases cylinders cns otu warnings line text ");
    // Each contingency has the plan's cylinders and no worst of its own.
    for (std::size_t i = 1; i < tables.size(); ++i) {
        ASSERT_EQ(tables[i]["cylinders"].size(), 1u);
        EXPECT_EQ(tables[i]["cylinders"][0]["worst"], nullptr);
        EXPECT_EQ(tables[i]["cylinders"][0]["start_volume"], 154.8);
    }
}

// The gas plan's objects, their worst and its nulls among them, laid out as
// nlohmann's dump lays out the same values.
TEST(GasPlanOutput, JsonOfTheWorkedDiveIsLaidOutAsTheDump)
{
    const outcome o = runplan(workeddive, {"--format", "json", "--contingency"});
    ASSERT_EQ(o.status, 0);
    const nlohmann::ordered_json read = nlohmann::ordered_json::parse(o.out);
    ASSERT_FALSE(read["tables"][0]["cylinders"][0]["worst"].is_null());
    ASSERT_TRUE(read["tables"][1]["cylinders"][0]["worst"].is_null());
    EXPECT_EQ(read.dump(2) + "\n", o.out);
}

TEST(GasPlanOutput, CsvColumnsAndRows)
{
    const outcome o = runplan(workeddive, {"--format", "csv"});
    ASSERT_EQ(o.status, 0);
    std::istringstream lines(o.out);
    std::string header, line, cylinderrow;
    std::getline(lines, header);
    EXPECT_EQ(header, "table,contingency,heading,model,bias,rate,po2,record,line,depth,runtime,minutes,slot,gas,o2,"
                      "he,cuft,cns,otu,note,count,water_litres,unit,start,end,start_volume,used,usable,minimum,"
                      "margin,turn,worst,worst_used,worst_end");
    while (std::getline(lines, line))
        if (line.find(",cylinder,") != std::string::npos)
            cylinderrow = line;
    EXPECT_EQ(cylinderrow,
              "1,,,16,normal,0.5,1.6,cylinder,1,,,,a,Air,,,,,,,2,11.02,psi,3000,1733.1,154.8,61.7,103.2,729.6,"
              "1003.5,2000,,,");
}

TEST(GasPlanOutput, TextNamesTheWorstContingencyWithinEightyColumns)
{
    const outcome o = runplan(workeddive, {"--contingency"});
    ASSERT_EQ(o.status, 0);
    EXPECT_NE(o.out.find("    minimum   39.5 cu ft, 730 psi; margin 1004 psi; turn 2000 psi\n"
                         "    worst     10 ft deeper and 5 min longer, 30 min at 140 ft\n"
                         "              78.6 cu ft used, 1411 psi left\n"),
              std::string::npos)
        << o.out;
    // The longest names and figures a file takes still fit.
    const outcome wide = runplan(
        "gas h 18 45\ncylinder h 99x999.123456cuft@4999.12345psi 7249.12345psi\nreserve halves\nmingas 9.87654 59.1234\n"
        "level h 300 200\ndeco\n",
        {"--contingency", "--deeper", "9000", "--longer", "9000"});
    ASSERT_EQ(wide.status, 0) << wide.err;
    std::istringstream lines(wide.out);
    for (std::string line; std::getline(lines, line);)
        EXPECT_LE(line.size(), 80u) << line;
}

TEST(GasPlanOutput, PrintedAfterItsTable)
{
    const std::string printer = temppath("printer");
    const outcome o = runplan(workeddive, {"--print"}, {"TESKPLAN_PRINTER=" + printer});
    ASSERT_EQ(o.status, 0) << o.err;
    const std::string job = filetext(printer);
    EXPECT_NE(job.find("  CNS Oxygen Dose = 18%\r\n\r\nGas plan: reserve thirds"), std::string::npos) << job;
    EXPECT_NE(job.find("    cylinders 2x77.4cuft@3000psi\r\n    minimum   39.5 cu ft, 730 psi; margin 1004 psi; "
                       "turn 2000 psi\r\n\f"),
              std::string::npos)
        << job;
}

TEST(GasPlanOutput, AFileWithoutItsDirectivesWritesNoneOfIt)
{
    const char* plan = "level a 130 25\ndeco f i\n";
    const outcome text = runplan(plan, {"--contingency"});
    EXPECT_EQ(text.out.find("Gas plan"), std::string::npos);
    // The header as the program wrote it before cylinders were known.
    const outcome csv = runplan(plan, {"--format", "csv"});
    EXPECT_EQ(csv.out.substr(0, csv.out.find('\n')),
              "table,contingency,heading,model,bias,rate,po2,record,line,depth,runtime,minutes,slot,gas,o2,he,cuft,"
              "cns,otu,note");
    const outcome json = runplan(plan, {"--format", "json", "--contingency"});
    const nlohmann::json tables = nlohmann::json::parse(json.out)["tables"];
    ASSERT_EQ(tables.size(), 6u);
    for (const auto& table : tables)
        EXPECT_FALSE(table.contains("cylinders"));
    // A plan with cylinders prints the same table, the gas plan after it.
    const outcome with = runplan(std::string("cylinder a 12l 232bar\n") + plan);
    const outcome without = runplan(std::string("\n") + plan);
    EXPECT_EQ(with.out.substr(0, without.out.size()), without.out);
    EXPECT_EQ(with.out.substr(without.out.size(), 11), "\nGas plan: ");
}

}  // namespace

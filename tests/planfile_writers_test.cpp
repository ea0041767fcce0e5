// The writers of a run's tables: text as the printer gets it, CSV with its
// quoting, JSON in its documented shape, the printer's job. The tables are
// made by hand, so the expected output is worked out without the engine.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "writers/csv.h"
#include "writers/json.h"
#include "writers/printjob.h"
#include "writers/text.h"

namespace {

using planning::tableout;
using planning::variant;

// A plan to 130 ft for 25 min on air with one stop on Nitrox 50.
tableout mainplan()
{
    // Kind, heading and otu keep their defaults here, so the writers' output for this table has a
    // null contingency in JSON, empty CSV columns for contingency and heading, and no otu value.
    tableout t;
    planning::plantable& p = t.table;
    // The text is set by hand and never derived from the data below, so the two may differ in
    // precision: the line says 62cuft while the gas entry holds 62.5, which shows which of the two
    // a writer used.
    p.text = {"This dive table is experimental", "and potentially unsafe", "", "Dive plan", "--------------------",
              "130ft / 25min Air", " 20ft / 27min Nitrox 50", "", "         Sac Rate = 0.5",
              "              Air -  62cuft", "        Nitrox 50 -   3cuft", "  CNS Oxygen Dose = 12%"};
    // The fields run depth, run time, minutes, slot, gas, oxygen, helium, stop and plan line. The
    // run time includes the row's own minutes, so the stop ends at 25 + 2 = 27. Slots count from
    // 0, so 5 comes out as the letter f.
    p.rows = {{130, 25, 25, 0, "Air", 0.21f, 0.0f, false, 3}, {20, 27, 2, 5, "Nitrox 50", 0.5f, 0.0f, true, 4}};
    p.gases = {{0, "Air", 62.5f}, {5, "Nitrox 50", 3.25f}};
    // A fraction, not a percentage: 0.12 here is the 12% of the text lines, and the CSV and JSON
    // carry it as 0.12.
    p.cns = 0.12f;
    p.rate = 0.5f;
    p.model = 16;
    // Index 0 is written as "normal"; the lost-gas table uses index 3, written as "-20%".
    p.biasindex = 0;
    p.po2 = 1.6f;
    p.line = 5;
    return t;
}

// A contingency that hit the stop-time limit, and one lost gas with its table.
std::vector<tableout> run()
{
    // Its table stays empty, since a failed run has only its heading to show: JSON then leaves out
    // settings, lines and gases, and CSV leaves the setting columns blank in a single "failed"
    // record.
    tableout deeper;
    deeper.kind = variant::deeper;
    // Appears as a number only in the JSON contingency object; text and CSV show it just through
    // the heading.
    deeper.feet = 10;
    deeper.heading = "Contingency: 10 ft deeper, 140 ft: stop time limit exceeded, no table";
    deeper.failed = true;

    tableout lost;
    lost.kind = variant::lostgas;
    lost.lostslot = 5;
    lost.heading = "Contingency: Nitrox 50 (gas f) lost";
    planning::plantable& p = lost.table;
    p.text = {"This dive table is experimental", "and potentially unsafe", "", "Dive plan", "--------------------",
              "130ft / 25min Air", " 20ft / 29min Air", "", "         Sac Rate = 0.5", "              Air -  70cuft",
              "  CNS Oxygen Dose = 9%"};
    // Both rows breathe slot 0, and the stop takes 4 minutes instead of 2, so the run time is 25 +
    // 4 = 29.
    p.rows = {{130, 25, 25, 0, "Air", 0.21f, 0.0f, false, 3}, {20, 29, 4, 0, "Air", 0.21f, 0.0f, true, 4}};
    p.gases = {{0, "Air", 70.0f}};
    p.cns = 0.09f;
    p.rate = 0.5f;
    // Model, bias and PO2 all differ from the main plan's, so a writer that carried the first
    // table's settings over to later ones would fail.
    p.model = 12;
    p.biasindex = 3;
    p.po2 = 1.4f;
    p.line = 5;
    // The quotes inside the warning make CSV double them and JSON escape them.
    lost.warnings = {"PO2 1.65 atm on \"Nitrox 50\" at 40 ft"};
    lost.otu = 17.5f;

    // The order matters: CSV numbers the tables 1, 2, 3 by their position in this list.
    return {mainplan(), deeper, lost};
}

TEST(PlanFileWriters, TextIsThePrintersLinesWithAnEmptyLineBetweenTables)
{
    // A single table has neither a heading line nor an empty line after its last line.
    EXPECT_EQ(writers::writetext({mainplan()}),
              "This dive table is experimental\nand potentially unsafe\n\nDive plan\n--------------------\n"
              "130ft / 25min Air\n 20ft / 27min Nitrox 50\n\n         Sac Rate = 0.5\n"
              "              Air -  62cuft\n        Nitrox 50 -   3cuft\n  CNS Oxygen Dose = 12%\n");
    // The empty line stands only between tables. A heading is followed directly by its own table's
    // first line.
    EXPECT_EQ(writers::writetext(run()),
              "This dive table is experimental\nand potentially unsafe\n\nDive plan\n--------------------\n"
              "130ft / 25min Air\n 20ft / 27min Nitrox 50\n\n         Sac Rate = 0.5\n"
              "              Air -  62cuft\n        Nitrox 50 -   3cuft\n  CNS Oxygen Dose = 12%\n"
              "\n"
              "Contingency: 10 ft deeper, 140 ft: stop time limit exceeded, no table\n"
              "\n"
              "Contingency: Nitrox 50 (gas f) lost\n"
              "This dive table is experimental\nand potentially unsafe\n\nDive plan\n--------------------\n"
              "130ft / 25min Air\n 20ft / 29min Air\n\n         Sac Rate = 0.5\n              Air -  70cuft\n"
              "  CNS Oxygen Dose = 9%\n");
    EXPECT_EQ(writers::writetext({}), "");
}

// The form feed takes the place of the text writer's empty line. It also follows the failed
// contingency, which has only a heading, and the last table.
TEST(PlanFileWriters, PrintJobEjectsAPageAfterEveryTable)
{
    std::string job;
    // The chunks are joined before comparing, so where the job is split is left open.
    for (const std::string& chunk : writers::printjob(run()))
        job += chunk;
    EXPECT_EQ(job,
              "This dive table is experimental\nand potentially unsafe\n\nDive plan\n--------------------\n"
              "130ft / 25min Air\n 20ft / 27min Nitrox 50\n\n         Sac Rate = 0.5\n"
              "              Air -  62cuft\n        Nitrox 50 -   3cuft\n  CNS Oxygen Dose = 12%\n\f"
              "Contingency: 10 ft deeper, 140 ft: stop time limit exceeded, no table\n\f"
              "Contingency: Nitrox 50 (gas f) lost\n"
              "This dive table is experimental\nand potentially unsafe\n\nDive plan\n--------------------\n"
              "130ft / 25min Air\n 20ft / 29min Air\n\n         Sac Rate = 0.5\n              Air -  70cuft\n"
              "  CNS Oxygen Dose = 9%\n\f");
}

TEST(PlanFileWriters, CsvHasAHeaderAndOneRowPerLineGasWarningAndTotal)
{
    // Columns: table contingency heading model bias rate po2 record line depth
    //          runtime minutes slot gas o2 he cuft cns otu note
    const std::string expected =
        "table,contingency,heading,model,bias,rate,po2,record,line,depth,runtime,minutes,slot,gas,o2,he,cuft,cns,otu,"
        "note\n"
        "1,,,16,normal,0.5,1.6,segment,3,130,25,25,a,Air,0.21,0,,,,\n"
        "1,,,16,normal,0.5,1.6,stop,4,20,27,2,f,Nitrox 50,0.5,0,,,,\n"
        "1,,,16,normal,0.5,1.6,gas,,,,,a,Air,,,62.5,,,\n"
        "1,,,16,normal,0.5,1.6,gas,,,,,f,Nitrox 50,,,3.25,,,\n"
        "1,,,16,normal,0.5,1.6,total,5,,,,,,,,,0.12,,\n"
        "2,deeper,\"Contingency: 10 ft deeper, 140 ft: stop time limit exceeded, no table\",,,,,failed,,,,,,,,,,,,\n"
        "3,lost gas,Contingency: Nitrox 50 (gas f) lost,12,-20%,0.5,1.4,segment,3,130,25,25,a,Air,0.21,0,,,,\n"
        "3,lost gas,Contingency: Nitrox 50 (gas f) lost,12,-20%,0.5,1.4,stop,4,20,29,4,a,Air,0.21,0,,,,\n"
        "3,lost gas,Contingency: Nitrox 50 (gas f) lost,12,-20%,0.5,1.4,gas,,,,,a,Air,,,70,,,\n"
        "3,lost gas,Contingency: Nitrox 50 (gas f) lost,12,-20%,0.5,1.4,warning,,,,,,,,,,,,"
        "\"PO2 1.65 atm on \"\"Nitrox 50\"\" at 40 ft\"\n"
        "3,lost gas,Contingency: Nitrox 50 (gas f) lost,12,-20%,0.5,1.4,total,5,,,,,,,,,0.09,17.5,\n";
    EXPECT_EQ(writers::writecsv(run()), expected);
}

TEST(PlanFileWriters, CsvQuotesLineEndsAndQuotes)
{
    tableout t = mainplan();
    // Without rows, only the gas records and the total remain to be written.
    t.table.rows.clear();
    // One gas for each character that forces quoting: comma, quote, line feed and a lone carriage
    // return. Slots 1 to 4 come out as b to e.
    t.table.gases = {{1, "a,b", 1.0f}, {2, "say \"x\"", 2.0f}, {3, "two\nlines", 3.0f}, {4, "cr\rhere", 4.0f}};
    const std::string csv = writers::writecsv({t});
    EXPECT_NE(csv.find(",gas,,,,,b,\"a,b\",,,1,,,\n"), std::string::npos) << csv;
    // The name ends in three quotes: its own quote doubled, then the one closing the field.
    EXPECT_NE(csv.find(",gas,,,,,c,\"say \"\"x\"\"\",,,2,,,\n"), std::string::npos) << csv;
    // The line feed is kept raw inside the quotes, so this one record spans two physical lines.
    EXPECT_NE(csv.find(",gas,,,,,d,\"two\nlines\",,,3,,,\n"), std::string::npos) << csv;
    EXPECT_NE(csv.find(",gas,,,,,e,\"cr\rhere\",,,4,,,\n"), std::string::npos) << csv;
}

TEST(PlanFileWriters, JsonHasTheDocumentedShape)
{
    using json = nlohmann::ordered_json;
    // An ordered_json object compares its keys in order too, so moving a key in the writer fails
    // the test even when the values agree.
    const json expected = json::parse(R"({"tables": [
      {"contingency": null, "failed": false,
       "settings": {"model": 16, "bias": "normal", "rate": 0.5, "po2": 1.6},
       "lines": [
         {"depth": 130, "runtime": 25, "minutes": 25, "slot": "a", "gas": "Air", "o2": 0.21, "he": 0,
          "stop": false, "line": 3},
         {"depth": 20, "runtime": 27, "minutes": 2, "slot": "f", "gas": "Nitrox 50", "o2": 0.5, "he": 0,
          "stop": true, "line": 4}],
       "gases": [{"slot": "a", "gas": "Air", "cuft": 62.5}, {"slot": "f", "gas": "Nitrox 50", "cuft": 3.25}],
       "cns": 0.12, "warnings": [], "line": 5,
       "text": ["This dive table is experimental", "and potentially unsafe", "", "Dive plan",
                "--------------------", "130ft / 25min Air", " 20ft / 27min Nitrox 50", "",
                "         Sac Rate = 0.5", "              Air -  62cuft", "        Nitrox 50 -   3cuft",
                "  CNS Oxygen Dose = 12%"]},
      {"contingency": {"kind": "deeper", "feet": 10},
       "heading": "Contingency: 10 ft deeper, 140 ft: stop time limit exceeded, no table", "failed": true},
      {"contingency": {"kind": "lost gas", "slot": "f"}, "heading": "Contingency: Nitrox 50 (gas f) lost",
       "failed": false,
       "settings": {"model": 12, "bias": "-20%", "rate": 0.5, "po2": 1.4},
       "lines": [
         {"depth": 130, "runtime": 25, "minutes": 25, "slot": "a", "gas": "Air", "o2": 0.21, "he": 0,
          "stop": false, "line": 3},
         {"depth": 20, "runtime": 29, "minutes": 4, "slot": "a", "gas": "Air", "o2": 0.21, "he": 0,
          "stop": true, "line": 4}],
       "gases": [{"slot": "a", "gas": "Air", "cuft": 70}],
       "cns": 0.09, "otu": 17.5, "warnings": ["PO2 1.65 atm on \"Nitrox 50\" at 40 ft"], "line": 5,
       "text": ["This dive table is experimental", "and potentially unsafe", "", "Dive plan",
                "--------------------", "130ft / 25min Air", " 20ft / 29min Air", "",
                "         Sac Rate = 0.5", "              Air -  70cuft", "  CNS Oxygen Dose = 9%"]}]})");
    const std::string written = writers::writejson(run());
    // Both sides are parsed, so indentation and the spelling of numbers don't count here; the
    // searches below pin the spelling.
    EXPECT_EQ(json::parse(written), expected) << written;
    // Fractions as the shortest decimals, not as the doubles the floats hold.
    EXPECT_NE(written.find("\"o2\": 0.21,"), std::string::npos) << written;
    // PO2 is the last member of the settings, hence a line end and no comma. Only the lost-gas
    // table has 1.4, which as a float widened to double would read 1.399999976158142.
    EXPECT_NE(written.find("\"po2\": 1.4\n"), std::string::npos) << written;
    EXPECT_EQ(written.back(), '\n');
}

TEST(PlanFileWriters, JsonOfNoTablesIsAnEmptyList)
{
    // The list must be present though empty, so a reader can loop over "tables" without a special
    // case.
    EXPECT_EQ(nlohmann::json::parse(writers::writejson({})), nlohmann::json::parse(R"({"tables": []})"));
}

TEST(PlanFileWriters, CsvOfNoTablesIsTheHeaderAlone)
{
    // The header doesn't depend on there being a table, so even an empty result names its columns.
    EXPECT_EQ(writers::writecsv({}),
              "table,contingency,heading,model,bias,rate,po2,record,line,depth,runtime,minutes,slot,gas,o2,he,cuft,"
              "cns,otu,note\n");
}

}  // namespace

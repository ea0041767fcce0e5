// The tables of a file that names its units or the model of the standard
// ascent, as every format writes them: the heading names the model, its
// gradient factors and the units; depths in metres, volumes in litres and
// pressures in bar in a metric table; the settings with their keys and the
// document's units in CSV and JSON. The tables are made by hand and the
// expected texts worked out by hand, 1 cu ft = 28.316846592 l and
// 1 bar = 14.5037738 psi.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "planning/tablestyle.h"
#include "tabletext/tablelines.h"
#include "tests/svgdoc.h"
#include "writers/csv.h"
#include "writers/divelog.h"
#include "writers/gasplantext.h"
#include "writers/html.h"
#include "writers/json.h"
#include "writers/logbook.h"
#include "writers/slate.h"
#include "writers/svg.h"
#include "writers/tablefields.h"
#include "writers/text.h"
#include "writers/uddf.h"

namespace {

using planning::pressureunit;
using planning::settings;
using planning::tableout;
using planning::variant;

// 20 l/min as the engine keeps it, in cu ft/min.
const float twenty_litres = static_cast<float>(20.0 / 28.316846592);

// ZH-L16C at GF 30/85 in salt water at 1000 m, metric, a last stop at 3 m,
// a minute at each gas switch, a safety stop of 3 min and 15 l/min on
// decompression.
settings metricsettings()
{
    // Designated initialisers must follow the order in which settings declares its members, and
    // those not named keep their defaults. No travel rates are given, which is why JSON shows
    // descent and ascent as null and CSV leaves them blank. 898.75 has an exact binary form, so
    // the float adds no stray digits to the text.
    return settings{.model = planning::zhl16c_model, .gflow = 30, .gfhigh = 85, .date = {}, .metric = true,
                    .unitsgiven = true, .density = 1.03f, .surfacembar = 898.75f, .altitude = 1000, .laststop = 3,
                    .switchminutes = 1, .switchgiven = true, .safetyminutes = 3, .safetygiven = true,
                    .metricrate = 20.0f, .decorate = 15.0f};
}

// The printed table of a plan to 30 m for 20 min on air with a stop of 3 min
// at 3 m on Nitrox 50: 50 cu ft of air and 5 of Nitrox 50, 10% CNS.
std::vector<std::string> printedlines(const tablestyle& style)
{
    // The second number of each line is a run time, not a duration: 20 and then 23 make the stop 3
    // minutes long. The summary must be in the store before printing, since the table ends with
    // its rate, volumes and CNS.
    planstore store(plan_slots);
    const char air[17] = "Air", nitrox[17] = "Nitrox 50";
    store.add(30, 20, air);
    store.add(3, 23, nitrox);
    plansummary s{};
    // The summary counts in cu ft whatever units the table prints. 20 / 28.316846592 = 0.706 shows
    // as 20.0 l/min in a metric table and as 0.7 in an imperial one.
    s.rate = twenty_litres;
    // This count must match the entries filled in used below. The writers are expected to turn
    // slot 0 into letter a and slot 5 into letter f.
    s.gases = 2;
    s.used[0] = {0, "Air", 50.0f};
    s.used[1] = {5, "Nitrox 50", 5.0f};
    // A fraction, not a percentage: 0.1 is printed as 10%.
    s.cns = 0.1f;
    store.summarise(s);
    std::vector<std::string> lines;
    // Each line is copied into a string of its own, so the result does not depend on how long the
    // printer keeps its buffer.
    printedtable(store, style, [&lines](const char* line) { lines.emplace_back(line); });
    return lines;
}

// Builds one timeline segment from plain minutes and metres. The three fractions are air's for
// either gas, so the O2 of 0.5 expected in the CSV for Nitrox 50 has to come from the rows of the
// plan, not from here.
divesegment segment(segmentkind kind, double from_minutes, double to_minutes, int from_m, int to_m, int slot,
                    const char* gas, std::int32_t printed)
{
    divesegment s{kind, units::duration::minutes(from_minutes), units::duration::minutes(to_minutes),
                  units::depth::metres(from_m), units::depth::metres(to_m), slot, 0.21f, 0.0f, 0.79f, {}, printed};
    // The name starts out empty and is copied within the size of its array, so a longer one would
    // be cut and still end in a null.
    std::snprintf(s.gas, sizeof s.gas, "%s", gas);
    return s;
}

// That plan as the runner keeps it, without travel times: its lines, its
// timeline and two samples of the ceiling, 2 m above the surface at 1 min
// and 4.5 m at 20 min.
tableout metricplan()
{
    tableout t;
    planning::plantable& p = t.table;
    p.given = metricsettings();
    p.resolved = {twenty_litres, 1.6f};
    // The style is derived from p.given, so the settings have to be assigned before this line;
    // otherwise the text would be that of a table without a units heading.
    p.text = printedlines(planning::tablestyleof(p.given));
    // Each row holds depth, run time, minutes, slot, gas, O2, He, whether it is a stop, and the
    // plan file line. The CSV test reads the second one back as stop,4,3,23,3,f,Nitrox 50,0.5,0.
    p.rows = {{30, 20, 20, 0, "Air", 0.21f, 0.0f, false, 3}, {3, 23, 3, 5, "Nitrox 50", 0.5f, 0.0f, true, 4}};
    p.gases = {{0, "Air", 50.0f}, {5, "Nitrox 50", 5.0f}};
    p.cns = 0.1f;
    // Comes back in the line column of the CSV total row.
    p.line = 7;
    // Each segment starts at the time and depth where the one before it ended, and travel and the
    // gas switch take no time. The profile therefore has upright edges, and the seven segments
    // give only six distinct points.
    p.timeline = {segment(segmentkind::descent, 0, 0, 0, 30, 0, "Air", 0),
                  segment(segmentkind::level, 0, 20, 30, 30, 0, "Air", 20),
                  segment(segmentkind::ascent, 20, 20, 30, 3, 0, "Air", 20),
                  segment(segmentkind::gasswitch, 20, 20, 3, 3, 5, "Nitrox 50", 20),
                  segment(segmentkind::stop, 20, 23, 3, 3, 5, "Nitrox 50", 23),
                  segment(segmentkind::ascent, 23, 23, 3, 0, 5, "Nitrox 50", 23),
                  segment(segmentkind::surface, 23, 23, 0, 0, 5, "Nitrox 50", 23)};
    modelsample early{};
    early.runtime = 1.0;
    early.depth = 30;
    // A negative ceiling lies above the surface. The profile test relies on it to show that such a
    // value is drawn at the surface line and not above the chart.
    early.ceiling = -2.0f;
    early.compartments = 16;
    for (float& limit : early.limit)
        limit = 1.0f;
    // A copy, so the compartment count, the limits and the depth of 30 carry over; only the run
    // time and the ceiling differ.
    modelsample late = early;
    late.runtime = 20.0;
    late.ceiling = 4.5f;
    p.samples = {early, late};
    return t;
}

// The plan and its contingency 3 m deeper, which has no table.
std::vector<tableout> metricrun()
{
    std::vector<tableout> tables{metricplan(), tableout{}};
    // This reference stays valid because the vector does not grow after it is taken.
    tableout& deeper = tables.back();
    deeper.kind = variant::deeper;
    // Despite its name the field holds a number in the document's unit: JSON writes it as metres 3
    // for this run and as feet 3 once the first table is imperial. This table's own settings stay
    // at their defaults.
    deeper.feet = 3;
    deeper.heading = "Contingency: 3 m deeper, 33 m: stop time limit exceeded, no table";
    deeper.failed = true;
    return tables;
}

// A cylinder of 77.4 cu ft at 3000 psi of air, from 3000 psi to 1500: 77.4
// cu ft in it, 38.7 used, 51.6 usable.
planning::gasplan psicylinder()
{
    // Pressures are in psi because set.unit says so, and volumes are in cu ft. Half the pressure
    // is used, hence half the gas: 77.4 / 2 = 38.7. The size text is printed as written, in metric
    // tables too.
    planning::cylinderplan c;
    c.set.slot = 0;
    c.set.unit = pressureunit::psi;
    c.set.cuft = 77.4;
    c.set.rated = 3000.0;
    c.set.fill = 3000.0;
    c.set.size = "77.4cuft@3000psi";
    c.set.gas = "Air";
    c.water = 11.1;
    c.start = 3000.0;
    c.end = 1500.0;
    c.startvolume = 77.4;
    c.used = 38.7;
    c.usable = 51.6;
    planning::gasplan plan;
    // The reserve and the minimum gas rule keep their defaults, which the printed gas plan names
    // as no reserve and 4 x (4 min at the deepest + ascent).
    plan.cylinders = {c};
    return plan;
}

// Depths are already in metres and only gain their unit, while the gas volumes are converted and
// rounded to whole litres: 1415.84 becomes 1416 and 141.58 becomes 142.
TEST(MetricTables, ThePrintedTableNamesTheModelAndUnitsAndCountsInMetresAndLitres)
{
    // 50 cu ft = 1415.84 l, 5 cu ft = 141.58 l.
    EXPECT_EQ(printedlines(planning::tablestyleof(metricsettings())),
              (std::vector<std::string>{"This dive table is experimental", "and potentially unsafe", "", "Dive plan",
                                        "ZH-L16C, GF 30/85", "Units: m, l, bar", "--------------------",
                                        " 30m / 20min Air", "  3m / 23min Nitrox 50", "",
                                        "         Sac Rate = 20.0 l/min", "              Air - 1416l",
                                        "        Nitrox 50 - 142l", "  CNS Oxygen Dose = 10%"}));
}

// The model and units lines must appear only when a setting calls for them, so that other tables
// keep their old layout line for line.
TEST(MetricTables, ATableWithoutTheStandardSettingsIsPrintedAsAlways)
{
    // Gradient factors and a descent rate alone do not bring in the new heading. The result has to
    // equal both the fixed lines and the table printed with a default style.
    const settings rules{.descent = 60, .gflow = 30, .gfhigh = 85, .date = {}};
    const std::vector<std::string> always{"This dive table is experimental", "and potentially unsafe", "", "Dive plan",
                                          "--------------------", " 30ft / 20min Air", "  3ft / 23min Nitrox 50", "",
                                          "         Sac Rate = 0.7", "              Air -  50cuft",
                                          "        Nitrox 50 -   5cuft", "  CNS Oxygen Dose = 10%"};
    EXPECT_EQ(printedlines(planning::tablestyleof(rules)), always);
    EXPECT_EQ(printedlines(tablestyle{}), always);
}

// One set of settings and the two heading lines it must give. The name becomes part of the test's
// name, so it has to be unique and made of letters, digits and underscores.
struct headingcase {
    const char* name;
    settings set;
    const char* model;  // the heading's two lines under the title
    const char* units;
};

// Settings that name their units: metric false here means imperial was asked for, not that nothing
// was said. Gradient factors of 0 and 0 stand for none given.
settings with(int model, int gflow, int gfhigh, bool metric)
{
    return settings{.model = model, .gflow = gflow, .gfhigh = gfhigh, .date = {}, .metric = metric, .unitsgiven = true};
}

// Naming the units, the ZH-L16C model, a last stop or a water density is each enough to bring in
// the heading, with feet as the default unit. Without gradient factors ZH-L16C shows GF 100/100,
// whereas the 16-compartment model shows none; 100/100 given outright is shown for that model too.
const headingcase headingcases[] = {
    {"zhl16c_without_gf_is_the_model_itself", with(planning::zhl16c_model, 0, 0, true), "ZH-L16C, GF 100/100",
     "Units: m, l, bar"},
    {"zhl16c_imperial", with(planning::zhl16c_model, 30, 85, false), "ZH-L16C, GF 30/85", "Units: ft, cu ft, psi"},
    {"zhl16c_alone", settings{.model = planning::zhl16c_model, .date = {}}, "ZH-L16C, GF 100/100",
     "Units: ft, cu ft, psi"},
    {"sixteen_with_a_last_stop", settings{.date = {}, .laststop = 20}, "16 compartments", "Units: ft, cu ft, psi"},
    {"twelve_in_fresh_water", settings{.model = 12, .gflow = 40, .gfhigh = 80, .date = {}, .density = 1.0f},
     "12 compartments, GF 40/80", "Units: ft, cu ft, psi"},
    {"gf_at_the_widest", with(16, 100, 100, false), "16 compartments, GF 100/100", "Units: ft, cu ft, psi"},
};

class Heading : public ::testing::TestWithParam<headingcase> {};

// The plan stores bare numbers, so the same 30 is printed as 30m or 30ft depending on the style
// alone; nothing is converted between the two.
TEST_P(Heading, NamesTheModelItsGradientFactorsAndTheUnits)
{
    const headingcase& c = GetParam();
    const std::vector<std::string> lines = printedlines(planning::tablestyleof(c.set));
    ASSERT_GE(lines.size(), 7u);
    EXPECT_EQ(lines[3], "Dive plan");
    EXPECT_EQ(lines[4], c.model);
    EXPECT_EQ(lines[5], c.units);
    EXPECT_EQ(lines[6], "--------------------");
    EXPECT_EQ(lines[7], c.set.metric ? " 30m / 20min Air" : " 30ft / 20min Air");
}

// The lambda takes the case's own name in place of an index, so a failure says which settings were
// wrong.
INSTANTIATE_TEST_SUITE_P(MetricTables, Heading, ::testing::ValuesIn(headingcases),
                         [](const auto& info) { return std::string(info.param.name); });

// Checks the longest line: 3000 m is the deepest level a metric plan file accepts and 9999 min the
// longest time. The returned length of 31 counts the characters without the closing null.
TEST(MetricTables, APlanLineInMetresKeepsItsColumns)
{
    char line[plan_width];
    EXPECT_EQ(planlinetext(line, 3000, 9999, "TMX 10%O2/70%He", true), 31);
    EXPECT_STREQ(line, "3000m / 9999min TMX 10%O2/70%He");
    // Depth is padded to three characters before the unit, so 6 gets two blanks; the four digits
    // of 3000 above simply widen the line.
    planlinetext(line, 6, 45, "100% O2", true);
    EXPECT_STREQ(line, "  6m / 45min 100% O2");
}

// The text writer puts a line feed after each stored line, the last included, and adds no gas plan
// because this table carries no cylinders.
TEST(MetricTables, TextIsThePrintedTable)
{
    EXPECT_EQ(writers::writetext({metricplan()}),
              "This dive table is experimental\nand potentially unsafe\n\nDive plan\nZH-L16C, GF 30/85\n"
              "Units: m, l, bar\n--------------------\n 30m / 20min Air\n  3m / 23min Nitrox 50\n\n"
              "         Sac Rate = 20.0 l/min\n              Air - 1416l\n        Nitrox 50 - 142l\n"
              "  CNS Oxygen Dose = 10%\n");
}

TEST(MetricTables, TheGasPlanOfAMetricTableIsInLitresAndBar)
{
    // 3000 psi = 206.84 bar, 1500 psi = 103.42 bar; 77.4 cu ft = 2191.72 l,
    // 38.7 cu ft = 1095.86 l, 51.6 cu ft = 1461.15 l.
    EXPECT_EQ(writers::gasplantext(psicylinder(), planning::tablestyleof(metricsettings())),
              "\nGas plan: no reserve, minimum gas 4 x (4 min at the deepest + ascent)\n"
              "Gas                    Start        l     Used       End   Usable\n"
              "a Air                207 bar   2191.7   1095.9   103 bar   1461.1\n"
              "    cylinders 77.4cuft@3000psi\n");
    // The same cylinder in a style that names no units keeps its own psi and the cu ft, in the
    // same columns. In the metric table above, 51.6 x 28.316846592 = 1461.149, which is why one
    // decimal gives 1461.1 and not 1461.2.
    EXPECT_EQ(writers::gasplantext(psicylinder(), tablestyle{}),
              "\nGas plan: no reserve, minimum gas 4 x (4 min at the deepest + ascent)\n"
              "Gas                    Start    cu ft     Used       End   Usable\n"
              "a Air               3000 psi     77.4     38.7  1500 psi     51.6\n"
              "    cylinders 77.4cuft@3000psi\n");
}

// A pressure with its own unit, and the unit and value a table must show. When named is false,
// metric plays no part and the pressure keeps its own unit.
struct pressurecase {
    const char* name;
    bool named, metric;
    pressureunit own;
    double value;
    pressureunit shown;
    double expected;
};

// 3000 psi = 206.843 bar; 232 bar = 3364.876 psi.
const pressurecase pressurecases[] = {
    {"unnamed_psi_stays", false, false, pressureunit::psi, 3000.0, pressureunit::psi, 3000.0},
    {"unnamed_bar_stays", false, false, pressureunit::bar, 232.0, pressureunit::bar, 232.0},
    {"metric_psi_in_bar", true, true, pressureunit::psi, 3000.0, pressureunit::bar, 206.843},
    {"metric_bar_stays", true, true, pressureunit::bar, 232.0, pressureunit::bar, 232.0},
    {"imperial_bar_in_psi", true, false, pressureunit::bar, 232.0, pressureunit::psi, 3364.876},
    {"imperial_psi_stays", true, false, pressureunit::psi, 3000.0, pressureunit::psi, 3000.0},
};

class Pressures : public ::testing::TestWithParam<pressurecase> {};

TEST_P(Pressures, AreInTheUnitsTheTableNames)
{
    const pressurecase& c = GetParam();
    tablestyle style;
    style.named = c.named;
    style.metric = c.metric;
    // Unit and value come from two separate calls that must agree, or a converted number would
    // stand beside the wrong unit.
    EXPECT_EQ(writers::pressureunitin(style, c.own), c.shown);
    // The expected values are rounded to three decimals, so they can be off by 0.0005; the
    // tolerance allows for that.
    EXPECT_NEAR(writers::pressurein(style, c.value, c.own), c.expected, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(MetricTables, Pressures, ::testing::ValuesIn(pressurecases),
                         [](const auto& info) { return std::string(info.param.name); });

// The ordered JSON type keeps keys as written. Sorted keys would put tables before units and the
// check of the first key would fail; comparing two ordered objects also takes the order of their
// keys into account.
TEST(MetricTables, JsonNamesTheUnitsAndTheSettingsOfTheStandardAscent)
{
    using json = nlohmann::ordered_json;
    std::vector<tableout> tables = metricrun();
    tables[0].carried = psicylinder();
    const json written = json::parse(writers::writejson(tables));
    EXPECT_EQ(written.begin().key(), "units");
    EXPECT_EQ(written["units"], json::parse(R"({"depth": "m", "volume": "l", "pressure": "bar", "rate": "l/min"})"));
    const json& plan = written["tables"][0];
    EXPECT_EQ(plan["settings"], json::parse(R"({"model": "zhl16c", "bias": "normal", "rate": 20, "po2": 1.6,
        "descent": null, "ascent": null, "gf_low": 30, "gf_high": 85, "units": "metric", "water": 1.03,
        "surface_mbar": 898.75, "laststop": 3, "switch": 1, "safety_stop": 3, "rate_deco": 15})"));
    EXPECT_EQ(plan["lines"][1]["depth"], 3);
    EXPECT_EQ(plan["lines"][1]["stop"], true);
    // 50 cu ft = 1415.842 l, 5 cu ft = 141.584 l, to the millilitre.
    EXPECT_EQ(plan["gases"], json::parse(R"([{"slot": "a", "gas": "Air", "litres": 1415.842},
        {"slot": "f", "gas": "Nitrox 50", "litres": 141.584}])"));
    // Cylinder pressures are converted to bar and, like the volumes, rounded to one decimal: 1500
    // / 14.5037738 = 103.42 gives 103.4.
    EXPECT_EQ(plan["cylinders"][0]["unit"], "bar");
    EXPECT_EQ(plan["cylinders"][0]["start"], 206.8);
    EXPECT_EQ(plan["cylinders"][0]["end"], 103.4);
    EXPECT_EQ(plan["cylinders"][0]["start_volume"], 2191.7);
    EXPECT_EQ(plan["cylinders"][0]["used"], 1095.9);
    EXPECT_EQ(plan["cylinders"][0]["usable"], 1461.1);
    EXPECT_EQ(plan["text"][4], "ZH-L16C, GF 30/85");
    EXPECT_EQ(written["tables"][1]["contingency"], json::parse(R"({"kind": "deeper", "metres": 3})"));
}

TEST(MetricTables, JsonOfAnImperialFileThatNamesItsUnitsKeepsFeetAndCubicFeet)
{
    using json = nlohmann::ordered_json;
    std::vector<tableout> tables = metricrun();
    // Without gradient factors or travel rates the settings object leaves out those four keys
    // altogether, while water, last stop and the other unset settings appear as null.
    settings imperial = with(16, 0, 0, false);
    imperial.switchgiven = true;  // 0 min at a switch is given
    // Only the settings are replaced. The stored text was printed earlier in metres, so this test
    // looks at the units, settings, gases and contingency and leaves the text alone.
    tables[0].table.given = imperial;
    tables[0].table.resolved.rate = 0.5f;
    const json written = json::parse(writers::writejson(tables));
    EXPECT_EQ(written["units"],
              json::parse(R"({"depth": "ft", "volume": "cu ft", "pressure": "psi", "rate": "cu ft/min"})"));
    const json& plan = written["tables"][0];
    EXPECT_EQ(plan["settings"], json::parse(R"({"model": 16, "bias": "normal", "rate": 0.5, "po2": 1.6,
        "units": "imperial", "water": null, "surface_mbar": null, "laststop": null, "switch": 0,
        "safety_stop": null, "rate_deco": null})"));
    EXPECT_EQ(plan["gases"][0], json::parse(R"({"slot": "a", "gas": "Air", "cuft": 50})"));
    EXPECT_EQ(written["tables"][1]["contingency"], json::parse(R"({"kind": "deeper", "feet": 3})"));
}

TEST(MetricTables, CsvHasTheStandardColumnsAndARowOfUnits)
{
    // The second row gives the unit of the rate, depth and volume columns and has no table number.
    // Travel is filled in for segments and stops only. The failed table gets a single row, its
    // heading quoted because it contains commas.
    const std::string expected =
        "table,contingency,heading,model,bias,rate,po2,record,line,depth,runtime,minutes,slot,gas,o2,he,litres,cns,"
        "otu,note,descent,ascent,gf_low,gf_high,travel,units,water,surface_mbar,laststop,switch,safety_stop,rate_deco\n"
        ",,,,,l/min,,units,,m,,,,,,,l,,,,,,,,,metric,,,,,,\n"
        "1,,,zhl16c,normal,20,1.6,segment,3,30,20,20,a,Air,0.21,0,,,,,,,30,85,0,metric,1.03,898.75,3,1,3,15\n"
        "1,,,zhl16c,normal,20,1.6,stop,4,3,23,3,f,Nitrox 50,0.5,0,,,,,,,30,85,0,metric,1.03,898.75,3,1,3,15\n"
        "1,,,zhl16c,normal,20,1.6,gas,,,,,a,Air,,,1415.842,,,,,,30,85,,metric,1.03,898.75,3,1,3,15\n"
        "1,,,zhl16c,normal,20,1.6,gas,,,,,f,Nitrox 50,,,141.584,,,,,,30,85,,metric,1.03,898.75,3,1,3,15\n"
        "1,,,zhl16c,normal,20,1.6,total,7,,,,,,,,,0.1,,,,,30,85,,metric,1.03,898.75,3,1,3,15\n"
        "2,deeper,\"Contingency: 3 m deeper, 33 m: stop time limit exceeded, no table\",,,,,failed,,,,,,,,,,,,,,,"
        ",,,,,,,,,\n";
    EXPECT_EQ(writers::writecsv(metricrun()), expected);
}

TEST(MetricTables, CsvCylindersOfAMetricTableAreInBarAndLitres)
{
    std::vector<tableout> tables{metricplan()};
    tables[0].carried = psicylinder();
    const std::string csv = writers::writecsv(tables);
    // Carrying cylinders adds columns to the whole document, so the units row grows as well and
    // names bar for the cylinder pressures.
    EXPECT_NE(csv.find(",metric,,,,,,,,,bar,,,,,,,,,,,\n"), std::string::npos) << csv;
    EXPECT_NE(csv.find(",cylinder,0,,,,a,Air,,,,,,,,,30,85,,metric,1.03,898.75,3,1,3,15,1,11.1,bar,206.8,103.4,2191.7,"
                       "1095.9,1461.1,,,,,,\n"),
              std::string::npos)
        << csv;
}

// The document a table at a time, as the command line writes it, against the
// whole list at once.
template <class Make>
std::string written(Make make, const std::vector<tableout>& tables)
{
    // The string is declared first and the writer last, so they are destroyed in reverse and the
    // writer never outlives what it writes to.
    std::string out;
    writers::stringsink sink(out);
    // The shape comes from the file's settings before any table is at hand, whereas the functions
    // given the whole list can look at the tables themselves.
    const auto writer = make(sink, writers::fileshape(metricsettings(), false));
    writeall(*writer, tables);
    return out;
}

// Compares whole documents byte for byte, so a difference in columns, key order or units between
// the two ways of writing shows up.
TEST(MetricTables, TheFilesShapeGivesTheSameDocumentsAsTheTables)
{
    const auto json = [](writers::textsink& s, const writers::csvshape& shape) {
        return writers::makejsonwriter(s, shape);
    };
    const auto csv = [](writers::textsink& s, const writers::csvshape& shape) {
        return writers::makecsvwriter(s, shape);
    };
    EXPECT_EQ(written(json, metricrun()), writers::writejson(metricrun()));
    EXPECT_EQ(written(csv, metricrun()), writers::writecsv(metricrun()));
}

TEST(MetricTables, TheProfileIsInMetresWithTheSettingsCaption)
{
    const std::string text = writers::writesvg(metricrun());
    // The text is parsed as XML and searched by element and class, so the checks do not depend on
    // attribute order or layout.
    const svgdoc d(text);
    ASSERT_TRUE(d.ok()) << text;
    const std::vector<xmlNodePtr> caption = d.find(".//s:text[@class='settings']");
    ASSERT_EQ(caption.size(), 1u) << text;
    EXPECT_EQ(svgdoc::content(caption[0]), "ZH-L16C, GF 30/85, metric");
    const std::vector<xmlNodePtr> stops = d.find(".//s:text[@class='stop']");
    ASSERT_EQ(stops.size(), 1u) << text;
    // The label gives the stop's own 3 minutes, not its run time of 23.
    EXPECT_EQ(svgdoc::content(stops[0]), "3m 3'");
    EXPECT_TRUE(d.find(".//s:text[@class='feet']").empty()) << text;
    // 30 m deepest: grid lines every 5 m, down to 30.
    const std::vector<xmlNodePtr> depths = d.find(".//s:text[@class='metres']");
    // From 0 to 30 in steps of 5 makes seven labels, the one at the surface included.
    ASSERT_EQ(depths.size(), 7u) << text;
    EXPECT_EQ(svgdoc::content(depths.back()), "30");
    EXPECT_EQ(d.find(".//s:text[.='depth (m)']").size(), 1u) << text;
    // 23 min on a grid of 2 to 24: 712 / 24 px a minute from x = 64; 280 / 30
    // px a metre from y = 40. The ceiling above the surface at 1 min is drawn
    // on it, at x = 64 + 29.6667 = 93.667; that of 4.5 m at 20 min at
    // x = 64 + 20 x 29.6667 = 657.333, y = 40 + 4.5 x 9.3333 = 82.
    const std::vector<xmlNodePtr> profile = d.find(".//s:polyline[@class='profile']");
    ASSERT_EQ(profile.size(), 1u);
    // The stop at 3 m lies at 40 + 3 x 9.3333 = 68 and the end of the dive at 64 + 23 x 29.6667 =
    // 746.333.
    EXPECT_EQ(svgdoc::attr(profile[0], "points"),
              "64,40 64,320 657.333,320 657.333,68 746.333,68 746.333,40");
    const std::vector<xmlNodePtr> ceiling = d.find(".//s:polyline[@class='ceiling']");
    ASSERT_EQ(ceiling.size(), 1u);
    // Two samples give three points, as the line starts at the surface at time 0.
    EXPECT_EQ(svgdoc::attr(ceiling[0], "points"), "64,40 93.667,40 657.333,82");
}

TEST(MetricTables, TheBriefGivesTheSettingsInTheTablesUnits)
{
    const std::string html = writers::writehtml(metricrun());
    // Each table row is searched for on its own, so the order of the rows is left open.
    for (const char* row : {"<tr><th>model</th><td>ZH-L16C</td></tr>", "<tr><th>rate</th><td>20 l/min</td></tr>",
                            "<tr><th>gradient factors</th><td>30/85</td></tr>",
                            "<tr><th>units</th><td>metric: m, l, bar</td></tr>",
                            "<tr><th>water</th><td>1.03 kg/l</td></tr>",
                            "<tr><th>surface</th><td>898.75 mbar</td></tr>",
                            "<tr><th>last stop</th><td>3 m</td></tr>", "<tr><th>gas switch</th><td>1 min</td></tr>",
                            "<tr><th>safety stop</th><td>3 min</td></tr>",
                            "<tr><th>rate on decompression</th><td>15 l/min</td></tr>"})
        EXPECT_NE(html.find(row), std::string::npos) << row << "\n" << html;
    EXPECT_NE(html.find("Units: m, l, bar\n--------------------\n 30m / 20min Air\n"), std::string::npos) << html;
}

TEST(MetricTables, TheSlateIsInMetresAndLitresUnderTheSettingsCaption)
{
    // The slate refers to gases by slot letter and explains the letters in its last line. The
    // contingency gets a column headed by its extra depth, which says no table because that plan
    // failed.
    EXPECT_EQ(writers::writeslate(metricrun()),
              "ZH-L16C, GF 30/85, metric\n"
              "Plan 1     +3m\n"
              "---------  --------\n"
              "30m 20' a  no table\n"
              " 3m 23' f\n"
              "---------  --------\n"
              "run 23'\n"
              "CNS 10%\n"
              "a 1416l\n"
              "f 142l\n"
              "gases:  a Air  f Nitrox 50\n");
}

// Without the plan's rates the logbooks travel at 60 ft/min down and 30 up:
// 30 m (98.425 ft) down in 98.4 s, so the bottom is at 98 s to 1298; 27 m
// (88.583 ft) up in 177.2 s, the stop at 3 m from 1476 s to 1656; 3 m
// (9.843 ft) up in 19.7 s, the surface at 1675 s.
TEST(MetricTables, TheLogbooksLogTheMetricDepthsExactly)
{
    const std::string uddf = writers::writeuddf(metricrun(), {"t", {}});
    for (const char* point : {"<waypoint><depth>0</depth><divetime>0</divetime>",
                              "<waypoint><depth>30</depth><divetime>98</divetime>",
                              "<waypoint><depth>30</depth><divetime>1298</divetime>",
                              "<waypoint><depth>3</depth><divetime>1476</divetime>",
                              "<waypoint><depth>3</depth><divetime>1656</divetime>",
                              "<waypoint><depth>0</depth><divetime>1675</divetime>",
                              "<greatestdepth>30</greatestdepth><diveduration>1675</diveduration>"})
        EXPECT_NE(uddf.find(point), std::string::npos) << point << "\n" << uddf;
    // The assumed rates are written in metric: 60 ft/min is 18.288 m/min and 30 ft/min is 9.144.
    // The apostrophes are escaped because the note sits in XML, and the same note is expected in
    // both logbooks.
    const std::string note = "ZH-L16C, bias normal, rate 20 l/min, PO2 1.6 atm, descent 18.288 m/min added to the "
                             "plan&apos;s times, ascent 9.144 m/min added to the plan&apos;s times, GF 30/85, metric";
    EXPECT_NE(uddf.find(note), std::string::npos) << uddf;

    const std::string divelog = writers::writedivelog(metricrun(), {"t", {}});
    // These are the UDDF seconds as minutes and seconds: 98 s is 1:38, 1476 s is 24:36 and 1675 s
    // is 27:55. The dive outlasts the plan's 23 min by the 295 s of travel added.
    for (const char* sample :
         {"<depth max='30.0 m' />", "<sample time='1:38 min' depth='30.0 m' />",
          "<sample time='24:36 min' depth='3.0 m' />", "<sample time='27:55 min' depth='0.0 m' />"})
        EXPECT_NE(divelog.find(sample), std::string::npos) << sample << "\n" << divelog;
    EXPECT_NE(divelog.find(note), std::string::npos) << divelog;
}

}  // namespace

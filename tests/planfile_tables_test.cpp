// Each contingency table is the table of the plan file it describes: the
// plan files are written out here by hand, and each is a worked dive of
// tests/dives/ whose table every layer's tests check.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/binary.h"
#include "tests/dives.h"

namespace {

// Standard error less its safety notes, which a plan that succeeds may carry.
std::string errors(const std::string& err)
{
    // Works line by line, so that a warning is dropped whole and the text of the other lines stays
    // exactly as it was printed, newlines included.
    std::string kept;
    std::size_t start = 0;
    while (start < err.size()) {
        // One past the line's newline, or the end of the text when the last line has none: find
        // then gives npos and the minimum falls back to the last character. For "ab\ncd" the ends
        // are 3 and then 5. The loop condition keeps size() - 1 from wrapping on empty text, and
        // end is always past start, so the loop finishes.
        const std::size_t end = std::min(err.find('\n', start), err.size() - 1) + 1;
        const std::string line = err.substr(start, end - start);
        // Only the ": warning: " marker drops a line. Any other message is kept and fails the
        // comparison with the empty string in the test below.
        if (line.find(": warning: ") == std::string::npos)
            kept += line;
        start = end;
    }
    return kept;
}

// One table of the output. A heading with a plan is a contingency that has a table, a heading with
// a null plan is one that failed and prints its heading alone, and an empty heading with a plan is
// a table of the file itself.
struct described {
    const char* heading;  // empty for a plan of the file
    const char* plan;     // the plan file the table is; none when it has no table
};

// The expected output: each table as the worked dive of its plan file has
// it, headed by its line.
std::string expected(const std::vector<described>& tables)
{
    std::string out;
    for (const described& t : tables) {
        // The blank line goes between tables and not after the last one, so it is added only once
        // something has been written.
        if (!out.empty())
            out += "\n";
        // The first character is read without a null check, so a table without a heading must
        // carry "" and never nullptr.
        if (t.heading[0] != '\0')
            out += std::string(t.heading) + "\n";
        // The plan text is the key to the worked dive, so each plan in the cases has to be one
        // that tests/dives.h can find. A failed contingency skips the lookup.
        if (t.plan != nullptr)
            out += divewithplan(t.plan).text();
    }
    return out;
}

// A plan file, the options to run it with, and the tables that must come out, in order. The plans
// in `tables` are what remains in force for each table: in the case with a reset, the level before
// it is gone while the rate and gas f set before it stay, and gas e, given after the first table,
// appears only in the second plan.
struct contingencycase {
    const char* name;
    const char* plan;
    // Passed after --contingency. When empty, the changes are the defaults, which the headings
    // show as 10 ft and 5 min.
    std::vector<std::string> options;
    // For each plan its own table comes first, then deeper, longer, both together, and one table
    // for each deco gas lost, in the order of the deco line. A bare deco line has no gas to lose
    // and so ends after four tables.
    std::vector<described> tables;
};

// Deeper moves every level at the greatest depth and leaves the others. With 20 ft added, levels
// of 200, 170 and 200 ft become 220, 170 and 220 ft, and a surface interval at 0 ft stays at 0.
// Longer adds its minutes to the last of the deepest levels alone: there the final 5 min become 15
// while the first 15 min are unchanged. Gas h, already the bottom gas, is left out of the
// described deco lines and gets no lost-gas table.
const std::vector<contingencycase>& cases()
{
    // Built on the first call and kept for the whole run, so the tests may hold references into
    // it. The JSON test takes the first entry by index and has arrays matched to its six tables,
    // so that entry must stay first.
    static const std::vector<contingencycase> all = {
        {"two deco gases", "level a 130 25\ndeco f i\n", {},
         {{"", "level a 130 25\ndeco f i\n"},
          {"Contingency: 10 ft deeper, 140 ft", "level a 140 25\ndeco f i\n"},
          {"Contingency: 5 min longer, 30 min at 130 ft", "level a 130 30\ndeco f i\n"},
          {"Contingency: 10 ft deeper and 5 min longer, 30 min at 140 ft", "level a 140 30\ndeco f i\n"},
          {"Contingency: Nitrox 50 (gas f) lost", "level a 130 25\ndeco i\n"},
          {"Contingency: 100% O2 (gas i) lost", "level a 130 25\ndeco f\n"}}},
        {"multi-level trimix on 12 compartments, other steps",
         "model 12\nbias -5%\npo2 1.4\ngas h 18 45\nlevel h 200 15\nlevel h 170 10\nlevel h 200 5\ndeco b h f i\n",
         {"--deeper", "20", "--longer", "10"},
         {{"", "model 12\nbias -5%\npo2 1.4\ngas h 18 45\nlevel h 200 15\nlevel h 170 10\nlevel h 200 5\ndeco b f i\n"},
          {"Contingency: 20 ft deeper, 220 ft",
           "model 12\nbias -5%\npo2 1.4\ngas h 18 45\nlevel h 220 15\nlevel h 170 10\nlevel h 220 5\ndeco b f i\n"},
          {"Contingency: 10 min longer, 15 min at 200 ft",
           "model 12\nbias -5%\npo2 1.4\ngas h 18 45\nlevel h 200 15\nlevel h 170 10\nlevel h 200 15\ndeco b f i\n"},
          {"Contingency: 20 ft deeper and 10 min longer, 15 min at 220 ft",
           "model 12\nbias -5%\npo2 1.4\ngas h 18 45\nlevel h 220 15\nlevel h 170 10\nlevel h 220 15\ndeco b f i\n"},
          {"Contingency: Nitrox 27 (gas b) lost",
           "model 12\nbias -5%\npo2 1.4\ngas h 18 45\nlevel h 200 15\nlevel h 170 10\nlevel h 200 5\ndeco f i\n"},
          {"Contingency: Nitrox 50 (gas f) lost",
           "model 12\nbias -5%\npo2 1.4\ngas h 18 45\nlevel h 200 15\nlevel h 170 10\nlevel h 200 5\ndeco b i\n"},
          {"Contingency: 100% O2 (gas i) lost",
           "model 12\nbias -5%\npo2 1.4\ngas h 18 45\nlevel h 200 15\nlevel h 170 10\nlevel h 200 5\ndeco b f\n"}}},
        {"two plans, a reset and gas setup between",
         "rate 0.7\ngas f 50 0\nlevel a 100 20\nreset\noptimise h 150 100 1.4\nlevel h 150 20\ndeco f i\ntable\n"
         "gas e 36 0\nlevel e 90 30\nlevel a 0 60\nlevel e 90 20\ndeco\n",
         {},
         {{"", "rate 0.7\ngas f 50 0\noptimise h 150 100 1.4\nlevel h 150 20\ndeco f i\n"},
          {"Contingency: 10 ft deeper, 160 ft", "rate 0.7\ngas f 50 0\noptimise h 150 100 1.4\nlevel h 160 20\ndeco f i\n"},
          {"Contingency: 5 min longer, 25 min at 150 ft",
           "rate 0.7\ngas f 50 0\noptimise h 150 100 1.4\nlevel h 150 25\ndeco f i\n"},
          {"Contingency: 10 ft deeper and 5 min longer, 25 min at 160 ft",
           "rate 0.7\ngas f 50 0\noptimise h 150 100 1.4\nlevel h 160 25\ndeco f i\n"},
          {"Contingency: Nitrox 50 (gas f) lost", "rate 0.7\ngas f 50 0\noptimise h 150 100 1.4\nlevel h 150 20\ndeco i\n"},
          {"Contingency: 100% O2 (gas i) lost", "rate 0.7\ngas f 50 0\noptimise h 150 100 1.4\nlevel h 150 20\ndeco f\n"},
          {"", "rate 0.7\ngas f 50 0\noptimise h 150 100 1.4\ngas e 36 0\nlevel e 90 30\nlevel a 0 60\nlevel e 90 20\ndeco\n"},
          {"Contingency: 10 ft deeper, 100 ft",
           "rate 0.7\ngas f 50 0\noptimise h 150 100 1.4\ngas e 36 0\nlevel e 100 30\nlevel a 0 60\nlevel e 100 20\ndeco\n"},
          {"Contingency: 5 min longer, 25 min at 90 ft",
           "rate 0.7\ngas f 50 0\noptimise h 150 100 1.4\ngas e 36 0\nlevel e 90 30\nlevel a 0 60\nlevel e 90 25\ndeco\n"},
          {"Contingency: 10 ft deeper and 5 min longer, 25 min at 100 ft",
           "rate 0.7\ngas f 50 0\noptimise h 150 100 1.4\ngas e 36 0\nlevel e 100 30\nlevel a 0 60\nlevel e 100 25\n"
           "deco\n"}}},
        {"a gas not breathed, and one that is on the stops", "level a 100 25\ndeco c i\n", {},
         {{"", "level a 100 25\ndeco c i\n"},
          {"Contingency: 10 ft deeper, 110 ft", "level a 110 25\ndeco c i\n"},
          {"Contingency: 5 min longer, 30 min at 100 ft", "level a 100 30\ndeco c i\n"},
          {"Contingency: 10 ft deeper and 5 min longer, 30 min at 110 ft", "level a 110 30\ndeco c i\n"},
          {"Contingency: gas c lost (not breathed on this plan)", "level a 100 25\ndeco i\n"},
          {"Contingency: 100% O2 (gas i) lost", "level a 100 25\ndeco c\n"}}},
        {"contingencies past the stop-time limit", "model 12\nlevel a 70 95\ndeco\n", {},
         {{"", "model 12\nlevel a 70 95\ndeco\n"},
          {"Contingency: 10 ft deeper, 80 ft: stop time limit exceeded, no table", nullptr},
          {"Contingency: 5 min longer, 100 min at 70 ft: stop time limit exceeded, no table", nullptr},
          {"Contingency: 10 ft deeper and 5 min longer, 100 min at 80 ft: stop time limit exceeded, no table",
           nullptr}}},
        {"a plan without deco whose contingencies owe a stop", "level a 50 70\ntable\n", {},
         {{"", "level a 50 70\ntable\n"},
          {"Contingency: 10 ft deeper, 60 ft - no table: a stop is still owed: add deco before table", nullptr},
          {"Contingency: 5 min longer, 75 min at 50 ft", "level a 50 75\ntable\n"},
          {"Contingency: 10 ft deeper and 5 min longer, 75 min at 60 ft - no table: a stop is still owed: add deco "
           "before table",
           nullptr}}},
    };
    return all;
}

// Runs each file once with --contingency and compares the whole of standard output, so headings,
// blank lines and the order of the tables are checked along with the numbers.
TEST(ContingencyTables, EachIsTheTableOfThePlanFileItDescribes)
{
    for (const contingencycase& c : cases()) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> options{"--contingency"};
        options.insert(options.end(), c.options.begin(), c.options.end());
        const outcome o = runplan(c.plan, options);
        // Holds also for the cases where contingencies have no table: their failure is told in the
        // heading, and neither the status nor standard error reports it.
        EXPECT_EQ(o.status, 0);
        EXPECT_EQ(errors(o.err), "");
        EXPECT_EQ(o.out, expected(c.tables));
    }
}

// Runs the changed plans of the two failing cases as files of their own. From 70 ft for 95 min
// come 80 ft, 100 min and both together; from 50 ft for 70 min come 60 ft for 70 and for 75 min.
// The plan of 50 ft for 75 min is absent because it does get a table.
TEST(ContingencyTables, TheirLimitsAreThoseOfThePlanFilesTheyDescribe)
{
    // What the failed headings say, the described files say on their own.
    for (const char* plan : {"model 12\nlevel a 80 95\ndeco\n", "model 12\nlevel a 70 100\ndeco\n",
                             "model 12\nlevel a 80 100\ndeco\n"}) {
        SCOPED_TRACE(plan);
        const outcome o = runplan(plan);
        EXPECT_EQ(o.status, 1);
        EXPECT_EQ(o.err, "<stdin>:3: 16HR Decompression stop time limit exceeded\n");
    }
    for (const char* plan : {"level a 60 70\ntable\n", "level a 60 75\ntable\n"}) {
        SCOPED_TRACE(plan);
        const outcome owed = runplan(plan);
        EXPECT_EQ(owed.status, 2);
        EXPECT_EQ(owed.err, "<stdin>:2: a stop is still owed: add deco before table\n");
    }
    // Here the file's own plan owes the stop, not a contingency of it, so the run fails with
    // status 2 and prints no table at all.
    const outcome tooowed = runplan("level a 130 25\ntable\n", {"--contingency"});
    EXPECT_EQ(tooowed.status, 2);
    EXPECT_EQ(tooowed.out, "");
}

TEST(ContingencyTables, AChangePastTheLargestDepthOrTimeIsAnError)
{
    const outcome deep = runplan("level a 9995 0\nlevel a 10 1\ndeco\n", {"--contingency"});
    EXPECT_EQ(deep.status, 2);
    EXPECT_EQ(deep.out, "");
    EXPECT_EQ(deep.err, "<stdin>:1: 10 ft deeper is past 9999 ft\n");
    // 9990 + 10 is 10000 min, one past the limit. The default of 5 min would give 9995 and fit,
    // which is why --longer is passed.
    const outcome longer = runplan("level a 10 9990\n", {"--contingency", "--longer", "10"});
    EXPECT_EQ(longer.status, 2);
    EXPECT_EQ(longer.out, "");
    EXPECT_EQ(longer.err, "<stdin>:1: 10 min longer is past 9999 min\n");
}

TEST(ContingencyTables, JsonAndCsvCarryTheSameTables)
{
    // The first case suits this test because every one of its tables has a plan, so the lookups by
    // plan below never get a null pointer.
    const contingencycase& c = cases()[0];
    const outcome o = runplan(c.plan, {"--contingency", "--format", "json"});
    ASSERT_EQ(o.status, 0);
    const nlohmann::json j = nlohmann::json::parse(o.out);
    // Stops the test on a mismatch, since the loop below indexes the JSON array by the case's own
    // count.
    ASSERT_EQ(j["tables"].size(), c.tables.size());
    // Parallel to the tables of the case, as is `alone` below: a table added to the case needs an
    // entry in both, or the loop reads past their ends. The null entry stands for the plan itself.
    const char* kinds[] = {nullptr, "deeper", "longer", "deeper and longer", "lost gas", "lost gas"};
    // The lines, gases and dose of each plan file run alone, as the accepted
    // program wrote them.
    const char* const alone[] = {
        R"(
        {"lines":[
         {"depth":130,"runtime":25,"minutes":25,"slot":"a","gas":"Air","o2":0.21,"he":0.0,"stop":false,"line":1},
         {"depth":30,"runtime":26,"minutes":1,"slot":"f","gas":"Nitrox 50","o2":0.5,"he":0.0,"stop":true,"line":2},
         {"depth":20,"runtime":29,"minutes":3,"slot":"i","gas":"100% O2","o2":1.0,"he":0.0,"stop":true,"line":2},
         {"depth":10,"runtime":33,"minutes":4,"slot":"i","gas":"100% O2","o2":1.0,"he":0.0,"stop":true,"line":2}],
         "gases":[
         {"slot":"a","gas":"Air","cuft":61.742424},
         {"slot":"f","gas":"Nitrox 50","cuft":0.95454544},
         {"slot":"i","gas":"100% O2","cuft":5.0151515}],
         "cns":0.17949998})",
        R"(
        {"lines":[
         {"depth":140,"runtime":25,"minutes":25,"slot":"a","gas":"Air","o2":0.21,"he":0.0,"stop":false,"line":1},
         {"depth":30,"runtime":28,"minutes":3,"slot":"f","gas":"Nitrox 50","o2":0.5,"he":0.0,"stop":true,"line":2},
         {"depth":20,"runtime":30,"minutes":2,"slot":"i","gas":"100% O2","o2":1.0,"he":0.0,"stop":true,"line":2},
         {"depth":10,"runtime":36,"minutes":6,"slot":"i","gas":"100% O2","o2":1.0,"he":0.0,"stop":true,"line":2}],
         "gases":[
         {"slot":"a","gas":"Air","cuft":65.530304},
         {"slot":"f","gas":"Nitrox 50","cuft":2.8636363},
         {"slot":"i","gas":"100% O2","cuft":5.5151515}],
         "cns":0.19199997})",
        R"(
        {"lines":[
         {"depth":130,"runtime":30,"minutes":30,"slot":"a","gas":"Air","o2":0.21,"he":0.0,"stop":false,"line":1},
         {"depth":30,"runtime":33,"minutes":3,"slot":"f","gas":"Nitrox 50","o2":0.5,"he":0.0,"stop":true,"line":2},
         {"depth":20,"runtime":36,"minutes":3,"slot":"i","gas":"100% O2","o2":1.0,"he":0.0,"stop":true,"line":2},
         {"depth":10,"runtime":43,"minutes":7,"slot":"i","gas":"100% O2","o2":1.0,"he":0.0,"stop":true,"line":2}],
         "gases":[
         {"slot":"a","gas":"Air","cuft":74.09091},
         {"slot":"f","gas":"Nitrox 50","cuft":2.8636363},
         {"slot":"i","gas":"100% O2","cuft":6.9696965}],
         "cns":0.2198})",
        R"(
        {"lines":[
         {"depth":140,"runtime":30,"minutes":30,"slot":"a","gas":"Air","o2":0.21,"he":0.0,"stop":false,"line":1},
         {"depth":40,"runtime":31,"minutes":1,"slot":"f","gas":"Nitrox 50","o2":0.5,"he":0.0,"stop":true,"line":2},
         {"depth":30,"runtime":34,"minutes":3,"slot":"f","gas":"Nitrox 50","o2":0.5,"he":0.0,"stop":true,"line":2},
         {"depth":20,"runtime":37,"minutes":3,"slot":"i","gas":"100% O2","o2":1.0,"he":0.0,"stop":true,"line":2},
         {"depth":10,"runtime":46,"minutes":9,"slot":"i","gas":"100% O2","o2":1.0,"he":0.0,"stop":true,"line":2}],
         "gases":[
         {"slot":"a","gas":"Air","cuft":78.63636},
         {"slot":"f","gas":"Nitrox 50","cuft":3.969697},
         {"slot":"i","gas":"100% O2","cuft":8.272727}],
         "cns":0.2562})",
        R"(
        {"lines":[
         {"depth":130,"runtime":25,"minutes":25,"slot":"a","gas":"Air","o2":0.21,"he":0.0,"stop":false,"line":1},
         {"depth":30,"runtime":27,"minutes":2,"slot":"a","gas":"Air","o2":0.21,"he":0.0,"stop":true,"line":2},
         {"depth":20,"runtime":29,"minutes":2,"slot":"i","gas":"100% O2","o2":1.0,"he":0.0,"stop":true,"line":2},
         {"depth":10,"runtime":34,"minutes":5,"slot":"i","gas":"100% O2","o2":1.0,"he":0.0,"stop":true,"line":2}],
         "gases":[
         {"slot":"a","gas":"Air","cuft":63.651512},
         {"slot":"i","gas":"100% O2","cuft":4.8636365}],
         "cns":0.1599})",
        R"(
        {"lines":[
         {"depth":130,"runtime":25,"minutes":25,"slot":"a","gas":"Air","o2":0.21,"he":0.0,"stop":false,"line":1},
         {"depth":30,"runtime":26,"minutes":1,"slot":"f","gas":"Nitrox 50","o2":0.5,"he":0.0,"stop":true,"line":2},
         {"depth":20,"runtime":29,"minutes":3,"slot":"f","gas":"Nitrox 50","o2":0.5,"he":0.0,"stop":true,"line":2},
         {"depth":10,"runtime":37,"minutes":8,"slot":"f","gas":"Nitrox 50","o2":0.5,"he":0.0,"stop":true,"line":2}],
         "gases":[
         {"slot":"a","gas":"Air","cuft":61.742424},
         {"slot":"f","gas":"Nitrox 50","cuft":8.575757}],
         "cns":0.10910001})"};
    // One object serves all six tables, as no contingency changes a setting. Objects compare key
    // by key, so an extra or missing key fails too.
    const nlohmann::json settings = nlohmann::json::parse(R"({"model": 16, "bias": "normal", "rate": 0.5, "po2": 1.6})");
    for (std::size_t i = 0; i < c.tables.size(); ++i) {
        SCOPED_TRACE(i);
        const nlohmann::json& t = j["tables"][i];
        // Both sides are parsed from decimal text, so figures such as 61.742424 can be compared
        // exactly, without a tolerance.
        const nlohmann::json alonetable = nlohmann::json::parse(alone[i]);
        EXPECT_EQ(t["settings"], settings);
        for (const char* key : {"lines", "gases", "cns"})
            EXPECT_EQ(t[key], alonetable[key]) << key;
        // The printed lines travel in the JSON as an array of strings, checked against the same
        // worked dive that the text output is checked against.
        EXPECT_EQ(t["text"], nlohmann::json(divewithplan(c.tables[i].plan).tables.at(0)));
        // The plan's own table has a null contingency; the others name their kind and carry the
        // heading that the text output prints.
        if (kinds[i] == nullptr) {
            EXPECT_TRUE(t["contingency"].is_null());
        } else {
            EXPECT_EQ(t["contingency"]["kind"], kinds[i]);
            EXPECT_EQ(t["heading"], c.tables[i].heading);
        }
    }
    // Each contingency carries the amounts it changed: feet for deeper, minutes for longer, both
    // for the combined one, and the slot for a lost gas, f before i as in the deco line.
    EXPECT_EQ(j["tables"][1]["contingency"]["feet"], 10);
    EXPECT_EQ(j["tables"][2]["contingency"]["minutes"], 5);
    EXPECT_EQ(j["tables"][3]["contingency"]["feet"], 10);
    EXPECT_EQ(j["tables"][3]["contingency"]["minutes"], 5);
    EXPECT_EQ(j["tables"][4]["contingency"]["slot"], "f");
    EXPECT_EQ(j["tables"][5]["contingency"]["slot"], "i");

    const outcome limit = runplan("model 12\nlevel a 70 95\ndeco\n", {"--contingency", "--format", "json"});
    // Copied by value, because the parsed document is a temporary that is gone at the end of this
    // statement. Index 1 is the deeper table, after the plan's own.
    const nlohmann::json failed = nlohmann::json::parse(limit.out)["tables"][1];
    // Equality of the whole object also shows that a failed table has no lines, gases, settings or
    // text, only these three keys.
    EXPECT_EQ(failed, nlohmann::json::parse(R"({"contingency": {"kind": "deeper", "feet": 10},
        "heading": "Contingency: 10 ft deeper, 80 ft: stop time limit exceeded, no table", "failed": true})"));
    const outcome csv = runplan("model 12\nlevel a 70 95\ndeco\n", {"--contingency", "--format", "csv"});
    // CSV numbers the tables from 1, so this is the table at index 1 in the JSON. The heading is
    // quoted because it contains commas, the settings columns before the record type "failed" are
    // empty, and so is everything after it. The leading newline ties the match to the start of a
    // row.
    EXPECT_NE(csv.out.find("\n2,deeper,\"Contingency: 10 ft deeper, 80 ft: stop time limit exceeded, no table\","
                           ",,,,failed,,,,,,,,,,,,\n"),
              std::string::npos)
        << csv.out;
}

}  // namespace

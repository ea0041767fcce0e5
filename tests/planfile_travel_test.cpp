// Travel rates and gradient factors in plan files: the directives' errors,
// what the tables carry, gf 100 100 as no factors at all, and properties
// over a sweep of dives that any sound reading of the rules keeps.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

#include "planfile/parse.h"
#include "planning/run.h"
#include "tests/binary.h"

namespace {

using planning::plantable;
using planning::runresult;

// The tables of a plan file, or none when it failed.
std::vector<plantable> tablesof(const std::string& text)
{
    const planfile::parsed p = planfile::parse(text);
    if (!p.ok())
        return {};
    const runresult r = planning::run(p.script);
    if (r.failed != runresult::failure::none)
        return {};
    return r.tables;
}

struct dive {
    int model, depth, time;
    bool trimix;
};

std::vector<dive> sweep()
{
    std::vector<dive> dives;
    for (const int model : {12, 16})
        for (const int depth : {100, 150, 200, 250, 300})
            for (const int time : {10, 35, 60})
                for (const bool trimix : {false, true})
                    dives.push_back({model, depth, time, trimix});
    return dives;
}

// The dive with `rules` among its settings, deco on Nitrox 50 and oxygen.
std::string planfor(const dive& d, const std::string& rules)
{
    return "model " + std::to_string(d.model) + "\n" + rules + "gas h 18 45\nlevel " + (d.trimix ? "h " : "a ") +
           std::to_string(d.depth) + " " + std::to_string(d.time) + "\ndeco f i\n";
}

std::string describe(const dive& d)
{
    return std::to_string(d.model) + " compartments, " + (d.trimix ? "trimix " : "air ") + std::to_string(d.depth) +
           " ft " + std::to_string(d.time) + " min";
}

int stopminutes(const plantable& t)
{
    int minutes = 0;
    for (const planning::planrow& r : t.rows)
        minutes += r.stop ? r.minutes : 0;
    return minutes;
}

int firststop(const plantable& t)
{
    for (const planning::planrow& r : t.rows)
        if (r.stop)
            return r.depth;
    return 0;
}

// The minute the surface is reached, from the table's "Surface at NN min".
int surfaceminute(const plantable& t)
{
    for (const std::string& line : t.text)
        if (line.rfind("Surface at ", 0) == 0)
            return std::stoi(line.substr(11));
    return -1;
}

TEST(TravelRules, ErrorsAreOneLineAndStatus2)
{
    struct errorcase {
        std::string plan;
        std::string message;
    };
    const errorcase cases[] = {
        {"gf 80 30\n", "<stdin>:1: gf takes whole percentages with 1 <= LOW <= HIGH <= 100, not \"80\" \"30\"\n"},
        {"gf 0 70\n", "<stdin>:1: gf takes whole percentages with 1 <= LOW <= HIGH <= 100, not \"0\" \"70\"\n"},
        {"gf 30 101\n", "<stdin>:1: gf takes whole percentages with 1 <= LOW <= HIGH <= 100, not \"30\" \"101\"\n"},
        {"bias -5%\ngf 30 70\n", "<stdin>:2: gf takes the normal bias only: gradient factors are the conservatism\n"},
        {"ascent 0\n", "<stdin>:1: ascent must be a whole number of ft/min from 1 to 300, not \"0\"\n"},
        {"descent 301\n", "<stdin>:1: descent must be a whole number of ft/min from 1 to 300, not \"301\"\n"},
        {"descent 30\nlevel a 100 3\n",
         "<stdin>:2: the level's 3 min are shorter than its travel from 0 ft at 30 ft/min, 3.33 min\n"},
        {"ascent 30\nlevel a 100 10\nlevel a 10 2\n",
         "<stdin>:3: the level's 2 min are shorter than its travel from 100 ft at 30 ft/min, 3.00 min\n"},
        {"level a 100 10\nascent 30\n", "<stdin>:2: ascent may come only before the first level\n"},
        {"gf 30 70\ngf 30 70\n", "<stdin>:2: gf is given twice\n"},
        {"descent 60\nrate 0.5\n", "<stdin>:2: rate may come only before the first other directive\n"},
    };
    for (const errorcase& c : cases) {
        SCOPED_TRACE(c.plan);
        const outcome o = runplan(c.plan + "level a 100 20\ndeco f\n");
        EXPECT_EQ(o.status, 2);
        EXPECT_EQ(o.out, "");
        EXPECT_EQ(o.err, c.message);
    }
}

// The tables of the worked dive with travel: each line's run time includes
// the travel before it, the surface line follows the stops, and the data
// carry the settings and each line's travel.
TEST(TravelRules, TablesCarryTheTravelAndTheSettings)
{
    const std::string plan = "descent 60\nascent 30\ngf 30 70\nlevel a 130 25\ndeco f i\n";
    const outcome text = runplan(plan);
    ASSERT_EQ(text.status, 0) << text.err;
    const outcome json = runplan(plan, {"--format", "json"});
    ASSERT_EQ(json.status, 0);
    const nlohmann::json tables = nlohmann::json::parse(json.out)["tables"];
    ASSERT_EQ(tables.size(), 1u);
    const nlohmann::json& t = tables[0];
    EXPECT_EQ(t["settings"]["descent"], 60);
    EXPECT_EQ(t["settings"]["ascent"], 30);
    EXPECT_EQ(t["settings"]["gf_low"], 30);
    EXPECT_EQ(t["settings"]["gf_high"], 70);
    const nlohmann::json& lines = t["lines"];
    ASSERT_GE(lines.size(), 2u);
    EXPECT_DOUBLE_EQ(lines[0]["travel"].get<double>(), 130.0 / 60.0);
    // From the bottom to the first stop at 30 ft/min, from stop to stop 10 ft in 1/3 min.
    const int first = lines[1]["depth"];
    EXPECT_DOUBLE_EQ(lines[1]["travel"].get<double>(), (130.0 - first) / 30.0);
    double clock = 25.0 + (130.0 - first) / 30.0 + lines[1]["minutes"].get<double>();
    for (std::size_t i = 2; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i - 1]["depth"].get<int>() - lines[i]["depth"].get<int>(), 10);
        EXPECT_DOUBLE_EQ(lines[i]["travel"].get<double>(), 10.0 / 30.0);
        clock += 10.0 / 30.0 + lines[i]["minutes"].get<double>();
        EXPECT_EQ(lines[i]["runtime"].get<int>(), static_cast<int>(std::ceil(clock - 1e-9))) << "line " << i;
    }
    EXPECT_EQ(lines.back()["depth"], 10);
    // The surface 10 ft above the last stop, 1/3 min later, rounded up.
    const std::string surface = "Surface at " + std::to_string(static_cast<int>(std::ceil(clock + 10.0 / 30.0))) + " min";
    const std::vector<std::string> printed = t["text"];
    const auto at = std::find(printed.begin(), printed.end(), surface);
    ASSERT_NE(at, printed.end()) << surface;
    EXPECT_EQ(*(at + 1), "") << "the summary follows";
    EXPECT_NE(text.out.find(surface + "\n\n         Sac Rate = 0.5\n"), std::string::npos);

    const outcome csv = runplan(plan, {"--format", "csv"});
    ASSERT_EQ(csv.status, 0);
    const std::string header = csv.out.substr(0, csv.out.find('\n'));
    EXPECT_EQ(header, "table,contingency,heading,model,bias,rate,po2,record,line,depth,runtime,minutes,slot,gas,o2,"
                      "he,cuft,cns,otu,note,descent,ascent,gf_low,gf_high,travel");
    EXPECT_NE(csv.out.find("\n1,,,16,normal,0.5,1.6,segment,4,130,25,25,a,Air,0.21,0,,,,,60,30,30,70,"
                           "2.1666666666666665\n"),
              std::string::npos)
        << csv.out;
}

// The README's example of travel and gradient factors is what the program writes.
TEST(TravelRules, ReadmeExampleIsTheProgramsOutput)
{
    const std::string readme = filetext(std::string(TESKPLAN_SOURCE_DIR) + "/README.md");
    const std::string plan = "descent 60\nascent 30\ngf 30 70\nlevel a 130 25\ndeco f i\n";
    std::string indented;
    for (std::size_t at = 0; at < plan.size();) {
        const std::size_t end = plan.find('\n', at);
        indented += "    " + plan.substr(at, end + 1 - at);
        at = end + 1;
    }
    ASSERT_NE(readme.find(indented), std::string::npos) << "the example's plan file";
    const outcome o = runplan(plan);
    ASSERT_EQ(o.status, 0);
    const std::string table = o.out.substr(o.out.find("130ft"), o.out.find("\n\n         Sac") - o.out.find("130ft") + 1);
    std::string shown;
    for (std::size_t at = 0; at < table.size();) {
        const std::size_t end = table.find('\n', at);
        shown += "    " + table.substr(at, end + 1 - at);
        at = end + 1;
    }
    EXPECT_NE(readme.find("gives\n\n" + shown), std::string::npos) << shown;
}

// Air at 100 ft for 8 min: compartment 1 (2.65 min) comes to 0.75 + (3.1524 -
// 0.75) x (1 - 2^(-8 / 2.65)) = 2.8565 atm. The model as it is tolerates
// (2.8565 - 2.2) x 0.82 = 0.538 atm, no stop; at GF high 0.7 it tolerates
// (2.8565 - 1.54) / (0.7 / 0.82 - 0.7 + 1) = 1.141 atm, a ceiling of 4.7 ft:
// a stop is owed, and the table is refused until the ascent is made. GF low
// 0.3 sets the first stop: (2.8565 - 0.66) / (0.3 / 0.82 - 0.3 + 1) = 2.0608
// atm, a ceiling of 35.5 ft, the stop at 40 ft.
TEST(TravelRules, ATableWaitsForTheCeilingAtGfHigh)
{
    const outcome plain = runplan("level a 100 8\ntable\n");
    EXPECT_EQ(plain.status, 0) << plain.err;
    const outcome owed = runplan("gf 30 70\nlevel a 100 8\ntable\n");
    EXPECT_EQ(owed.status, 2);
    EXPECT_EQ(owed.out, "");
    EXPECT_EQ(owed.err, "<stdin>:3: a stop is still owed: add deco before table\n");
    const outcome made = runplan("gf 30 70\nlevel a 100 8\ndeco\ntable\n");
    EXPECT_EQ(made.status, 0) << made.err;
    EXPECT_NE(made.out.find("100ft /  8min Air\n 40ft /  9min Air\n"), std::string::npos) << made.out;
}

// Rates without factors keep the model as it is, and a file that gives only
// one of them carries the other as null.
TEST(TravelRules, OneRateAloneLeavesTheOthersNull)
{
    const outcome json = runplan("ascent 30\nlevel a 100 20\ndeco\n", {"--format", "json"});
    ASSERT_EQ(json.status, 0) << json.err;
    const nlohmann::json s = nlohmann::json::parse(json.out)["tables"][0]["settings"];
    EXPECT_TRUE(s["descent"].is_null());
    EXPECT_EQ(s["ascent"], 30);
    EXPECT_TRUE(s["gf_low"].is_null());
    EXPECT_TRUE(s["gf_high"].is_null());
}

TEST(TravelRules, GradientFactorsOf100AreTheModelItself)
{
    for (const dive& d : sweep()) {
        SCOPED_TRACE(describe(d));
        const std::vector<plantable> plain = tablesof(planfor(d, ""));
        const std::vector<plantable> full = tablesof(planfor(d, "gf 100 100\n"));
        ASSERT_EQ(plain.size(), full.size());
        for (std::size_t i = 0; i < plain.size(); ++i)
            EXPECT_EQ(plain[i].text, full[i].text);
    }
}

// Each row: settings from the least to the most conservative, and a measure
// of the dive that may only grow along them.
struct monotonecase {
    const char* what;
    std::vector<const char*> rules;
    int (*measure)(const plantable&);
};

const monotonecase monotonecases[] = {
    {"GF high lowered: no less stop time", {"gf 30 100\n", "gf 30 85\n", "gf 30 70\n", "gf 30 50\n"}, stopminutes},
    {"GF low lowered: a first stop no shallower", {"gf 80 80\n", "gf 50 80\n", "gf 30 80\n", "gf 10 80\n"}, firststop},
    {"a slower ascent: the surface no sooner", {"ascent 60\n", "ascent 30\n", "ascent 20\n", "ascent 10\n"},
     surfaceminute},
};

TEST(TravelRules, LowerFactorsAndSlowerAscentsNeverShortenTheDive)
{
    for (const dive& d : sweep())
        for (const monotonecase& c : monotonecases) {
            SCOPED_TRACE(describe(d) + ", " + c.what);
            int before = -1;
            for (const char* rules : c.rules) {
                const std::vector<plantable> t = tablesof(planfor(d, rules));
                if (t.empty())
                    break;
                EXPECT_GE(c.measure(t[0]), before) << rules;
                before = c.measure(t[0]);
            }
        }
}

TEST(TravelRules, TheOrderOfTheDirectivesChangesNoTable)
{
    const std::vector<std::string> orders = {
        "descent 60\nascent 30\ngf 30 70\ngas h 18 45\n",
        "gf 30 70\nascent 30\ndescent 60\ngas h 18 45\n",
        "gas h 18 45\nascent 30\ngf 30 70\ndescent 60\n",
        "ascent 30\ngas h 18 45\ndescent 60\ngf 30 70\n",
    };
    for (const dive& d : sweep()) {
        SCOPED_TRACE(describe(d));
        const std::string level = std::string("level ") + (d.trimix ? "h " : "a ") + std::to_string(d.depth) + " " +
                                  std::to_string(d.time) + "\nlevel b 60 10\ndeco f i\n";
        const std::string model = "model " + std::to_string(d.model) + "\n";
        const std::vector<plantable> first = tablesof(model + orders[0] + level);
        for (std::size_t i = 1; i < orders.size(); ++i) {
            const std::vector<plantable> other = tablesof(model + orders[i] + level);
            ASSERT_EQ(first.size(), other.size()) << orders[i];
            for (std::size_t k = 0; k < first.size(); ++k)
                EXPECT_EQ(first[k].text, other[k].text) << orders[i];
        }
    }
}

}  // namespace

// The plan-file front end reuses its storage from plan to plan: a runner's
// tables, the contingencies derived over those of the plan before, the JSON
// written over reused buffers and the output held in memory before the
// temporary file takes it. Each must give what is made afresh.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "planfile/parse.h"
#include "planning/contingency.h"
#include "planning/run.h"
#include "writers/csv.h"
#include "writers/json.h"
#include "writers/printjob.h"
#include "writers/text.h"
#include "tests/binary.h"
#include "tests/plantext.h"
#include "tests/samerows.h"

namespace {

using planning::planscript;
using planning::plantable;

planscript script(const std::string& text)
{
    const planfile::parsed p = planfile::parse(text);
    EXPECT_TRUE(p.ok()) << p.error;
    return p.script;
}

void expectsame(const plantable& a, const plantable& b)
{
    EXPECT_EQ(a.text, b.text);
    expectsamerows(a.rows, b.rows);
    ASSERT_EQ(a.gases.size(), b.gases.size());
    for (std::size_t i = 0; i < a.gases.size(); ++i) {
        EXPECT_EQ(a.gases[i].slot, b.gases[i].slot);
        EXPECT_EQ(a.gases[i].name, b.gases[i].name);
        EXPECT_EQ(a.gases[i].cuft, b.gases[i].cuft);
    }
    EXPECT_EQ(a.cns, b.cns);
    EXPECT_EQ(a.resolved.rate, b.resolved.rate);
    EXPECT_EQ(a.given.model, b.given.model);
    EXPECT_EQ(a.resolved.po2, b.resolved.po2);
    EXPECT_EQ(a.line, b.line);
    EXPECT_EQ(a.samples.size(), b.samples.size());
    EXPECT_EQ(a.timeline.size(), b.timeline.size());
}

// Plans long and short, on more gases and fewer, sampled and not, with their
// timelines and without, one after another through one runner, a finished
// table swapped out as the front end swaps it: each as a run of its own
// gives it.
TEST(PlanFileReuse, ARunnerGivesWhatAFreshRunGives)
{
    const std::vector<planscript> plans = {
        script("gas h 18 45\nlevel h 300 40\ndeco f i\n"),
        script("level a 60 10\ndeco\n"),
        script("level a 100 20\nlevel a 60 10\ntable\nlevel a 30 5\ntable\n"),
        script("model 12\ngas h 15 55\nlevel h 350 30\ndeco b f i\n"),
        script("level a 10 5\ndeco\n"),
        script("level a 100 20\nlevel a 120 9999\ndeco\n"),  // a stop past the limit
        script("gas h 18 45\nlevel h 200 25\ndeco f i\n"),
    };
    planning::runner reused;
    plantable outside;
    for (std::size_t i = 0; i < plans.size(); ++i) {
        const planning::keeping keep{.samples = i % 2 == 1, .timeline = i % 3 != 1};
        const planning::runresult fresh = planning::run(plans[i], keep);
        planning::runresult& again = reused.run(plans[i], keep);
        SCOPED_TRACE(i);
        EXPECT_EQ(again.failed, fresh.failed);
        EXPECT_EQ(again.line, fresh.line);
        EXPECT_EQ(again.message, fresh.message);
        ASSERT_EQ(again.tables.size(), fresh.tables.size());
        for (std::size_t t = 0; t < fresh.tables.size(); ++t)
            expectsame(again.tables[t], fresh.tables[t]);
        if (!again.tables.empty())
            std::swap(outside, again.tables.front());
    }
}

// The contingencies of plans of two deco gases, one and none, derived over one
// another, are those derived afresh.
TEST(PlanFileReuse, ContingenciesMadeOverOthersAreTheSame)
{
    const std::vector<planscript> plans = {
        script("gas h 18 45\nlevel h 200 20\nlevel b 100 10\ndeco f i\n"),
        script("level a 100 25\ndeco c\n"),
        script("level a 60 10\ndeco\n"),
        script("level a 9995 10\ndeco\n"),  // 10 ft deeper is past 9999 ft
        script("gas h 18 45\nlevel h 150 20\ndeco b f i\n"),
    };
    const planning::contingencysteps steps{20, 10};
    planning::derived into;
    for (std::size_t i = 0; i < plans.size(); ++i) {
        SCOPED_TRACE(i);
        const planning::derived fresh = planning::contingencies(plans[i], steps);
        planning::contingencies(plans[i], steps, &into);
        EXPECT_EQ(into.error, fresh.error);
        EXPECT_EQ(into.errorline, fresh.errorline);
        ASSERT_EQ(into.alternatives.size(), fresh.alternatives.size());
        for (std::size_t a = 0; a < fresh.alternatives.size(); ++a) {
            const planning::alternative &x = into.alternatives[a], &y = fresh.alternatives[a];
            EXPECT_EQ(x.kind, y.kind);
            EXPECT_EQ(x.lostslot, y.lostslot);
            EXPECT_EQ(x.depth, y.depth);
            EXPECT_EQ(x.time, y.time);
            ASSERT_EQ(x.script.steps.size(), y.script.steps.size());
            for (std::size_t s = 0; s < y.script.steps.size(); ++s) {
                EXPECT_EQ(planning::lineof(x.script.steps[s]), planning::lineof(y.script.steps[s]));
                EXPECT_EQ(steptext(x.script.steps[s]), steptext(y.script.steps[s]));
            }
            std::string heading = "left over from another";
            planning::heading(x, steps, plantable{}, &heading);
            EXPECT_EQ(heading, planning::heading(y, steps, plantable{}));
        }
    }
}

// A line of a plan whose gas needs escaping, or is long, takes another way
// into the JSON than the usual one; both lay the document out as nlohmann
// lays out what it reads back.
TEST(PlanFileReuse, JsonLinesOfEveryGasNameAreLaidOutAlike)
{
    planning::tableout t;
    plantable& p = t.table;
    p.text = {"Dive plan", "a \"quoted\" line\twith a tab"};
    const std::string longname(80, 'x');
    p.rows = {{130, 25, 25, 0, "Air", 0.21f, 0.0f, false, 3, 0.0},
              {40, 27, 1, 7, "Odd \"mix\"\\", 0.5f, 0.25f, true, 4, 1.25},
              {20, 30, 3, 8, longname, 1.0f, 0.0f, true, 4, 0.5}};
    p.gases = {{0, "Air", 62.5f}};
    p.cns = 0.12f;
    p.resolved = {0.5f, 1.6f};
    p.line = 5;
    for (const bool rules : {false, true}) {
        SCOPED_TRACE(rules);
        std::vector<planning::tableout> tables = {t, t};
        tables[1].table.given.descent = rules ? 60 : 0;
        const std::string document = writers::writejson(tables);
        const nlohmann::ordered_json read = nlohmann::ordered_json::parse(document);
        EXPECT_EQ(read.dump(2) + "\n", document);
        const auto& lines = read["tables"][0]["lines"];
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(lines[1]["gas"], "Odd \"mix\"\\");
        EXPECT_EQ(lines[2]["gas"], longname);
        EXPECT_EQ(lines[2]["slot"], "i");
        EXPECT_EQ(lines[1].contains("travel"), rules);
    }
}

// Output beyond what memory holds goes on in the temporary file: 12 000 alike
// plans with their contingencies give some 35 MB of text, each plan's tables
// those of the plan alone, in order.
TEST(PlanFileReuse, OutputPastTheMemoryLimitIsWholeAndInOrder)
{
    const std::string gas = "gas h 18 45\n", plan = "level h 200 20\ndeco f i\ntable\n";
    const outcome one = runplan(gas + plan, {"--contingency"});
    ASSERT_EQ(one.status, 0) << one.err;
    constexpr int plans = 12000;
    std::string file = gas, expected = one.out;
    for (int i = 1; i < plans; ++i) {
        file += plan;
        expected += "\n" + one.out;
    }
    file += plan;
    // The output read in one piece: char by char it takes longer than the run.
    const std::string outfile = temppath("large-output");
    const outcome all = runprogram({"--plan", "-", "--contingency"}, file, {}, outfile);
    ASSERT_EQ(all.status, 0) << all.err;
    std::ifstream in(outfile, std::ios::binary | std::ios::ate);
    std::string out(static_cast<std::size_t>(in.tellg()), '\0');
    in.seekg(0);
    in.read(out.data(), static_cast<std::streamsize>(out.size()));
    std::remove(outfile.c_str());
    ASSERT_GT(out.size(), std::size_t{32} << 20) << "the output must pass what memory holds";
    EXPECT_TRUE(out == expected) << "the tables differ from those of the plan alone";
}

}  // namespace

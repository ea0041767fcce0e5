// The worked dives on the planning engine alone: each plan file's steps
// given to the engine as the dialogue gives them, without the plan-file
// runner, and every printed table compared with the dive's; and every dive
// again with gradient factors of 100/100, which are the model as it is.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/divesession.h"
#include "tabletext/tablelines.h"
#include "engine/mixsetup.h"
#include "engine/settings.h"
#include "planfile/parse.h"
#include "planning/run.h"
#include "tests/dives.h"

namespace {

using tablelines = std::vector<std::string>;

// The tables the engine prints for a parsed plan, as the dialogue's
// answers would give them: a summary and a new plan at every `table` and at
// the end of a plan that holds a segment. Empty when a step fails.
std::vector<tablelines> enginetables(const planning::planscript& script)
{
    const planning::settings& set = script.set;
    const biaschoice chosen = biases[set.biasindex];
    divesession dive(startchoice{sacrate_for(set.rateindex), set.model, chosen.bias,
                                 set.po2set ? set.po2 : chosen.maxo2,
                                 planrules{set.descent, set.ascent, set.gflow, set.gfhigh}});
    std::vector<tablelines> tables;
    bool segments = false;
    const auto nothing = [](const planevent&) {};
    const auto finish = [&] {
        if (!dive.summary())
            return false;
        tablelines& t = tables.emplace_back();
        printedtable(dive.plan(), [&t](const char* line) { t.emplace_back(line); });
        dive.reset();
        segments = false;
        return true;
    };
    // Each directive as the dialogue plays it; false where it fails.
    const auto play = [&](const auto& s) {
        using kind = std::remove_cvref_t<decltype(s)>;
        gaspercent p{};
        if constexpr (std::is_same_v<kind, planning::directives::gas>) {
            if (!manualmix(s.o2, s.he, &p))
                return false;
            dive.redefinegas(s.slot, p);
        } else if constexpr (std::is_same_v<kind, planning::directives::optimise>) {
            if (!optimisedmix(s.depth, s.end, s.po2, &p))
                return false;
            dive.redefinegas(s.slot, p);
        } else if constexpr (std::is_same_v<kind, planning::directives::level>) {
            if (!dive.segment(s.slot, static_cast<std::int16_t>(s.depth), static_cast<std::int16_t>(s.time), nothing))
                return false;
            segments = true;
        } else if constexpr (std::is_same_v<kind, planning::directives::deco>) {
            std::int16_t marks[9];
            dive.decomarks(marks);
            for (int i = 0; i < 9; ++i)
                if (s.marked[static_cast<std::size_t>(i)])
                    marks[i] = 1;
            if (!dive.ascent(marks, nothing))
                return false;
        } else if constexpr (std::is_same_v<kind, planning::directives::reset>) {
            dive.reset();
            segments = false;
        } else if constexpr (std::is_same_v<kind, planning::directives::table>) {
            if (!finish())
                return false;
        }
        return true;
    };
    for (const planning::directive& d : script.steps)
        if (!std::visit(play, d))
            return {};
    if (segments && !finish())
        return {};
    return tables;
}

// The dives whose plan files give their tables; one that fails is the
// runner's to report.
std::vector<dive> succeeding()
{
    std::vector<dive> chosen;
    for (const dive& d : dives())
        if (d.error.empty() && d.status == 0)
            chosen.push_back(d);
    return chosen;
}

// The dives on the normal bias, the only one gradient factors go with.
std::vector<dive> normalbias()
{
    std::vector<dive> chosen;
    for (const dive& d : dives()) {
        const planfile::parsed p = planfile::parse(d.plan);
        if (p.ok() && p.script.set.biasindex == 0)
            chosen.push_back(d);
    }
    return chosen;
}

class EngineDive : public ::testing::TestWithParam<dive> {};

TEST_P(EngineDive, PrintsTheDivesTables)
{
    const dive& d = GetParam();
    const planfile::parsed p = planfile::parse(d.plan);
    ASSERT_TRUE(p.ok()) << p.error;
    EXPECT_EQ(enginetables(p.script), d.tables);
}

// gf 100 100 goes after the settings, before the first other directive;
// `inserted` is its line.
std::string withfullfactors(const std::string& plan, int* inserted)
{
    std::string out;
    bool placed = false;
    int number = 1;
    for (std::size_t at = 0; at < plan.size();) {
        std::size_t end = plan.find('\n', at);
        end = end == std::string::npos ? plan.size() : end + 1;
        const std::string line = plan.substr(at, end - at);
        const std::string word = line.substr(0, line.find_first_of(" \t\r\n"));
        const bool setting = word == "rate" || word == "model" || word == "bias" || word == "po2" || word.empty() ||
                             word[0] == '#';
        if (!placed && !setting) {
            out += "gf 100 100\n";
            placed = true;
            *inserted = number;
        }
        out += line;
        at = end;
        ++number;
    }
    if (!placed)
        *inserted = number;
    return placed ? out : out + "gf 100 100\n";
}

class FullFactorsDive : public ::testing::TestWithParam<dive> {};

TEST_P(FullFactorsDive, GiveTheSameTablesAsNone)
{
    const dive& d = GetParam();
    const planfile::parsed plain = planfile::parse(d.plan);
    int inserted = 0;
    const planfile::parsed full = planfile::parse(withfullfactors(d.plan, &inserted));
    ASSERT_TRUE(full.ok()) << full.error;
    ASSERT_EQ(full.script.set.gflow, 100);
    const planning::runresult a = planning::run(plain.script);
    const planning::runresult b = planning::run(full.script);
    ASSERT_EQ(a.failed, b.failed);
    EXPECT_EQ(a.line + (a.line >= inserted ? 1 : 0), b.line);
    EXPECT_EQ(a.message, b.message);
    ASSERT_EQ(a.tables.size(), b.tables.size());
    for (std::size_t i = 0; i < a.tables.size(); ++i)
        EXPECT_EQ(a.tables[i].text, b.tables[i].text) << "table " << i + 1;
}

INSTANTIATE_TEST_SUITE_P(Dives, EngineDive, ::testing::ValuesIn(succeeding()), divetestname);
INSTANTIATE_TEST_SUITE_P(Dives, FullFactorsDive, ::testing::ValuesIn(normalbias()), divetestname);

}  // namespace

// A plan file planned whole: each plan handed on with its contingencies as
// one group, the notes as they are worked out, and the first failure.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "planfile/parse.h"
#include "planning/plangroups.h"

namespace {

using planning::planoutcome;
using planning::tableout;
using planning::variant;

// What the planning handed on, copied as it came.
struct collected final : planning::groupsink {
    std::vector<std::vector<tableout>> groups;
    std::vector<std::string> notes;

    void note(const planning::noteview& n) override { notes.emplace_back(n.text); }
    void group(std::span<const tableout> tables) override { groups.emplace_back(tables.begin(), tables.end()); }
};

planoutcome plan(const char* text, const planning::planrequest& request, collected* into)
{
    const planfile::parsed p = planfile::parse(text);
    EXPECT_TRUE(p.ok()) << p.errorline << ": " << p.error;
    return planning::plangroups(p.script, request, *into);
}

TEST(PlanGroups, EachPlanWithItsContingenciesInTheirOrder)
{
    collected got;
    planning::planrequest request;
    request.contingency = true;
    request.steps = {20, 7};
    // The second plan has two deco gases besides its bottom gas, so two lost-gas tables.
    const planoutcome done =
        plan("level a 100 20\ndeco\ntable\nlevel a 130 25\ndeco f i\n", request, &got);
    ASSERT_TRUE(done.ok()) << done.message;
    ASSERT_EQ(got.groups.size(), 2u);
    ASSERT_EQ(got.groups[0].size(), 4u);
    ASSERT_EQ(got.groups[1].size(), 6u);
    const variant kinds[] = {variant::plan, variant::deeper, variant::longer, variant::both, variant::lostgas,
                             variant::lostgas};
    const int feet[] = {0, 20, 0, 20, 0, 0};
    const int minutes[] = {0, 0, 7, 7, 0, 0};
    for (const std::vector<tableout>& g : got.groups)
        for (std::size_t i = 0; i < g.size(); ++i) {
            EXPECT_EQ(g[i].kind, kinds[i]) << i;
            EXPECT_EQ(g[i].feet, feet[i]) << i;
            EXPECT_EQ(g[i].minutes, minutes[i]) << i;
            EXPECT_EQ(g[i].heading.empty(), i == 0) << i;
            EXPECT_TRUE(g[i].otu.has_value()) << i;
        }
    EXPECT_EQ(got.groups[1][4].lostslot, 5);
    EXPECT_EQ(got.groups[1][5].lostslot, 8);
    EXPECT_EQ(got.groups[0][0].table.line, 3);
    EXPECT_EQ(got.groups[1][0].table.line, 5);
}

TEST(PlanGroups, NotesGoToTheSinkAndWithTheTablesWhenAsked)
{
    // 50 % oxygen at 100 ft: a PO2 near 2.0 atm, above the 1.6 atm limit.
    const char* text = "gas a 50 0\nlevel a 100 10\ndeco\n";
    for (const bool warnings : {false, true}) {
        collected got;
        planning::planrequest request;
        request.warnings = warnings;
        ASSERT_TRUE(plan(text, request, &got).ok());
        ASSERT_EQ(got.groups.size(), 1u);
        ASSERT_EQ(got.groups[0].size(), 1u);
        ASSERT_FALSE(got.notes.empty());
        EXPECT_NE(got.notes[0].find("PO2 "), std::string::npos) << got.notes[0];
        EXPECT_EQ(got.groups[0][0].warnings, warnings ? got.notes : std::vector<std::string>()) << warnings;
    }
}

TEST(PlanGroups, TheFirstFailureStopsTheGroups)
{
    collected got;
    const planoutcome failed = plan("level a 100 20\ndeco\ntable\nlevel a 100 20\ntable\n", {}, &got);
    EXPECT_EQ(failed.failed, planoutcome::failure::error);
    EXPECT_EQ(failed.line, 5);
    EXPECT_EQ(failed.message, "a stop is still owed: add deco before table");
    EXPECT_EQ(got.groups.size(), 1u);
}

}  // namespace

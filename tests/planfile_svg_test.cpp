// The profiles of --format svg read back from the document: the profile's
// points are the plan's depths and run times, every stop has its label,
// each gas its mark where it is first breathed, the ceiling is sampled at
// least once a minute and never deeper than the profile, and the heat map has
// a row per compartment and a cell per sample. The plans are the README's,
// their lines worked out from its tables by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "writers/html.h"
#include "writers/svg.h"
#include "tests/binary.h"
#include "tests/svgdoc.h"

namespace {

constexpr const char* worked_plan =
    "bias -5%\n"
    "gas h 18 45\n"
    "level h 200 20\n"
    "level b 100 10\n"
    "deco f i\n";

constexpr const char* travel_plan =
    "descent 60\n"
    "ascent 30\n"
    "gf 30 70\n"
    "level a 130 25\n"
    "deco f i\n";

struct gasmark {
    place at;
    std::string name;
};

struct profilecase {
    const char* name;
    const char* plan;
    std::vector<place> profile;          // the plan's lines reached and left, in minutes and feet
    std::vector<std::string> stops;      // the stops' labels
    std::vector<gasmark> gases;
    int compartments;
    double surface;                      // minutes: the last sample
};

// The worked plan: 20 min at 200 ft, to 30 min at 100 ft, stops at 40 ft to
// 31 min, 30 ft to 37, 20 ft to 44 and 10 ft to 57, each depth reached at
// once. With travel: 130 ft reached after 130 / 60 = 2.167 min and left at
// 25; each stop reached its minutes before its run time, where the minutes
// are what the exact run time leaves: 2 min up to 70 ft held 1 min to 28,
// then a third of a minute between stops held 1, 1, 1, 2, 3 and 9 min to
// 30, 31, 32, 35, 38 and 47 min; the surface 10 / 30 min later.
const profilecase profilecases[] = {
    {"worked",
     worked_plan,
     {{0, 0}, {0, 200}, {20, 200}, {20, 100}, {30, 100}, {30, 40}, {31, 40}, {31, 30}, {37, 30}, {37, 20}, {44, 20},
      {44, 10}, {57, 10}, {57, 0}},
     {"40ft 1'", "30ft 6'", "20ft 7'", "10ft 13'"},
     {{{0, 200}, "TMX 18%O2/45%He"}, {{20, 100}, "Nitrox 27"}, {{30, 40}, "Nitrox 50"}, {{37, 20}, "100% O2"}},
     16,
     57.0},
    {"travel",
     travel_plan,
     {{0, 0}, {130.0 / 60.0, 130}, {25, 130}, {27, 70}, {28, 70}, {29, 60}, {30, 60}, {30, 50}, {31, 50}, {31, 40},
      {32, 40}, {33, 30}, {35, 30}, {35, 20}, {38, 20}, {38, 10}, {47, 10}, {47.0 + 1.0 / 3.0, 0}},
     {"70ft 1'", "60ft 1'", "50ft 1'", "40ft 1'", "30ft 2'", "20ft 3'", "10ft 9'"},
     {{{130.0 / 60.0, 130}, "Air"}, {{27, 70}, "Nitrox 50"}, {{35, 20}, "100% O2"}},
     16,
     47.0 + 1.0 / 3.0},
};

void PrintTo(const profilecase& c, std::ostream* out) { *out << c.name; }

// The deepest the profile is at `minutes`: on a vertical edge, its foot.
double profiledepth(const std::vector<place>& profile, double minutes)
{
    double deepest = -1.0;
    for (std::size_t i = 0; i + 1 < profile.size(); ++i) {
        const place a = profile[i], b = profile[i + 1];
        if (minutes < a.minutes - 1e-6 || minutes > b.minutes + 1e-6)
            continue;
        const double share = b.minutes - a.minutes > 1e-9 ? (minutes - a.minutes) / (b.minutes - a.minutes) : 1.0;
        deepest = std::max({deepest, a.feet + (b.feet - a.feet) * std::clamp(share, 0.0, 1.0),
                            b.minutes - a.minutes > 1e-9 ? -1.0 : a.feet});
    }
    return deepest;
}

class Profile : public testing::TestWithParam<profilecase> {};

TEST_P(Profile, PointsLabelsAndGasesAreThePlans)
{
    const profilecase& c = GetParam();
    const outcome o = runplan(c.plan, {"--format", "svg"});
    ASSERT_EQ(o.status, 0) << o.err;
    const svgdoc d(o.out);
    ASSERT_TRUE(d.ok());
    const std::vector<xmlNodePtr> panels = d.find("//s:g[@class='panel']");
    ASSERT_EQ(panels.size(), 1u);
    const axes a(d, panels[0]);
    const std::vector<xmlNodePtr> line = d.find(".//s:polyline[@class='profile']", panels[0]);
    ASSERT_EQ(line.size(), 1u);
    const std::vector<place> profile = a.points(line[0]);
    ASSERT_EQ(profile.size(), c.profile.size());
    for (std::size_t i = 0; i < profile.size(); ++i) {
        EXPECT_NEAR(profile[i].minutes, c.profile[i].minutes, 1e-3) << "point " << i;
        EXPECT_NEAR(profile[i].feet, c.profile[i].feet, 1e-3) << "point " << i;
    }
    std::vector<std::string> stops;
    for (xmlNodePtr t : d.find(".//s:text[@class='stop']", panels[0]))
        stops.push_back(svgdoc::content(t));
    EXPECT_EQ(stops, c.stops);
    const std::vector<xmlNodePtr> marks = d.find(".//s:circle[@class='gas']", panels[0]);
    const std::vector<xmlNodePtr> names = d.find(".//s:text[@class='gasname']", panels[0]);
    ASSERT_EQ(marks.size(), c.gases.size());
    ASSERT_EQ(names.size(), c.gases.size());
    for (std::size_t i = 0; i < marks.size(); ++i) {
        EXPECT_NEAR(a.minutesat(svgdoc::number(marks[i], "cx")), c.gases[i].at.minutes, 1e-3) << c.gases[i].name;
        EXPECT_NEAR(a.feetat(svgdoc::number(marks[i], "cy")), c.gases[i].at.feet, 1e-3) << c.gases[i].name;
        EXPECT_EQ(svgdoc::content(names[i]), c.gases[i].name);
    }
}

TEST_P(Profile, CeilingIsSampledEveryMinuteAndTheProfileStaysBelowIt)
{
    const profilecase& c = GetParam();
    const outcome o = runplan(c.plan, {"--format", "svg"});
    ASSERT_EQ(o.status, 0) << o.err;
    const svgdoc d(o.out);
    ASSERT_TRUE(d.ok());
    const std::vector<xmlNodePtr> panels = d.find("//s:g[@class='panel']");
    ASSERT_EQ(panels.size(), 1u);
    const axes a(d, panels[0]);
    const std::vector<place> profile = a.points(d.find(".//s:polyline[@class='profile']", panels[0]).at(0));
    const std::vector<place> ceiling = a.points(d.find(".//s:polyline[@class='ceiling']", panels[0]).at(0));
    ASSERT_GE(ceiling.size(), 2u);
    EXPECT_NEAR(ceiling.front().minutes, 0.0, 1e-9);
    EXPECT_NEAR(ceiling.back().minutes, c.surface, 1e-3);
    EXPECT_NEAR(ceiling.back().feet, 0.0, 1e-3);
    bool below = false;  // some minute owes a stop
    for (std::size_t i = 1; i < ceiling.size(); ++i) {
        EXPECT_GT(ceiling[i].minutes, ceiling[i - 1].minutes);
        EXPECT_LE(ceiling[i].minutes - ceiling[i - 1].minutes, 1.0 + 1e-3) << "at " << ceiling[i].minutes << " min";
        EXPECT_GE(profiledepth(profile, ceiling[i].minutes), ceiling[i].feet - 1e-3) << "at " << ceiling[i].minutes << " min";
        below = below || ceiling[i].feet > 10.0;
    }
    EXPECT_TRUE(below) << "a plan with stops has a ceiling";
}

TEST_P(Profile, HeatMapHasARowPerCompartmentAndACellPerSample)
{
    const profilecase& c = GetParam();
    const outcome o = runplan(c.plan, {"--format", "svg"});
    ASSERT_EQ(o.status, 0) << o.err;
    const svgdoc d(o.out);
    ASSERT_TRUE(d.ok());
    const std::vector<xmlNodePtr> panels = d.find("//s:g[@class='panel']");
    ASSERT_EQ(panels.size(), 1u);
    const axes a(d, panels[0]);
    const std::vector<place> ceiling = a.points(d.find(".//s:polyline[@class='ceiling']", panels[0]).at(0));
    const std::size_t samples = ceiling.size() - 1;
    // The cells by row, each row's from left to right.
    std::map<double, std::vector<xmlNodePtr>> byrow;
    for (xmlNodePtr cell : d.find(".//s:g[@class='heat']/s:rect", panels[0]))
        byrow[svgdoc::number(cell, "y")].push_back(cell);
    std::vector<std::vector<xmlNodePtr>> rows;
    for (auto& [y, cells] : byrow) {
        std::sort(cells.begin(), cells.end(),
                  [](xmlNodePtr l, xmlNodePtr r) { return svgdoc::number(l, "x") < svgdoc::number(r, "x"); });
        rows.push_back(cells);
    }
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(c.compartments));
    bool hot = false, cool = false;
    for (const std::vector<xmlNodePtr>& row : rows) {
        ASSERT_EQ(row.size(), samples);
        for (std::size_t k = 0; k < row.size(); ++k) {
            const double from = a.minutesat(svgdoc::number(row[k], "x"));
            const double to = a.minutesat(svgdoc::number(row[k], "x") + svgdoc::number(row[k], "width"));
            EXPECT_NEAR(from, ceiling[k].minutes, 1e-3);
            EXPECT_NEAR(to, ceiling[k + 1].minutes, 1e-3);
            const std::string fill = svgdoc::attr(row[k], "fill");
            hot = hot || fill == "#d7191c";
            cool = cool || fill == "#2c7bb6";
        }
    }
    EXPECT_TRUE(hot) << "a compartment at its limit";
    EXPECT_TRUE(cool) << "a compartment below the baseline";
}

INSTANTIATE_TEST_SUITE_P(Plans, Profile, testing::ValuesIn(profilecases),
                         [](const testing::TestParamInfo<profilecase>& i) { return std::string(i.param.name); });

// The 12-compartment model has twelve rows, and one sample a minute to its
// last run time as the text table prints it.
TEST(Profile, TwelveCompartmentsTwelveRows)
{
    const std::string plan = "model 12\nlevel a 100 30\ndeco f\n";
    const outcome text = runplan(plan);
    const outcome o = runplan(plan, {"--format", "svg"});
    ASSERT_EQ(o.status, 0) << o.err;
    const std::size_t last = text.out.rfind("min ");
    const std::size_t slash = text.out.rfind("/ ", last);
    ASSERT_NE(slash, std::string::npos);
    const int minutes = std::stoi(text.out.substr(slash + 2, last - slash - 2));
    const svgdoc d(o.out);
    ASSERT_TRUE(d.ok());
    std::vector<double> ys;
    for (xmlNodePtr cell : d.find("//s:g[@class='heat']/s:rect"))
        ys.push_back(svgdoc::number(cell, "y"));
    ASSERT_EQ(ys.size(), static_cast<std::size_t>(12 * minutes));
    std::sort(ys.begin(), ys.end());
    EXPECT_EQ(std::unique(ys.begin(), ys.end()) - ys.begin(), 12);
}

// With --contingency a panel for each table, the plan's first, each titled
// as its table's heading; the same input gives the same bytes.
TEST(Profile, APanelPerTableTitledByItsHeading)
{
    const outcome o = runplan(worked_plan, {"--format", "svg", "--contingency"});
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(runplan(worked_plan, {"--format", "svg", "--contingency"}).out, o.out);
    const svgdoc d(o.out);
    ASSERT_TRUE(d.ok());
    std::vector<std::string> titles;
    for (xmlNodePtr t : d.find("//s:g[@class='panel']/s:text[@class='title']"))
        titles.push_back(svgdoc::content(t));
    const std::vector<std::string> expected = {"Plan 1",
                                               "Contingency: 10 ft deeper, 210 ft",
                                               "Contingency: 5 min longer, 25 min at 200 ft",
                                               "Contingency: 10 ft deeper and 5 min longer, 25 min at 210 ft",
                                               "Contingency: Nitrox 50 (gas f) lost",
                                               "Contingency: 100% O2 (gas i) lost"};
    EXPECT_EQ(titles, expected);
    // Panels stacked: each one lower than the one before.
    double before = -1.0;
    for (xmlNodePtr p : d.find("//s:g[@class='panel']")) {
        const std::string shift = svgdoc::attr(p, "transform");
        const double y = std::strtod(shift.substr(shift.find(' ') + 1).c_str(), nullptr);
        EXPECT_GT(y, before) << shift;
        before = y;
    }
}

// Text that comes from the file goes out escaped: a gas's name and a
// heading with markup characters read back as they were, and the brief holds
// them only escaped.
TEST(Profile, MarkupInNamesIsEscaped)
{
    const std::string name = "Mix <b>&\"'";
    planning::tableout plan;
    plan.table.given.model = 16;
    plan.table.rows.push_back(planning::planrow{100, 20, 20, 0, name, 0.21f, 0.0f, false, 1, 0.0});
    plan.table.rows.push_back(planning::planrow{10, 25, 5, 0, name, 0.21f, 0.0f, true, 2, 0.0});
    // The same plan segment by segment, without travel rates: the depths
    // change at once.
    const auto segment = [&plan, &name](segmentkind kind, double start, double end, int from, int to, int printed) {
        divesegment s{kind, {start}, {end}, units::depth::feet(from), units::depth::feet(to), 0, 0.21f, 0.0f, 0.79f, {},
                      printed};
        name.copy(s.gas, sizeof s.gas - 1);
        plan.table.timeline.push_back(s);
    };
    segment(segmentkind::descent, 0.0, 0.0, 0, 100, 0);
    segment(segmentkind::level, 0.0, 1200.0, 100, 100, 20);
    segment(segmentkind::ascent, 1200.0, 1200.0, 100, 10, 20);
    segment(segmentkind::stop, 1200.0, 1500.0, 10, 10, 25);
    segment(segmentkind::ascent, 1500.0, 1500.0, 10, 0, 25);
    segment(segmentkind::surface, 1500.0, 1500.0, 0, 0, 25);
    plan.table.text = {"Dive plan", "100ft / 20min " + name};
    plan.warnings = {"gas " + name + " too rich"};
    planning::tableout other = plan;
    other.kind = planning::variant::deeper;
    other.heading = "Contingency: <" + name + ">";
    const std::vector<planning::tableout> tables = {plan, other};

    const svgdoc d(writers::writesvg(tables));
    ASSERT_TRUE(d.ok()) << "the document stays well-formed";
    const std::vector<xmlNodePtr> names = d.find("//s:text[@class='gasname']");
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(svgdoc::content(names[0]), name);
    const std::vector<xmlNodePtr> titles = d.find("//s:text[@class='title']");
    ASSERT_EQ(titles.size(), 2u);
    EXPECT_EQ(svgdoc::content(titles[1]), other.heading);

    const std::string html = writers::writehtml(tables);
    EXPECT_EQ(html.find(name), std::string::npos);
    EXPECT_EQ(html.find("<b>"), std::string::npos);
    EXPECT_NE(html.find("Mix &lt;b&gt;&amp;&quot;&#39;"), std::string::npos);
    EXPECT_NE(html.find("Contingency: &lt;Mix"), std::string::npos);
}

}  // namespace

// The model sampled through a plan for its pictures: a session that samples
// plans exactly as one that does not, and its samples come at every minute
// of each segment, stop and travel, the last of each the model itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "engine/divesession.h"
#include "tabletext/tablelines.h"

namespace {

// Keeps the model's samples of a followed plan; its segments go unread.
struct follower {
    std::vector<modelsample>* samples;
    void operator()(const divesegment&) const {}
    void operator()(const modelsample& s) const { samples->push_back(s); }
};

struct samplecase {
    const char* name;
    int compartments;
    planrules rules;
};

const samplecase samplecases[] = {
    {"sixteen", 16, {}},
    {"twelve", 12, {}},
    {"travel", 16, {60, 30, 0, 0}},
    {"travel_and_factors", 16, {60, 30, 30, 70}},
    {"twelve_with_factors", 12, {45, 20, 40, 85}},
};

struct planned {
    std::vector<std::string> table;
    std::vector<planevent> lines;
    std::vector<std::string> texts;
    std::vector<float> loads;  // every compartment once the plan is done
    float cns = 0.0f;
    std::vector<modelsample> samples;
};

// Air to 130 ft for 25 min, 10 min at 60 ft, the ascent on Nitrox 50 (f) and
// oxygen (i), and the summary.
planned plan(const samplecase& c, bool sampled)
{
    planned p;
    divesession dive(startchoice{0.5f, c.compartments, 1.0f, 1.6f, c.rules});
    follower keep{&p.samples};
    if (sampled)
        dive.follow(keep, true);
    const auto sink = [&p](const planevent& l) {
        p.lines.push_back(l);
        char text[plan_width];
        planlinetext(text, l.depth, l.runtime, l.gas);
        p.texts.emplace_back(text);
    };
    EXPECT_TRUE(dive.segment(0, 130, 25, sink));
    EXPECT_TRUE(dive.segment(0, 60, 10, sink));
    std::int16_t marks[9];
    dive.decomarks(marks);
    marks[5] = marks[8] = 1;
    EXPECT_TRUE(dive.ascent(marks, sink));
    EXPECT_TRUE(dive.summary());
    printedtable(dive.plan(), [&p](const char* line) { p.table.emplace_back(line); });
    for (int i = 0; i < dive.compartments(); ++i)
        p.loads.push_back(dive.compartmentload(i));
    p.cns = dive.cnsdose();
    return p;
}

void PrintTo(const samplecase& c, std::ostream* out) { *out << c.name; }

class Sampler : public testing::TestWithParam<samplecase> {};

TEST_P(Sampler, ChangesNothingOfThePlan)
{
    const planned plain = plan(GetParam(), false), sampled = plan(GetParam(), true);
    EXPECT_TRUE(plain.samples.empty());
    EXPECT_FALSE(sampled.samples.empty());
    EXPECT_EQ(sampled.table, plain.table);
    EXPECT_EQ(sampled.texts, plain.texts);
    ASSERT_EQ(sampled.lines.size(), plain.lines.size());
    for (std::size_t i = 0; i < plain.lines.size(); ++i) {
        EXPECT_EQ(sampled.lines[i].depth, plain.lines[i].depth);
        EXPECT_EQ(sampled.lines[i].minutes, plain.lines[i].minutes);
        EXPECT_EQ(sampled.lines[i].runtime, plain.lines[i].runtime);
        EXPECT_EQ(sampled.lines[i].travel, plain.lines[i].travel);
    }
    EXPECT_EQ(sampled.loads, plain.loads) << "the model itself is never stepped for a sample";
    EXPECT_EQ(sampled.cns, plain.cns);
}

TEST_P(Sampler, SamplesEveryMinuteToTheSurface)
{
    const samplecase& c = GetParam();
    const planned p = plan(c, true);
    double before = 0.0;
    for (const modelsample& s : p.samples) {
        EXPECT_GT(s.runtime, before);
        EXPECT_LE(s.runtime - before, 1.0 + 1e-9) << "at " << s.runtime << " min";
        EXPECT_EQ(s.compartments, c.compartments);
        EXPECT_GE(s.depth, 0);
        EXPECT_LE(s.ceiling, static_cast<float>(s.depth)) << "the diver below the ceiling at " << s.runtime << " min";
        before = s.runtime;
    }
    // The plan ends at the surface: after the last stop's minutes and, with
    // an ascent rate, its travel up from 10 ft.
    const planevent& last = p.lines.back();
    ASSERT_EQ(last.depth, 10);
    EXPECT_EQ(p.samples.back().depth, c.rules.ascent > 0 ? 0 : 10);
    EXPECT_LE(p.samples.back().runtime, last.runtime + (c.rules.ascent > 0 ? 10.0 / c.rules.ascent : 0.0) + 1e-9);
    EXPECT_GT(p.samples.back().runtime, last.runtime - 1.0);
    for (int i = 0; i < c.compartments; ++i)
        EXPECT_EQ(p.samples.back().load[i], p.loads[static_cast<std::size_t>(i)]) << "compartment " << i + 1;
}

INSTANTIATE_TEST_SUITE_P(Plans, Sampler, testing::ValuesIn(samplecases),
                         [](const testing::TestParamInfo<samplecase>& i) { return std::string(i.param.name); });

// Without travel every line starts on a whole minute: 25 samples at 1 to
// 25 min on the bottom, then one each minute of every stop to the last run
// time; the minute's depth is the line's.
TEST(Sampler, WithoutTravelASampleAtEveryWholeMinute)
{
    const planned p = plan(samplecases[0], true);
    ASSERT_EQ(p.samples.size(), static_cast<std::size_t>(p.lines.back().runtime));
    std::size_t line = 0;
    for (std::size_t k = 0; k < p.samples.size(); ++k) {
        const modelsample& s = p.samples[k];
        EXPECT_EQ(s.runtime, static_cast<double>(k + 1));
        while (p.lines[line].runtime < s.runtime)
            ++line;
        EXPECT_EQ(s.depth, p.lines[line].depth) << "at " << s.runtime << " min";
    }
}

// A sample k minutes into a level is what a level of k minutes leaves: the
// graph's values and ceiling of a session that stopped there.
TEST(Sampler, AMinuteOfALevelIsThatLevelCutShort)
{
    for (const int compartments : {16, 12}) {
        std::vector<modelsample> samples;
        divesession dive(startchoice{0.5f, compartments, 1.0f, 1.6f});
        follower keep{&samples};
        dive.follow(keep, true);
        ASSERT_TRUE(dive.segment(0, 130, 25, [](const planevent&) {}));
        ASSERT_EQ(samples.size(), 25u);
        for (const int k : {1, 7, 24, 25}) {
            divesession cut(startchoice{0.5f, compartments, 1.0f, 1.6f});
            ASSERT_TRUE(cut.segment(0, 130, static_cast<std::int16_t>(k), [](const planevent&) {}));
            const modelsample& s = samples[static_cast<std::size_t>(k - 1)];
            EXPECT_EQ(s.depth, 130);
            EXPECT_NEAR(s.ceiling, cut.ceiling(), 1e-3f) << compartments << " compartments, minute " << k;
            for (int i = 0; i < compartments; ++i) {
                EXPECT_NEAR(s.load[i], cut.compartmentload(i), 1e-4f * std::max(1.0f, std::abs(cut.compartmentload(i))))
                    << compartments << " compartments, minute " << k << ", compartment " << i + 1;
                EXPECT_EQ(s.limit[i], cut.compartmentlimit(i));
            }
        }
    }
}

// The README's plan with travel: 2.17 min of descent to 130 ft, the level's
// 22.83 min, then 2 min up to 70 ft and a third of a minute between stops;
// the samples at 1 and 2 min are on the way down at 60 and 120 ft, the
// travel's end at 130 ft, and the last at the surface at 47 1/3 min.
TEST(Sampler, TravelIsSampledAlongTheWay)
{
    std::vector<modelsample> samples;
    startchoice choice{0.5f, 16, 1.0f, 1.6f, planrules{60, 30, 30, 70}};
    divesession dive(choice);
    follower keep{&samples};
    dive.follow(keep, true);
    const auto none = [](const planevent&) {};
    ASSERT_TRUE(dive.segment(0, 130, 25, none));
    std::int16_t marks[9];
    dive.decomarks(marks);
    marks[5] = marks[8] = 1;
    ASSERT_TRUE(dive.ascent(marks, none));
    ASSERT_TRUE(dive.summary());
    ASSERT_GE(samples.size(), 4u);
    EXPECT_EQ(samples[0].runtime, 1.0);
    EXPECT_EQ(samples[0].depth, 60);
    EXPECT_EQ(samples[1].runtime, 2.0);
    EXPECT_EQ(samples[1].depth, 120);
    EXPECT_NEAR(samples[2].runtime, 130.0 / 60.0, 1e-12);
    EXPECT_EQ(samples[2].depth, 130);
    EXPECT_NEAR(samples[3].runtime, 130.0 / 60.0 + 1.0, 1e-12);
    EXPECT_NEAR(samples.back().runtime, 47.0 + 1.0 / 3.0, 1e-9);
    EXPECT_EQ(samples.back().depth, 0);
    EXPECT_EQ(samples.back().ceiling, 0.0f);
}

}  // namespace

// The plan as the engine's timeline: each segment typed, timed exactly from
// the rates and the minutes, on the gas breathed, with the run time the
// table prints; travel that the plan has no rate for takes no time.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/divesession.h"

namespace {

// Every segment followed, and where among them the model's samples came.
struct recorder {
    std::vector<divesegment> segments;
    std::vector<std::size_t> samplesbefore;  // per segment, the samples before it
    std::size_t samples = 0;

    void operator()(const divesegment& s)
    {
        segments.push_back(s);
        samplesbefore.push_back(samples);
    }
    void operator()(const modelsample&) { ++samples; }
};

struct expected {
    segmentkind kind;
    double start, end;  // seconds
    int from, to;       // ft
    int slot;
    const char* gas;
    std::int32_t printed;
};

void expecttimeline(const recorder& r, const std::vector<expected>& want)
{
    ASSERT_EQ(r.segments.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        const divesegment& s = r.segments[i];
        EXPECT_EQ(s.kind, want[i].kind);
        EXPECT_EQ(s.start.seconds, want[i].start);
        EXPECT_EQ(s.end.seconds, want[i].end);
        EXPECT_EQ(s.from, units::depth::feet(want[i].from));
        EXPECT_EQ(s.to, units::depth::feet(want[i].to));
        EXPECT_EQ(s.slot, want[i].slot);
        EXPECT_STREQ(s.gas, want[i].gas);
        EXPECT_EQ(s.printed, want[i].printed);
    }
}

// Air at 40 ft for 30 min, then Nitrox 50 (f) at 20 ft for 10: shallow
// enough that no stop is owed.
void plan(divesession& dive)
{
    const auto none = [](const planevent&) {};
    ASSERT_TRUE(dive.segment(0, 40, 30, none));
    ASSERT_TRUE(dive.segment(5, 20, 10, none));
    std::int16_t marks[9];
    dive.decomarks(marks);
    ASSERT_TRUE(dive.ascent(marks, none));
    ASSERT_TRUE(dive.summary());
}

TEST(Timeline, TravelAtTheRatesTimedExactly)
{
    divesession dive(startchoice{0.5f, 16, 1.0f, 1.6f, planrules{60, 30, 0, 0}});
    recorder r;
    dive.follow(r, false);
    plan(dive);
    // 40 ft down at 60 ft/min: 40 s, within the level's 30 min; 20 ft up at
    // 30 ft/min: 40 s, within the next level's 10 min, the gas switched on
    // arrival; 20 ft up to the surface: 40 s more, 40 min 40 s printed as 41.
    expecttimeline(r, {{segmentkind::descent, 0.0, 40.0, 0, 40, 0, "Air", 0},
                       {segmentkind::level, 40.0, 1800.0, 40, 40, 0, "Air", 30},
                       {segmentkind::ascent, 1800.0, 1840.0, 40, 20, 0, "Air", 30},
                       {segmentkind::gasswitch, 1840.0, 1840.0, 20, 20, 5, "Nitrox 50", 30},
                       {segmentkind::level, 1840.0, 2400.0, 20, 20, 5, "Nitrox 50", 40},
                       {segmentkind::ascent, 2400.0, 2440.0, 20, 0, 5, "Nitrox 50", 40},
                       {segmentkind::surface, 2440.0, 2440.0, 0, 0, 5, "Nitrox 50", 41}});
    EXPECT_EQ(r.samples, 0u) << "no model asked for";
    EXPECT_EQ(r.segments[3].o2, 0.5f);
    EXPECT_EQ(r.segments[3].n2, 0.5f);
    EXPECT_EQ(r.segments[3].he, 0.0f);
}

TEST(Timeline, TravelWithoutRatesTakesNoTime)
{
    divesession dive(startchoice{0.5f, 16, 1.0f, 1.6f});
    recorder r;
    dive.follow(r, false);
    plan(dive);
    // The same segments as with rates; only the levels take time, 30 and
    // 10 minutes, and the surface is reached at 40.
    std::vector<double> starts, ends;
    std::vector<std::int32_t> printed;
    for (const divesegment& s : r.segments) {
        starts.push_back(s.start.seconds);
        ends.push_back(s.end.seconds);
        printed.push_back(s.printed);
    }
    EXPECT_EQ(starts, (std::vector<double>{0, 0, 1800, 1800, 1800, 2400, 2400}));
    EXPECT_EQ(ends, (std::vector<double>{0, 1800, 1800, 1800, 2400, 2400, 2400}));
    EXPECT_EQ(printed, (std::vector<std::int32_t>{0, 30, 30, 30, 40, 40, 40}));
    ASSERT_EQ(r.segments.size(), 7u);
    EXPECT_EQ(r.segments[2].kind, segmentkind::ascent);
    EXPECT_EQ(r.segments[3].kind, segmentkind::gasswitch);
    EXPECT_EQ(r.segments[6].kind, segmentkind::surface);
}

TEST(Timeline, TheModelsSamplesComeBeforeTheSegmentTheyAreOf)
{
    divesession dive(startchoice{0.5f, 16, 1.0f, 1.6f, planrules{60, 30, 0, 0}});
    recorder r;
    dive.follow(r, true);
    plan(dive);
    ASSERT_EQ(r.segments.size(), 7u);
    // One sample a minute and one at the end: 40 s of descent is one
    // sample, the 29 min 20 s after it 30, 40 s up one, no sample for the
    // switch, 9 min 20 s ten, the last 40 s up one, the surface none.
    EXPECT_EQ(r.samplesbefore, (std::vector<std::size_t>{1, 31, 32, 32, 42, 43, 43}));
    EXPECT_EQ(r.samples, 43u);
}

TEST(Timeline, AStopTimedFromItsArrival)
{
    divesession dive(startchoice{0.5f, 16, 1.0f, 1.6f, planrules{60, 30, 0, 0}});
    recorder r;
    dive.follow(r, false);
    std::vector<planevent> lines;
    const auto keep = [&lines](const planevent& e) { lines.push_back(e); };
    ASSERT_TRUE(dive.segment(0, 130, 25, keep));
    std::int16_t marks[9];
    dive.decomarks(marks);
    ASSERT_TRUE(dive.ascent(marks, keep));
    ASSERT_GT(lines.size(), 1u) << "130 ft for 25 min owes stops";
    // Each stop's line comes with its travel, at 30 ft/min from the depth
    // before, then the stop for its minutes; the table prints the run time
    // of the line.
    std::size_t at = 2;
    double now = 1500.0;
    int depth = 130;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        const planevent& stop = lines[i];
        ASSERT_LT(at, r.segments.size());
        const divesegment& up = r.segments[at++];
        EXPECT_EQ(up.kind, segmentkind::ascent);
        EXPECT_EQ(up.start.seconds, now);
        EXPECT_DOUBLE_EQ(up.end.seconds, now + (depth - stop.depth) * 2.0);
        if (at < r.segments.size() && r.segments[at].kind == segmentkind::gasswitch)
            ++at;
        ASSERT_LT(at, r.segments.size());
        const divesegment& held = r.segments[at++];
        EXPECT_EQ(held.kind, segmentkind::stop);
        EXPECT_EQ(held.start.seconds, up.end.seconds);
        EXPECT_DOUBLE_EQ(held.end.seconds, up.end.seconds + stop.minutes * 60.0);
        EXPECT_EQ(held.printed, stop.runtime);
        EXPECT_EQ(held.to, units::depth::feet(stop.depth));
        now = held.end.seconds;
        depth = stop.depth;
    }
    EXPECT_EQ(at, r.segments.size());
}

}  // namespace

// The standard ascent on the engine: where each gas is taken, the last stop,
// the minutes held at a switch and at the safety stop, how the first stop
// moves with the ascent rate and the gradient factors, and a depth in metres
// read as the same depth in feet. The depths of each switch are worked out
// by hand from the gas's maximum operating depth.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/divesession.h"

namespace {

struct dive {
    bool metric = true;
    int model = 16;
    int descent = 20, ascent = 10, gflow = 40, gfhigh = 85;
    float po2 = 1.6f;
    double density = 1.030;  // kg/l; 0: the model's water
    double surface = 0.0;    // bar; 0: one atmosphere
    int laststop = 0;
    int switchminutes = 1;
    int safetyminutes = 0;
    int depth = 40, minutes = 30;
    float deco1 = 50.0f, deco2 = 0.0f;  // oxygen of gases b and c; 0: none
    bool standard = true;
};

startchoice choicefor(const dive& d)
{
    startchoice c{0.5f, d.model, 1.0f, d.po2, planrules{d.descent, d.ascent, d.gflow, d.gfhigh}, true};
    c.standard = d.standard;
    c.place.metric = d.metric;
    c.place.laststop = d.laststop;
    if (d.density > 0.0)
        c.place.water.barpermetre = units::barpermetre(d.density);
    if (d.surface > 0.0)
        c.place.water.surfacebar = d.surface;
    c.switchminutes = d.switchminutes;
    c.safetyminutes = d.safetyminutes;
    return c;
}

// The plan's lines, the bottom segment first; where its ascent anchored GF
// low, the first stop, into `first`.
std::vector<planevent> plan(const dive& d, int* first = nullptr)
{
    divesession s(choicefor(d));
    std::int16_t marks[9] = {1, 0, 0, 0, 0, 0, 0, 0, 0};
    if (d.deco1 > 0.0f) {
        s.redefinegas(1, gaspercent{d.deco1, 0.0f, 100.0f - d.deco1});
        marks[1] = 1;
    }
    if (d.deco2 > 0.0f) {
        s.redefinegas(2, gaspercent{d.deco2, 0.0f, 100.0f - d.deco2});
        marks[2] = 1;
    }
    std::vector<planevent> lines;
    const auto add = [&lines](const planevent& l) { lines.push_back(l); };
    EXPECT_TRUE(s.segment(0, static_cast<std::int16_t>(d.depth), static_cast<std::int16_t>(d.minutes), add));
    EXPECT_TRUE(s.ascent(marks, add));
    EXPECT_TRUE(s.summary());
    if (first != nullptr)
        *first = s.firststop();
    return lines;
}

// The depth of the first line breathing gas `slot`; -1 when none does.
int firston(const std::vector<planevent>& lines, int slot)
{
    for (const planevent& l : lines)
        if (l.slot == slot)
            return l.depth;
    return -1;
}

struct switchcase {
    const char* what;
    dive d;
    int slot;
    int depth;  // of the first line on the gas
};

// Salt water, 1.030 kg/l: 0.1010085 bar/m on 1.01325 bar. Nitrox 50 at 1.6
// bar: (3.2 - 1.01325) / 0.1010085 = 21.65 m, 7.22 steps of 3 m: 21 m. At 1.4
// bar: (2.8 - 1.01325) / 0.1010085 = 17.69 m, 5.90 steps, with the tenth
// allowed 6.00 - a hair: 15 m. Oxygen at 1.6: 5.81 m, 1.94 steps + 0.1: 6 m.
// In feet, the models' water (33.44 ft to 1.01325 bar): nitrox 50 at 1.6,
// 2.18675 x 33.44 / 1.01325 = 72.17 ft: 70 ft; at 1.4, 58.97 ft, 5.897 steps
// + 0.1 = 5.997: 50 ft; oxygen at 1.6, 19.36 ft: 20 ft.
const switchcase switchcases[] = {
    {"nitrox 50 at 1.6, metres", {}, 1, 21},
    {"nitrox 50 at 1.4, metres", {.po2 = 1.4f}, 1, 15},
    {"oxygen at 1.6, metres", {.deco1 = 50.0f, .deco2 = 100.0f}, 2, 6},
    {"nitrox 50 at 1.6, feet",
     {.metric = false, .descent = 60, .ascent = 30, .density = 0.0, .depth = 130, .minutes = 30}, 1, 70},
    {"nitrox 50 at 1.4, feet",
     {.metric = false, .descent = 60, .ascent = 30, .po2 = 1.4f, .density = 0.0, .depth = 130, .minutes = 30}, 1,
     50},
    {"oxygen at 1.6, feet",
     {.metric = false, .descent = 60, .ascent = 30, .density = 0.0, .depth = 130, .minutes = 30, .deco2 = 100.0f},
     2, 20},
};

TEST(StandardAscent, EachGasIsTakenAtItsMaximumOperatingDepth)
{
    for (const switchcase& c : switchcases) {
        for (const int model : {12, 16, zhl16c_model}) {
            dive d = c.d;
            d.model = model;
            EXPECT_EQ(firston(plan(d), c.slot), c.depth) << c.what << ", model " << model;
        }
    }
}

TEST(StandardAscent, ASwitchIsHeldItsMinutesEvenWithoutDecompression)
{
    // 18 m for 20 minutes on air owes no stop at GF 100/100 on any model;
    // nitrox 50 at 1.6 is taken at 21 m, deeper than the dive, so the first
    // grid depth reached, 15 m, takes it and holds it.
    for (const int minutes : {1, 3}) {
        for (const int model : {12, 16, zhl16c_model}) {
            dive d{.model = model, .gflow = 0, .gfhigh = 0, .switchminutes = minutes, .depth = 18, .minutes = 20};
            const std::vector<planevent> lines = plan(d);
            ASSERT_EQ(lines.size(), 2u);
            EXPECT_EQ(lines[1].depth, 15);
            EXPECT_EQ(lines[1].slot, 1);
            EXPECT_EQ(lines[1].minutes, minutes);
        }
    }
    // With no switch time the line of the switch holds no minute.
    const std::vector<planevent> lines =
        plan(dive{.gflow = 0, .gfhigh = 0, .switchminutes = 0, .depth = 18, .minutes = 20});
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].depth, 15);
    EXPECT_EQ(lines[1].slot, 1);
    EXPECT_EQ(lines[1].minutes, 0);
}

// An ascent that owes no stop leaves the diver where the bottom ended, so a
// level after it travels from there within its own minutes and every minute
// of the run time stands in a line: 40 m for 10 min, then 10 m for 40 min,
// surface at 50 min plus the 1 minute from 10 m at 10 m/min.
TEST(StandardAscent, ANoStopAscentLeavesNoMinuteOutOfTheLines)
{
    for (const int model : {16, zhl16c_model}) {
        divesession s(choicefor(dive{.model = model, .gflow = 0, .gfhigh = 0}));
        std::vector<planevent> lines;
        const auto add = [&lines](const planevent& l) { lines.push_back(l); };
        const std::int16_t marks[9] = {1, 0, 0, 0, 0, 0, 0, 0, 0};
        ASSERT_TRUE(s.segment(0, 40, 10, add));
        ASSERT_TRUE(s.ascent(marks, add));
        ASSERT_EQ(lines.size(), 1u) << model;
        ASSERT_TRUE(s.segment(0, 10, 40, add));
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[1].runtime, 50) << model;
        ASSERT_TRUE(s.ascent(marks, add));
        ASSERT_TRUE(s.summary());
        EXPECT_EQ(s.plan().summary()->surface, 51) << model;
    }
}

TEST(StandardAscent, TheLastStopIsTheOneAsked)
{
    struct {
        bool metric;
        int laststop, depth, descent, ascent;
    } const cases[] = {{true, 3, 40, 20, 10}, {true, 6, 40, 20, 10}, {false, 10, 130, 60, 30}, {false, 20, 130, 60, 30}};
    for (const auto& c : cases) {
        dive d{.metric = c.metric, .descent = c.descent, .ascent = c.ascent, .laststop = c.laststop, .depth = c.depth};
        const std::vector<planevent> lines = plan(d);
        ASSERT_GT(lines.size(), 2u);
        EXPECT_EQ(lines.back().depth, c.laststop) << c.laststop;
        for (const planevent& l : lines)
            EXPECT_GE(l.depth, c.laststop);
    }
}

struct safetycase {
    const char* what;
    dive d;
    bool owes;     // whether the dive owes a stop at the last stop without the safety stop
    int laststop;  // the depth of the last line
};

// 40 m (130 ft) for 30 minutes at GF 40/85 owes decompression on every
// model; 18 m (60 ft) for 20 minutes on air at GF 100/100 owes no stop.
const safetycase safetycases[] = {
    {"decompression, metres", {}, true, 3},
    {"decompression, metres, last stop 6 m", {.laststop = 6}, true, 6},
    {"decompression, feet", {.metric = false, .descent = 60, .ascent = 30, .density = 0.0, .depth = 130}, true, 10},
    {"decompression, feet, last stop 20 ft",
     {.metric = false, .descent = 60, .ascent = 30, .density = 0.0, .laststop = 20, .depth = 130}, true, 20},
    {"no stop, metres", {.gflow = 0, .gfhigh = 0, .switchminutes = 0, .depth = 18, .minutes = 20, .deco1 = 0.0f},
     false, 3},
    {"no stop, metres, last stop 6 m",
     {.gflow = 0, .gfhigh = 0, .laststop = 6, .switchminutes = 0, .depth = 18, .minutes = 20, .deco1 = 0.0f}, false,
     6},
    {"no stop, feet",
     {.metric = false, .descent = 60, .ascent = 30, .gflow = 0, .gfhigh = 0, .density = 0.0, .switchminutes = 0,
      .depth = 60, .minutes = 20, .deco1 = 0.0f},
     false, 10},
    {"no stop, feet, last stop 20 ft",
     {.metric = false, .descent = 60, .ascent = 30, .gflow = 0, .gfhigh = 0, .density = 0.0, .laststop = 20,
      .switchminutes = 0, .depth = 60, .minutes = 20, .deco1 = 0.0f},
     false, 20},
};

// A safety stop of 3 min makes the last stop's line 3 min longer and leaves
// every other line as it was; a dive that owes no stop gets a line of 3 min
// at the last stop.
TEST(StandardAscent, ASafetyStopIsHeldAtTheLastStopOnTopOfWhatItOwes)
{
    for (const safetycase& c : safetycases) {
        for (const int model : {12, 16, zhl16c_model}) {
            SCOPED_TRACE(testing::Message() << c.what << ", model " << model);
            dive d = c.d;
            d.model = model;
            const std::vector<planevent> without = plan(d);
            d.safetyminutes = 3;
            const std::vector<planevent> with = plan(d);
            ASSERT_FALSE(without.empty());
            const bool owed = without.back().kind == linekind::stop;
            ASSERT_EQ(owed, c.owes);
            const std::size_t kept = without.size() - (owed ? 1 : 0);
            ASSERT_EQ(with.size(), kept + 1);
            for (std::size_t i = 0; i < kept; ++i) {
                EXPECT_EQ(with[i].depth, without[i].depth) << i;
                EXPECT_EQ(with[i].minutes, without[i].minutes) << i;
                EXPECT_EQ(with[i].slot, without[i].slot) << i;
            }
            EXPECT_EQ(with.back().kind, linekind::stop);
            EXPECT_EQ(with.back().depth, c.laststop);
            EXPECT_EQ(with.back().minutes, (owed ? without.back().minutes : 0) + 3);
            EXPECT_EQ(with.back().slot, (owed ? without.back() : without.front()).slot);
            if (owed) {
                EXPECT_EQ(without.back().depth, c.laststop);
            }
        }
    }
}

// A dive shallower than its last stop never reaches it and holds no safety
// stop: 5 m below a last stop of 6 m, 2 m below one of 3 m, 15 ft below one
// of 20 ft, 5 ft below one of 10 ft.
TEST(StandardAscent, ADiveShallowerThanTheLastStopHoldsNoSafetyStop)
{
    const dive shallow[] = {
        {.gflow = 0, .gfhigh = 0, .laststop = 6, .switchminutes = 0, .safetyminutes = 3, .depth = 5, .deco1 = 0.0f},
        {.gflow = 0, .gfhigh = 0, .switchminutes = 0, .safetyminutes = 3, .depth = 2, .deco1 = 0.0f},
        {.metric = false, .descent = 60, .ascent = 30, .gflow = 0, .gfhigh = 0, .density = 0.0, .laststop = 20,
         .switchminutes = 0, .safetyminutes = 3, .depth = 15, .deco1 = 0.0f},
        {.metric = false, .descent = 60, .ascent = 30, .gflow = 0, .gfhigh = 0, .density = 0.0, .switchminutes = 0,
         .safetyminutes = 3, .depth = 5, .deco1 = 0.0f},
    };
    for (const dive& c : shallow) {
        for (const int model : {12, 16, zhl16c_model}) {
            dive d = c;
            d.model = model;
            EXPECT_EQ(plan(d).size(), 1u) << d.depth << (d.metric ? " m" : " ft") << ", model " << model;
        }
    }
}

int firststop(const dive& d)
{
    int first = 0;
    plan(d, &first);
    return first;
}

// The first stop that holds a minute.
int firstheld(const std::vector<planevent>& lines)
{
    for (const planevent& l : lines)
        if (l.kind == linekind::stop)
            return l.depth;
    return 0;
}

int stopminutes(const std::vector<planevent>& lines)
{
    int sum = 0;
    for (const planevent& l : lines)
        if (l.kind == linekind::stop)
            sum += l.minutes;
    return sum;
}

// Over a sweep of dives: a slower ascent leaves the first stop (where GF low
// is anchored) or moves it shallower, a lower GF low never moves it
// shallower, a lower GF high never shortens the stops.
TEST(StandardAscent, TheFirstStopAndTheStopsMoveTheWayTheSettingsSay)
{
    for (const int model : {16, zhl16c_model}) {
        for (const int depth : {30, 45, 60}) {
            for (const int minutes : {20, 40}) {
                const dive base{.model = model, .switchminutes = 0, .depth = depth, .minutes = minutes, .deco1 = 0.0f};
                int before = 0;
                for (const int ascent : {18, 12, 9, 6, 3}) {
                    dive d = base;
                    d.ascent = ascent;
                    const int first = firststop(d);
                    if (before > 0) {
                        EXPECT_LE(first, before) << depth << " m " << minutes << " min at " << ascent << " m/min";
                    }
                    before = first;
                }
                before = 0;
                for (const int low : {80, 60, 40, 20}) {
                    dive d = base;
                    d.gflow = low;
                    const int first = firststop(d);
                    EXPECT_GE(first, before) << depth << " m " << minutes << " min GF low " << low;
                    before = first;
                }
                int shortest = 0;
                for (const int high : {100, 85, 70, 55}) {
                    dive d = base;
                    d.gflow = 40;
                    d.gfhigh = high;
                    const int sum = stopminutes(plan(d));
                    EXPECT_GE(sum, shortest) << depth << " m " << minutes << " min GF high " << high;
                    shortest = sum;
                }
            }
        }
    }
}

// Altitude never shortens the stops: ZH-L16C's tissues start saturated at
// the lower surface pressure, and every stop is nearer it.
TEST(StandardAscent, AltitudeNeverShortensTheStops)
{
    for (const int depth : {30, 45, 60}) {
        for (const int minutes : {20, 40}) {
            int shortest = 0, sealevel = -1;
            for (const double surface : {1.01325, 0.95461, 0.89875, 0.79495, 0.70109}) {
                const dive d{.model = zhl16c_model, .surface = surface, .switchminutes = 0, .depth = depth,
                             .minutes = minutes, .deco1 = 0.0f};
                const int sum = stopminutes(plan(d));
                EXPECT_GE(sum, shortest) << depth << " m " << minutes << " min at " << surface << " bar";
                shortest = sum;
                if (sealevel < 0)
                    sealevel = sum;
            }
            // 3000 m up, the surface at 0.70 bar, asks for more than the sea.
            EXPECT_GT(shortest, sealevel) << depth << " m " << minutes << " min";
        }
    }
}

// Without travel the ceiling does not change on the way up, so the first
// stop found during the ascent is the one the ceiling asks for at the
// bottom, and without gradient factors a dive on one gas gives the same
// lines either way. (With them, each stop is judged at the factor of the
// depth it leads to, where the bottom's rule held a minute at the first stop
// and read the factor of the stop before.)
TEST(StandardAscent, WithoutTravelTheStopsAreTheBottomCeilingsOnes)
{
    for (const int model : {12, 16, zhl16c_model}) {
        for (const int depth : {70, 100, 130}) {
            for (const int gf : {0, 30}) {
                dive d{.metric = false, .model = model, .descent = 0, .ascent = 0, .gflow = gf, .gfhigh = gf > 0 ? 80 : 0,
                       .density = 0.0, .switchminutes = 0, .depth = depth, .minutes = 30, .deco1 = 0.0f};
                int first = 0;
                const std::vector<planevent> standard = plan(d, &first);
                d.standard = false;
                const std::vector<planevent> bottom = plan(d);
                EXPECT_EQ(first, firstheld(bottom)) << model << " " << depth << " " << gf;
                if (gf > 0)
                    continue;
                ASSERT_EQ(standard.size(), bottom.size()) << model << " " << depth;
                for (std::size_t i = 0; i < standard.size(); ++i) {
                    EXPECT_EQ(standard[i].depth, bottom[i].depth);
                    EXPECT_EQ(standard[i].minutes, bottom[i].minutes);
                }
            }
        }
    }
}

// A metric plan loads the model at its depth in metres, converted exactly:
// 30 m is 98.43 ft, so after 20 minutes there every compartment holds more
// than after 98 ft and less than after 99 ft, on every model, in the same
// water; and its ceiling lies between theirs.
TEST(StandardAscent, AMetricDepthIsTheSameDepthInFeet)
{
    for (const int model : {12, 16, zhl16c_model}) {
        const auto loaded = [model](bool metric, int depth) {
            dive d{.metric = metric, .model = model, .descent = 0, .ascent = 0, .density = 1.020, .depth = depth};
            divesession s(choicefor(d));
            EXPECT_TRUE(s.segment(0, static_cast<std::int16_t>(depth), 20, [](const planevent&) {}));
            std::vector<float> loads;
            for (int i = 0; i < s.compartments(); ++i)
                loads.push_back(s.compartmentload(i));
            loads.push_back(s.ceiling());
            return loads;
        };
        const std::vector<float> metres = loaded(true, 30), below = loaded(false, 98), above = loaded(false, 99);
        for (std::size_t i = 0; i < metres.size(); ++i) {
            EXPECT_GT(metres[i], below[i]) << model << " " << i;
            EXPECT_LT(metres[i], above[i]) << model << " " << i;
        }
    }
}

}  // namespace

// The documents made of every table written as the tables come: text goes on
// in pieces of 64 KiB, a long plan's divelog reaches its sink while it is
// written, the picture's panels and the UDDF's dives wait for a head made of
// every table, and the dives' start times chain one after the other.
#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "planfile/parse.h"
#include "planning/run.h"
#include "writers/divelog.h"
#include "writers/document.h"
#include "writers/logbook.h"
#include "writers/svg.h"
#include "writers/uddf.h"

namespace {

// A sink that keeps every piece it is given, apart.
class pieces final : public writers::heldtext {
public:
    std::vector<std::string> got;

    void write(std::string_view text) override { got.emplace_back(text); }
    void copyto(writers::textsink& out) override
    {
        for (const std::string& piece : got)
            out.write(piece);
    }

    std::string whole() const
    {
        std::string all;
        for (const std::string& piece : got)
            all += piece;
        return all;
    }
};

// The tables of `plan` with their timelines; `sampled` as the pictures need them.
std::vector<planning::tableout> tablesof(const std::string& plan, bool sampled)
{
    const planfile::parsed p = planfile::parse(plan);
    EXPECT_TRUE(p.ok()) << p.error;
    const planning::runresult r = planning::run(p.script, {.samples = sampled, .timeline = true});
    EXPECT_EQ(r.failed, planning::runresult::failure::none) << r.message;
    std::vector<planning::tableout> tables;
    for (const planning::plantable& t : r.tables) {
        planning::tableout out;
        out.table = t;
        tables.push_back(out);
    }
    return tables;
}

struct chunkcase {
    const char* name;
    std::size_t size, count;               // of the pieces appended
    std::vector<std::size_t> beforeflush;  // what the sink got before flush()
    std::vector<std::size_t> all;          // and after it
};

void PrintTo(const chunkcase& c, std::ostream* os) { *os << c.name; }

class TextOut : public ::testing::TestWithParam<chunkcase> {};

TEST_P(TextOut, GoesOnOnceItHolds64KiB)
{
    const chunkcase& c = GetParam();
    pieces sink;
    std::string appended;
    {
        writers::textout out(sink);
        for (std::size_t i = 0; i < c.count; ++i) {
            const std::string piece(c.size, static_cast<char>('a' + i % 26));
            out += piece;
            appended += piece;
        }
        std::vector<std::size_t> sizes;
        for (const std::string& piece : sink.got)
            sizes.push_back(piece.size());
        EXPECT_EQ(sizes, c.beforeflush);
        out.flush();
        out.flush();
    }
    std::vector<std::size_t> sizes;
    for (const std::string& piece : sink.got)
        sizes.push_back(piece.size());
    EXPECT_EQ(sizes, c.all);
    EXPECT_EQ(sink.whole(), appended);
}

// 65,536 bytes is 655.36 pieces of 100: the 656th makes 65,600, and the rest
// of 100,000 is 34,400; a piece of 65,536 goes on at once.
const chunkcase chunkcases[] = {
    {"nothing", 100, 0, {}, {}},
    {"less_than_a_chunk", 100, 3, {}, {300}},
    {"a_chunk_and_the_rest", 100, 1000, {65600}, {65600, 34400}},
    {"two_chunks", 100, 1312, {65600, 65600}, {65600, 65600}},
    {"one_piece_of_a_chunk", 65536, 1, {65536}, {65536}},
    {"one_piece_larger", 200000, 1, {200000}, {200000}},
};

INSTANTIATE_TEST_SUITE_P(Document, TextOut, ::testing::ValuesIn(chunkcases),
                         [](const ::testing::TestParamInfo<chunkcase>& info) { return std::string(info.param.name); });

// 50 and 40 ft for 9,000 minutes in all, and its stops: a sample a minute,
// some 10,000 lines of the divelog, reach the sink in pieces of 64 KiB (and the one sample line
// that passes it) while the plan is written, not all at the end.
TEST(Document, LongPlansDivelogGoesOnWhileItIsWritten)
{
    const std::vector<planning::tableout> tables = tablesof("level a 50 5000\nlevel a 40 4000\ndeco\n", false);
    ASSERT_EQ(tables.size(), 1u);
    pieces sink;
    const auto writer = writers::makedivelogwriter(sink, [](const planning::tableout&, std::size_t) {
        return std::vector<writers::logcylinder>();
    });
    writer->add(tables);
    EXPECT_GE(sink.got.size(), 5u);
    for (const std::string& piece : sink.got) {
        EXPECT_GE(piece.size(), 65536u);
        EXPECT_LT(piece.size(), 65536u + 100u);
    }
    writer->finish();
    const std::string log = sink.whole();
    EXPECT_EQ(log.substr(0, 40), "<divelog program='teskplan' version='3'>");
    EXPECT_EQ(log.substr(log.size() - 20), "</dives>\n</divelog>\n");
    // The descent to 50 ft at the logbook's 60 ft/min takes 50 s, the way up
    // to 40 ft at 30 ft/min 20 s more: 40 ft from 5000:10 on, a sample each
    // minute after it.
    EXPECT_NE(log.find("<sample time='8999:10 min' depth='12.2 m' />"), std::string::npos);
}

// The picture's height is that of every panel: nothing of the document comes
// before the last plan, then the head, the panels as they were held, the end.
TEST(Document, PanelsWaitForThePicturesHead)
{
    std::string plans;
    for (int i = 0; i < 4; ++i)
        plans += "gas h 18 45\nlevel h 200 20\nlevel b 100 10\ndeco f i\ntable\n";
    const std::vector<planning::tableout> tables = tablesof(plans, true);
    ASSERT_EQ(tables.size(), 4u);
    pieces document, panels;
    const auto writer = writers::makesvgwriter(document, panels);
    for (std::size_t i = 0; i < tables.size(); ++i)
        writer->add(std::span(tables).subspan(i, 1));
    EXPECT_TRUE(document.got.empty());
    EXPECT_FALSE(panels.got.empty()) << "four panels of a heat map of 16 rows by some 60 samples pass 64 KiB";
    writer->finish();
    const std::string svg = document.whole();
    const std::string held = panels.whole();
    const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg ";
    ASSERT_EQ(svg.substr(0, head.size()), head);
    const std::string background = "fill=\"#ffffff\"/>\n";
    const std::size_t body = svg.find(background) + background.size();
    EXPECT_EQ(svg.substr(body, held.size()), held);
    EXPECT_EQ(svg.substr(body + held.size()), "</svg>\n");
    EXPECT_EQ(held.substr(0, 45), "<g class=\"panel\" transform=\"translate(0 0)\">\n");
}

// The UDDF's mixes come first, those of every table: a gas only the second
// plan breathes is defined before the first dive.
TEST(Document, UddfMixesOfTheLaterPlansComeBeforeTheDives)
{
    const std::vector<planning::tableout> tables =
        tablesof("level a 100 20\ndeco\ntable\ngas h 18 45\nlevel h 200 20\ndeco\n", false);
    ASSERT_EQ(tables.size(), 2u);
    pieces document, dives;
    writers::logbookinput input{"9.9", {}};
    const auto writer = writers::makeuddfwriter(document, dives, "9.9", writers::cylindersofinput(input));
    writer->add(std::span(tables).subspan(0, 1));
    writer->add(std::span(tables).subspan(1, 1));
    writer->finish();
    const std::string uddf = document.whole();
    const std::size_t trimix = uddf.find("<mix id=\"mix2\"><name>TMX 18%O2/45%He</name>");
    const std::size_t firstdive = uddf.find("<dive id=\"dive1\">");
    ASSERT_NE(trimix, std::string::npos);
    ASSERT_NE(firstdive, std::string::npos);
    EXPECT_LT(uddf.find("<mix id=\"mix1\"><name>Air</name>"), trimix);
    EXPECT_LT(trimix, firstdive);
    EXPECT_LT(firstdive, uddf.find("<dive id=\"dive2\">"));
}

// Each dive starts an hour after the one before surfaced, its minutes
// rounded up: 23:30 on the last day of a year, 3,601 s (61 min) + 60 min is
// 01:31 of the next year's first day; 59 s (1 min) + 60 later, 02:32. A plan
// without a date starts at 09:00 on 2000-01-01.
TEST(Document, DiveStartsChainAcrossADayAndAYear)
{
    planning::divestarts starts;
    const planning::plandate first = starts.next({2026, 12, 31, 23, 30}, 3601);
    const planning::plandate second = starts.next({1999, 1, 1, 0, 0}, 59);
    const planning::plandate third = starts.next({}, 0);
    const auto shown = [](const planning::plandate& d) {
        return std::to_string(d.year) + "-" + std::to_string(d.month) + "-" + std::to_string(d.day) + " " +
               std::to_string(d.hour) + ":" + std::to_string(d.minute);
    };
    EXPECT_EQ(shown(first), "2026-12-31 23:30");
    EXPECT_EQ(shown(second), "2027-1-1 1:31");
    EXPECT_EQ(shown(third), "2027-1-1 2:32");
    planning::divestarts undated;
    EXPECT_EQ(shown(undated.next({}, 600)), "2000-1-1 9:0");
    EXPECT_EQ(shown(undated.next({}, 600)), "2000-1-1 10:10");
}

}  // namespace

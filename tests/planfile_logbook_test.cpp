// The logbook formats, UDDF and the planned-dive XML divelog: every UDDF
// document valid against the schema, the profile read back from either
// format holding the plan (worked out by hand for two plans), cylinders, the
// date directive and the dives' start times, escaping, and nothing written on
// an error exit.
#include <gtest/gtest.h>

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "planfile/parse.h"
#include "planning/run.h"
#include "writers/divelog.h"
#include "writers/uddf.h"
#include "tests/binary.h"

namespace {

const std::string schema = TESKPLAN_SOURCE_DIR "/tests/data/uddf-3.2.2.xsd";

outcome runplan(const std::string& plan, std::vector<std::string> args)
{
    args.insert(args.begin(), {"--plan", "-"});
    return runprogram(args, plan);
}

// xmllint's verdict on a UDDF document: empty when it validates, else what
// xmllint said.
std::string schemaerrors(const std::string& document)
{
    const std::string file = temppath("dive.uddf");
    writefile(file, document);
    const std::string command = "xmllint --noout --schema '" + schema + "' '" + file + "' 2>&1";
    std::string said;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return "xmllint cannot be started";
    char buffer[4096];
    for (std::size_t got = 0; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        said.append(buffer, got);
    const int status = pclose(pipe);
    std::remove(file.c_str());
    return status == 0 ? "" : said.empty() ? "xmllint failed" : said;
}

// A parsed document and XPath queries on it, "u:" naming UDDF's namespace.
class xmldoc {
public:
    explicit xmldoc(const std::string& text)
        : doc(xmlReadMemory(text.data(), static_cast<int>(text.size()), "dive.xml", nullptr, XML_PARSE_NONET),
              xmlFreeDoc),
          context(doc ? xmlXPathNewContext(doc.get()) : nullptr, xmlXPathFreeContext)
    {
        if (context)
            xmlXPathRegisterNs(context.get(), BAD_CAST "u", BAD_CAST "http://www.streit.cc/uddf/3.2/");
    }

    bool ok() const { return context != nullptr; }

    // The nodes `path` finds below `from` (the document when null).
    std::vector<xmlNodePtr> nodes(const std::string& path, xmlNodePtr from = nullptr) const
    {
        context->node = from != nullptr ? from : xmlDocGetRootElement(doc.get());
        std::unique_ptr<xmlXPathObject, decltype(&xmlXPathFreeObject)> found(
            xmlXPathEvalExpression(BAD_CAST path.c_str(), context.get()), xmlXPathFreeObject);
        std::vector<xmlNodePtr> out;
        if (found && found->nodesetval != nullptr)
            for (int i = 0; i < found->nodesetval->nodeNr; ++i)
                out.push_back(found->nodesetval->nodeTab[i]);
        return out;
    }

    // The text of the first node `path` finds, empty when none.
    std::string text(const std::string& path, xmlNodePtr from = nullptr) const
    {
        const std::vector<xmlNodePtr> found = nodes(path, from);
        if (found.empty())
            return "";
        xmlChar* content = xmlNodeGetContent(found.front());
        std::string out = content != nullptr ? reinterpret_cast<const char*>(content) : "";
        xmlFree(content);
        return out;
    }

private:
    std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> doc;
    std::unique_ptr<xmlXPathContext, decltype(&xmlXPathFreeContext)> context;
};

struct sample {
    double seconds, metres;
};

// One dive as read back from either format.
struct readdive {
    std::vector<sample> samples;
    std::vector<std::pair<long long, std::string>> switches;  // seconds, the gas switched to
    double greatest = 0.0;  // metres
    double seconds = 0.0;   // duration
};

int feetof(double metres) { return static_cast<int>(std::lround(metres / 0.3048)); }

// "M:SS min" as seconds.
double clockseconds(const std::string& text)
{
    const std::size_t colon = text.find(':');
    return std::stod(text.substr(0, colon)) * 60.0 + std::stod(text.substr(colon + 1, 2));
}

// "N.N m" or "N.N bar" as N.N.
double quantity(const std::string& text) { return std::stod(text.substr(0, text.find(' '))); }

std::vector<readdive> readuddf(const std::string& text)
{
    const xmldoc x(text);
    EXPECT_TRUE(x.ok());
    std::vector<readdive> dives;
    if (!x.ok())
        return dives;
    for (xmlNodePtr dive : x.nodes("//u:dive")) {
        readdive d;
        for (xmlNodePtr w : x.nodes("u:samples/u:waypoint", dive)) {
            const double seconds = std::stod(x.text("u:divetime", w));
            d.samples.push_back({seconds, std::stod(x.text("u:depth", w))});
            const std::vector<xmlNodePtr> mix = x.nodes("u:switchmix", w);
            if (!mix.empty()) {
                xmlChar* ref = xmlGetProp(mix.front(), BAD_CAST "ref");
                const std::string id = reinterpret_cast<const char*>(ref);
                xmlFree(ref);
                d.switches.emplace_back(std::lround(seconds), x.text("//u:mix[@id='" + id + "']/u:name"));
            }
        }
        d.greatest = std::stod(x.text("u:informationafterdive/u:greatestdepth", dive));
        d.seconds = std::stod(x.text("u:informationafterdive/u:diveduration", dive));
        dives.push_back(d);
    }
    return dives;
}

std::string attribute(xmlNodePtr node, const char* name)
{
    xmlChar* value = xmlGetProp(node, BAD_CAST name);
    std::string out = value != nullptr ? reinterpret_cast<const char*>(value) : "";
    xmlFree(value);
    return out;
}

std::vector<readdive> readdivelog(const std::string& text)
{
    const xmldoc x(text);
    EXPECT_TRUE(x.ok());
    std::vector<readdive> dives;
    if (!x.ok())
        return dives;
    for (xmlNodePtr dive : x.nodes("/divelog/dives/dive")) {
        readdive d;
        std::vector<std::string> cylinders;
        for (xmlNodePtr c : x.nodes("cylinder", dive))
            cylinders.push_back(attribute(c, "description"));
        // The dive starts on the first cylinder.
        if (!cylinders.empty())
            d.switches.emplace_back(0, cylinders.front());
        for (xmlNodePtr e : x.nodes("divecomputer[@model='planned dive']/event[@name='gaschange']", dive))
            d.switches.emplace_back(std::lround(clockseconds(attribute(e, "time"))),
                                    cylinders.at(std::stoul(attribute(e, "cylinder"))));
        for (xmlNodePtr s : x.nodes("divecomputer[@model='planned dive']/sample", dive))
            d.samples.push_back({clockseconds(attribute(s, "time")), quantity(attribute(s, "depth"))});
        d.greatest = quantity(attribute(x.nodes("divecomputer/depth", dive).at(0), "max"));
        d.seconds = clockseconds(attribute(dive, "duration"));
        dives.push_back(d);
    }
    return dives;
}

// Where the diver stays: each run of samples at one depth below the surface
// as its depth in feet and the time it is left.
std::vector<std::pair<int, long long>> holds(const readdive& d)
{
    std::vector<std::pair<int, long long>> out;
    for (std::size_t i = 0; i < d.samples.size();) {
        const int here = feetof(d.samples[i].metres);
        std::size_t last = i;
        while (last + 1 < d.samples.size() && feetof(d.samples[last + 1].metres) == here)
            ++last;
        if (here != 0 && last > i)
            out.emplace_back(here, std::lround(d.samples[last].seconds));
        i = last + 1;
    }
    return out;
}

std::vector<readdive> readback(const std::string& format, const std::string& text)
{
    return format == "uddf" ? readuddf(text) : readdivelog(text);
}

struct handworked {
    const char* name;
    const char* plan;
    std::vector<std::pair<int, long long>> holds;  // ft, seconds when left
    int deepest;                                   // ft
    long long seconds;                             // the surface
    std::vector<std::pair<long long, std::string>> switches;
};

// The README's two worked plans, their profiles worked out by hand from the
// printed tables.
const handworked worked[] = {
    // No travel in the plan: 60 ft/min down and 30 ft/min up are added and
    // move everything after them. 200 ft at 60 ft/min: 200 s, then 20 min
    // (1400 s); 100 ft up at 30 ft/min, 200 s (1600 s, Nitrox 27), then
    // 30 - 20 = 10 min (2200 s); 60 ft up, 120 s (2320 s, Nitrox 50), then
    // 31 - 30 = 1 min (2380 s); 10 ft up takes 20 s each: 2400 s, 6 min,
    // 2760 s; 2780 s (oxygen), 7 min, 3200 s; 3220 s, 13 min, 4000 s; the
    // surface 20 s later.
    {"travel_added",
     "bias -5%\ngas h 18 45\nlevel h 200 20\nlevel b 100 10\ndeco f i\n",
     {{200, 1400}, {100, 2200}, {40, 2380}, {30, 2760}, {20, 3200}, {10, 4000}},
     200,
     4020,
     {{0, "TMX 18%O2/45%He"}, {1600, "Nitrox 27"}, {2320, "Nitrox 50"}, {2780, "100% O2"}}},
    // The plan's own travel, its run times kept: the level's 25 min hold its
    // 130 s of descent (1500 s); 60 ft up at 30 ft/min, 120 s (1620 s, Nitrox
    // 50) and the table's 28 min, so 1 min held (1680 s). 10 ft takes 20 s;
    // the held minutes are the fewest that reach each printed run time
    // rounded up: 60 ft 28:20 + 1 = 29:20 (30), 50 ft 29:40 + 1 = 30:40 (31),
    // 40 ft 31:00 + 1 = 32:00 (32), 30 ft 32:20 + 2 = 34:20 (35), 20 ft
    // 34:40 (oxygen) + 3 = 37:40 (38), 10 ft 38:00 + 9 = 47:00 (47); the
    // surface at 47:20 (48).
    {"plan_travel",
     "descent 60\nascent 30\ngf 30 70\nlevel a 130 25\ndeco f i\n",
     {{130, 1500}, {70, 1680}, {60, 1760}, {50, 1840}, {40, 1920}, {30, 2060}, {20, 2260}, {10, 2820}},
     130,
     2840,
     {{0, "Air"}, {1620, "Nitrox 50"}, {2080, "100% O2"}}},
};

struct workedcase {
    handworked plan;
    std::string format;
};

class ReadBack : public ::testing::TestWithParam<workedcase> {};

TEST_P(ReadBack, HoldsThePlansStopsDepthDurationAndSwitches)
{
    const workedcase& c = GetParam();
    const outcome o = runplan(c.plan.plan, {"--format", c.format});
    ASSERT_EQ(o.status, 0) << o.err;
    const std::vector<readdive> dives = readback(c.format, o.out);
    ASSERT_EQ(dives.size(), 1u);
    const readdive& d = dives.front();
    EXPECT_EQ(holds(d), c.plan.holds);
    EXPECT_EQ(feetof(d.greatest), c.plan.deepest);
    EXPECT_EQ(d.seconds, static_cast<double>(c.plan.seconds));
    EXPECT_EQ(d.switches, c.plan.switches);
    ASSERT_FALSE(d.samples.empty());
    EXPECT_EQ(d.samples.front().seconds, 0.0);
    EXPECT_EQ(d.samples.front().metres, 0.0);
    EXPECT_EQ(d.samples.back().seconds, static_cast<double>(c.plan.seconds));
    EXPECT_EQ(d.samples.back().metres, 0.0);
}

std::vector<workedcase> workedcases()
{
    std::vector<workedcase> cases;
    for (const handworked& h : worked)
        for (const char* format : {"uddf", "ssrf"})
            cases.push_back({h, format});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Logbook, ReadBack, ::testing::ValuesIn(workedcases()),
                         [](const ::testing::TestParamInfo<workedcase>& info) {
                             return std::string(info.param.plan.name) + "_" + info.param.format;
                         });

struct validcase {
    const char* name;
    const char* plan;
    std::vector<std::string> args;
    std::size_t dives;
};

class UddfSchema : public ::testing::TestWithParam<validcase> {};

TEST_P(UddfSchema, EveryDocumentValidates)
{
    ASSERT_TRUE(std::filesystem::exists(schema)) << "the UDDF schema is missing: " << schema;
    const validcase& c = GetParam();
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--format", "uddf"});
    const outcome o = runplan(c.plan, args);
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(schemaerrors(o.out), "");
    EXPECT_EQ(readuddf(o.out).size(), c.dives);
}

// The README's plan has five contingencies: deeper, longer, both and one
// per lost deco gas.
INSTANTIATE_TEST_SUITE_P(
    Logbook, UddfSchema,
    ::testing::Values(
        validcase{"readme_contingency", "bias -5%\ngas h 18 45\nlevel h 200 20\nlevel b 100 10\ndeco f i\n",
                  {"--contingency"}, 6},
        validcase{"trimix_two_deco_gases",
                  "descent 75\nascent 30\ngf 40 80\ngas h 15 55\ngas g 35 25\nlevel h 250 15\ndeco g i\n", {}, 1},
        validcase{"three_plans",
                  "date 2031-07-04T14:05\nlevel a 100 20\ndeco\ntable\nlevel a 60 40\ndeco\ntable\n"
                  "gas b 32 0\nlevel b 80 30\ndeco\n",
                  {}, 3},
        validcase{"no_table", "rate 0.6\n", {}, 0}),
    [](const ::testing::TestParamInfo<validcase>& info) { return info.param.name; });

// Consecutive samples never go back in time, two at one time are at one
// depth, and the divelog has one at least every minute.
TEST(Logbook, SamplesNeverJumpInDepth)
{
    const char* plans[] = {
        "descent 60\nascent 30\ngf 30 70\nlevel a 130 25\ndeco f i\n",
        "descent 300\nascent 300\nlevel a 100 10\nlevel a 101 5\nlevel a 100 5\nlevel a 99 5\ndeco\n",
        "ascent 1\nlevel a 40 30\nlevel a 10 40\ndeco\n",
        "descent 10\nlevel a 10 1\nlevel a 20 10\nlevel a 20 10\ndeco\n",
        "level a 100 20\nlevel a 0 30\nlevel a 60 10\ndeco\n",
    };
    for (const char* plan : plans)
        for (const char* format : {"uddf", "ssrf"}) {
            SCOPED_TRACE(std::string(format) + ": " + plan);
            const outcome o = runplan(plan, {"--format", format});
            ASSERT_EQ(o.status, 0) << o.err;
            for (const readdive& d : readback(format, o.out)) {
                ASSERT_GE(d.samples.size(), 2u);
                for (std::size_t i = 1; i < d.samples.size(); ++i) {
                    const sample& a = d.samples[i - 1];
                    const sample& b = d.samples[i];
                    EXPECT_LE(a.seconds, b.seconds);
                    if (a.seconds == b.seconds) {
                        EXPECT_EQ(a.metres, b.metres) << "at " << a.seconds << " s";
                    }
                    if (std::string(format) == "ssrf") {
                        EXPECT_LE(b.seconds - a.seconds, 60.0);
                    }
                }
            }
        }
}

// With both rates given the profile keeps the plan's times: every line's
// run time is the time its depth is left, rounded up to a minute, over a
// sweep of plans.
TEST(Logbook, PlanTravelKeepsTheTablesRunTimes)
{
    for (const int depth : {90, 160, 230})
        for (const int time : {15, 40})
            for (const char* gases : {"deco f i", "deco b"}) {
                const std::string plan = "descent 75\nascent 30\ngf 35 75\ngas b 32 0\nlevel a " +
                                         std::to_string(depth) + " " + std::to_string(time) + "\n" + gases + "\n";
                SCOPED_TRACE(plan);
                const planfile::parsed p = planfile::parse(plan);
                ASSERT_TRUE(p.ok());
                const planning::runresult r = planning::run(p.script);
                ASSERT_EQ(r.tables.size(), 1u);
                const outcome o = runplan(plan, {"--format", "uddf"});
                const std::vector<readdive> dives = readuddf(o.out);
                ASSERT_EQ(dives.size(), 1u);
                const std::vector<std::pair<int, long long>> held = holds(dives.front());
                const std::vector<planning::planrow>& rows = r.tables.front().rows;
                ASSERT_EQ(held.size(), rows.size());
                for (std::size_t i = 0; i < rows.size(); ++i) {
                    EXPECT_EQ(held[i].first, rows[i].depth);
                    EXPECT_EQ((held[i].second + 59) / 60, rows[i].runtime) << "line " << i;
                }
            }
}

// A table of the plan file with cylinders for two of its gases, as the gas
// plan gives them.
struct withcylinders {
    std::vector<planning::tableout> tables;
    writers::logbookinput input;
};

withcylinders cylinderplan()
{
    withcylinders w;
    const planfile::parsed p = planfile::parse("gas h 21 35\nlevel h 170 20\ndeco f\n");
    EXPECT_TRUE(p.ok());
    const planning::runresult r = planning::run(p.script, {.timeline = true});
    EXPECT_EQ(r.tables.size(), 1u);
    for (const planning::plantable& t : r.tables) {
        planning::tableout out;
        out.table = t;
        w.tables.push_back(out);
    }
    // A twin 12 l at 232 bar, from 220 down to 95; an 11.1 l at 207 bar, from
    // 200 down to 140.
    w.input.version = "9.9";
    w.input.cylinders = {{{7, 24.0, 232.0, 220.0, 95.0}, {5, 11.1, 207.0, 200.0, 140.0}}};
    return w;
}

TEST(Logbook, UddfCarriesTheCylindersSizesAndPressures)
{
    const withcylinders w = cylinderplan();
    const std::string out = writers::writeuddf(w.tables, w.input);
    EXPECT_EQ(schemaerrors(out), "");
    const xmldoc x(out);
    ASSERT_TRUE(x.ok());
    EXPECT_EQ(x.text("/u:uddf/u:generator/u:version"), "9.9");
    const std::vector<xmlNodePtr> tanks = x.nodes("//u:dive/u:tankdata");
    ASSERT_EQ(tanks.size(), 2u);
    struct tank {
        std::string gas;
        double m3, beginpa, endpa;
    };
    // Litres / 1000 in m³, bar * 100000 in Pa.
    const tank expected[] = {{"TMX 21%O2/35%He", 0.024, 22000000.0, 9500000.0},
                             {"Nitrox 50", 0.0111, 20000000.0, 14000000.0}};
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(expected[i].gas);
        const std::string ref = attribute(x.nodes("u:link", tanks[i]).at(0), "ref");
        EXPECT_EQ(x.text("//u:mix[@id='" + ref + "']/u:name"), expected[i].gas);
        EXPECT_DOUBLE_EQ(std::stod(x.text("u:tankvolume", tanks[i])), expected[i].m3);
        EXPECT_DOUBLE_EQ(std::stod(x.text("u:tankpressurebegin", tanks[i])), expected[i].beginpa);
        EXPECT_DOUBLE_EQ(std::stod(x.text("u:tankpressureend", tanks[i])), expected[i].endpa);
        // The rate, 0.5 cu ft/min: 0.5 * 0.3048³ m³ / 60 s.
        EXPECT_DOUBLE_EQ(std::stod(x.text("u:breathingconsumptionvolume", tanks[i])), 2.359737216e-4);
    }
}

TEST(Logbook, DivelogCarriesTheCylindersSizesAndPressures)
{
    const withcylinders w = cylinderplan();
    const xmldoc x(writers::writedivelog(w.tables, w.input));
    ASSERT_TRUE(x.ok());
    const std::vector<xmlNodePtr> cylinders = x.nodes("/divelog/dives/dive/cylinder");
    ASSERT_EQ(cylinders.size(), 2u);
    const char* expected[2][7] = {{"TMX 21%O2/35%He", "21.0%", "35.0%", "24.0 l", "232.0 bar", "220.0 bar", "95.0 bar"},
                                  {"Nitrox 50", "50.0%", "0.0%", "11.1 l", "207.0 bar", "200.0 bar", "140.0 bar"}};
    const char* names[7] = {"description", "o2", "he", "size", "workpressure", "start", "end"};
    for (std::size_t c = 0; c < 2; ++c)
        for (std::size_t a = 0; a < 7; ++a)
            EXPECT_EQ(attribute(cylinders[c], names[a]), expected[c][a]) << names[a];
}

// The plan file's own cylinders reach the divelog: a twin 12 l filled to
// 232 bar is one cylinder of 24 l working at 232 bar; a twin AL80 (77.4 cu
// ft of air at 3000 psi, 11.02 l of water each) 22.0 l at 3000 / 14.5037738
// = 206.8 bar.
TEST(Logbook, ThePlanFilesCylindersReachTheDivelog)
{
    const outcome metric = runplan("cylinder a 2x12l 232bar\nlevel a 100 20\ndeco\n", {"--format", "ssrf"});
    ASSERT_EQ(metric.status, 0) << metric.err;
    const xmldoc m(metric.out);
    const std::vector<xmlNodePtr> twelves = m.nodes("//cylinder");
    ASSERT_EQ(twelves.size(), 1u);
    EXPECT_EQ(attribute(twelves[0], "size"), "24.0 l");
    EXPECT_EQ(attribute(twelves[0], "workpressure"), "232.0 bar");
    EXPECT_EQ(attribute(twelves[0], "start"), "232.0 bar");
    EXPECT_NE(attribute(twelves[0], "end"), "");
    const outcome imperial = runplan("cylinder a 2x77.4cuft@3000psi\nlevel a 100 20\ndeco\n", {"--format", "ssrf"});
    ASSERT_EQ(imperial.status, 0) << imperial.err;
    const xmldoc i(imperial.out);
    const std::vector<xmlNodePtr> eighties = i.nodes("//cylinder");
    ASSERT_EQ(eighties.size(), 1u);
    EXPECT_EQ(attribute(eighties[0], "size"), "22.0 l");
    EXPECT_EQ(attribute(eighties[0], "workpressure"), "206.8 bar");
    EXPECT_EQ(attribute(eighties[0], "start"), "206.8 bar");
    const outcome uddf = runplan("cylinder a 2x12l 232bar\nlevel a 100 20\ndeco\n", {"--format", "uddf"});
    ASSERT_EQ(uddf.status, 0) << uddf.err;
    EXPECT_EQ(xmldoc(uddf.out).nodes("//u:tankdata").size(), 1u);
}

// A cylinder the gas plan does not give has no size or pressures, and UDDF
// (whose tank data need a pressure) no tank data.
TEST(Logbook, GasesWithoutCylindersHaveNoSizesOrPressures)
{
    withcylinders w = cylinderplan();
    w.input.cylinders.clear();
    const xmldoc uddf(writers::writeuddf(w.tables, w.input));
    EXPECT_TRUE(uddf.nodes("//u:tankdata").empty());
    EXPECT_EQ(uddf.nodes("//u:mix").size(), 2u);
    const xmldoc log(writers::writedivelog(w.tables, w.input));
    const std::vector<xmlNodePtr> cylinders = log.nodes("//cylinder");
    ASSERT_EQ(cylinders.size(), 2u);
    for (xmlNodePtr c : cylinders) {
        EXPECT_EQ(attribute(c, "size"), "");
        EXPECT_EQ(attribute(c, "start"), "");
        EXPECT_NE(attribute(c, "description"), "");
    }
}

TEST(Logbook, NamesAreEscaped)
{
    withcylinders w = cylinderplan();
    const std::string heading = "Contingency: <deeper> & \"longer\" 'both'";
    w.tables.front().heading = heading;
    const std::string uddf = writers::writeuddf(w.tables, w.input);
    EXPECT_EQ(schemaerrors(uddf), "");
    EXPECT_EQ(xmldoc(uddf).text("//u:notes/u:para[1]"), heading);
    const std::string notes = xmldoc(writers::writedivelog(w.tables, w.input)).text("//dive/notes");
    EXPECT_EQ(notes.substr(0, notes.find('\n')), heading);
}

// The first dive starts at the file's date, or 2000-01-01 09:00 without one;
// each later one an hour after the one before surfaced, in whole minutes.
// 30 ft for 10 min takes 30 s down, 10 min, 60 s up: 11:30, so 12 min.
TEST(Logbook, DivesStartAtTheDateAndAnHourApart)
{
    const std::string plans = "level a 30 10\ndeco\ntable\nlevel a 30 10\ndeco\n";
    struct when {
        const char* directive;
        const char* first;
        const char* second;
    };
    const when cases[] = {{"", "2000-01-01T09:00:00", "2000-01-01T10:12:00"},
                          {"date 2024-12-31T23:30\n", "2024-12-31T23:30:00", "2025-01-01T00:42:00"},
                          {"date 2024-02-28T23:00\n", "2024-02-28T23:00:00", "2024-02-29T00:12:00"}};
    for (const when& c : cases) {
        SCOPED_TRACE(c.directive);
        const outcome uddf = runplan(c.directive + plans, {"--format", "uddf"});
        const xmldoc x(uddf.out);
        ASSERT_TRUE(x.ok());
        const std::vector<xmlNodePtr> times = x.nodes("//u:informationbeforedive/u:datetime");
        ASSERT_EQ(times.size(), 2u);
        EXPECT_EQ(x.text(".", times[0]), c.first);
        EXPECT_EQ(x.text(".", times[1]), c.second);
        const xmldoc log(runplan(c.directive + plans, {"--format", "ssrf"}).out);
        const std::vector<xmlNodePtr> dives = log.nodes("//dive");
        ASSERT_EQ(dives.size(), 2u);
        EXPECT_EQ(attribute(dives[1], "date") + "T" + attribute(dives[1], "time"), c.second);
        EXPECT_EQ(attribute(dives[1], "number"), "2");
        EXPECT_EQ(attribute(dives[0], "duration"), "11:30 min");
    }
}

TEST(Logbook, WrongDatesAreErrorsAtTheirLine)
{
    const std::pair<const char*, const char*> cases[] = {
        {"date 2023-02-29T10:00", "date must be a day and time YYYY-MM-DDTHH:MM from 1900 on, not \"2023-02-29T10:00\""},
        {"date 2024-13-01T10:00", "date must be a day and time YYYY-MM-DDTHH:MM from 1900 on, not \"2024-13-01T10:00\""},
        {"date 2024-01-01T24:00", "date must be a day and time YYYY-MM-DDTHH:MM from 1900 on, not \"2024-01-01T24:00\""},
        {"date 2024-01-01T10:60", "date must be a day and time YYYY-MM-DDTHH:MM from 1900 on, not \"2024-01-01T10:60\""},
        {"date 1899-12-31T10:00", "date must be a day and time YYYY-MM-DDTHH:MM from 1900 on, not \"1899-12-31T10:00\""},
        {"date 2024-1-01T10:00", "date must be a day and time YYYY-MM-DDTHH:MM from 1900 on, not \"2024-1-01T10:00\""},
        {"date 2024-01-01 10:00", "usage: date YYYY-MM-DDTHH:MM"},
        {"date", "usage: date YYYY-MM-DDTHH:MM"},
        {"date 2024-01-01T10:00\nlevel a 30 10\ndate 2024-01-01T10:00", "date is given twice"},
        {"date 2024-01-01T10:00\nlevel a 30 10\nrate 0.6", "rate may come only before the first other directive"},
    };
    for (const auto& [plan, message] : cases) {
        SCOPED_TRACE(plan);
        const planfile::parsed p = planfile::parse(plan);
        EXPECT_EQ(p.error, message);
        const std::string text = plan;
        EXPECT_EQ(p.errorline, 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n')));
    }
}

TEST(Logbook, NothingWrittenOnAnErrorExit)
{
    for (const char* format : {"uddf", "ssrf"}) {
        SCOPED_TRACE(format);
        const outcome owed = runplan("level a 200 60\n", {"--format", format});
        EXPECT_EQ(owed.status, 2);
        EXPECT_EQ(owed.out, "");
        EXPECT_EQ(owed.err, "<stdin>:1: a stop is still owed at the end of the file: add deco\n");
        const outcome wrongdate = runplan("level a 30 10\ndeco\ndate 2024-02-30T10:00\n", {"--format", format});
        EXPECT_EQ(wrongdate.status, 2);
        EXPECT_EQ(wrongdate.out, "");
    }
}

TEST(Logbook, SameInputSameBytes)
{
    const std::string plan = "descent 60\nascent 30\ngas h 18 45\nlevel h 200 20\ndeco f i\n";
    for (const char* format : {"uddf", "ssrf"}) {
        SCOPED_TRACE(format);
        const outcome first = runplan(plan, {"--format", format, "--contingency"});
        const outcome again = runplan(plan, {"--format", format, "--contingency"});
        EXPECT_EQ(first.status, 0);
        EXPECT_FALSE(first.out.empty());
        EXPECT_EQ(first.out, again.out);
    }
}

// The indented blocks of the README after the line holding `marker`, each
// without its indent.
std::vector<std::string> readmeblocks(const std::string& marker)
{
    const std::string readme = filetext(TESKPLAN_SOURCE_DIR "/README.md");
    std::vector<std::string> blocks;
    std::istringstream in(readme.substr(std::min(readme.find(marker), readme.size())));
    std::string block;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("    ", 0) == 0) {
            block += line.substr(4) + "\n";
        } else if (!line.empty() && !block.empty()) {
            blocks.push_back(block);
            block.clear();
        }
    }
    return blocks;
}

// The manual page's blocks between .nf and .fi in the section `name`, as
// the reader sees them: "\-" a minus, "\e" a backslash.
std::vector<std::string> manblocks(const std::string& name)
{
    const std::string page = filetext(TESKPLAN_SOURCE_DIR "/doc/teskplan.1");
    const std::size_t at = page.find("\n.SH " + name + "\n");
    std::istringstream in(at == std::string::npos ? "" : page.substr(at + 1, page.find("\n.SH ", at + 1) - at));
    std::vector<std::string> blocks;
    bool inside = false;
    for (std::string line; std::getline(in, line);) {
        if (line == ".nf") {
            inside = true;
            blocks.emplace_back();
        } else if (line == ".fi") {
            inside = false;
        } else if (inside) {
            for (std::size_t i = 0; i + 1 < line.size(); ++i)
                if (line[i] == '\\' && (line[i + 1] == '-' || line[i + 1] == 'e'))
                    line.replace(i, 2, line[i + 1] == '-' ? "-" : "\\");
            blocks.back() += line + "\n";
        }
    }
    return blocks;
}

TEST(Logbook, TheReadmesAndManualPagesExamplesAreWhatTheProgramWrites)
{
    const std::vector<std::string> readme = readmeblocks("A logbook example, `log.plan`:");
    ASSERT_GE(readme.size(), 3u);
    EXPECT_EQ(runplan(readme[0], {"--format", "uddf"}).out, readme[1]);
    EXPECT_EQ(runplan(readme[0], {"--format", "ssrf"}).out, readme[2]);
    const std::vector<std::string> man = manblocks("LOGBOOKS");
    ASSERT_EQ(man.size(), 3u);
    EXPECT_EQ(man[0], readme[0]);
    EXPECT_EQ(runplan(man[0], {"--format", "ssrf"}).out, man[1]);
    EXPECT_EQ(runplan(man[0], {"--format", "uddf"}).out, man[2]);
    EXPECT_EQ(schemaerrors(readme[1]), "");
}

}  // namespace

// The worked dives of tests/dives/ through every layer that plans them: the
// plan-file runner, the command line writing and printing, and the whole
// interactive program on the scripted console with its printer captured.
// Each gives the dive's tables, as the accepted program printed them.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

#include "planfile/parse.h"
#include "planning/run.h"
#include "planning/safety.h"
#include "tests/binary.h"
#include "tests/dives.h"
#include "tests/printedsession.h"

namespace {

using failure = planning::runresult::failure;

const char* const stoplimit = "16HR Decompression stop time limit exceeded";

TEST(DiveFiles, AreWellFormed)
{
    ASSERT_FALSE(dives().empty());
    for (const dive& d : dives()) {
        SCOPED_TRACE(d.name);
        EXPECT_TRUE(d.unknown.empty()) << d.unknown.front();
        EXPECT_FALSE(d.keys.empty());
        EXPECT_FALSE(d.plan.empty());
        EXPECT_TRUE(d.status == 0 || d.status == 1) << d.status;
        // A session that fails has an error for its file; one that does not
        // printed a table at least.
        EXPECT_EQ(d.status == 1, !d.error.empty());
        if (d.status == 0) {
            EXPECT_FALSE(d.tables.empty());
        }
        for (const std::vector<std::string>& table : d.tables)
            EXPECT_FALSE(table.empty());
    }
}

TEST(DiveFiles, KeysAndLinesAreReadAsWritten)
{
    EXPECT_EQ(divekeys("dbay la130\\r25\\r dfi\\r ppq q"), "dbayla130\r25\rdfi\rppqq");
    const dive d = parsedive("two", "# a dive\nkeys: ab\\r\nline ends: crlf\nstatus: 1\nerror: 7: it failed\n"
                                    "copies: 2\notu: 2.5\nwarning: 4: too deep\n== plan\nlevel a 10 5\n\n== table\nA\n\n  B\n== table\nC\n");
    EXPECT_TRUE(d.unknown.empty());
    EXPECT_EQ(d.keys, "ab\r");
    EXPECT_EQ(d.plan, "level a 10 5\r\n\r\n");
    EXPECT_EQ(d.status, 1);
    EXPECT_EQ(d.errorline, 7);
    EXPECT_EQ(d.error, "it failed");
    EXPECT_EQ(d.copies, 2);
    EXPECT_TRUE(d.hasotu);
    EXPECT_EQ(d.otu, 2.5);
    EXPECT_EQ(d.notes(), "<stdin>:4: warning: too deep\n");
    EXPECT_EQ(d.tables, (std::vector<std::vector<std::string>>{{"A", "", "  B"}, {"C"}}));
    EXPECT_EQ(d.text(), "A\n\n  B\n\nC\n");
    EXPECT_EQ(d.printed(2), "A\r\n\r\n  B\r\n\fA\r\n\r\n  B\r\n\fC\r\n\fC\r\n\f");
    EXPECT_EQ(parsedive("odd", "keys: a\nmodel: 12\n== plan\n").unknown, std::vector<std::string>{"model: 12"});
}

// planfile::parse and planning::run: the tables' lines, and a failure named
// with the line that caused it; the tables before it are kept.
void expectrunnertables(const dive& d)
{
    const planfile::parsed p = planfile::parse(d.plan);
    ASSERT_TRUE(p.ok()) << p.errorline << ": " << p.error;
    const planning::runresult result = planning::run(p.script);
    EXPECT_EQ(runtables(result), d.tables);
    if (d.status == 1) {
        EXPECT_EQ(result.failed, failure::stoplimit);
        EXPECT_EQ(result.line, d.errorline);
        EXPECT_EQ(result.message, d.error);
    } else {
        EXPECT_EQ(result.failed, failure::none) << result.line << ": " << result.message;
    }
    if (d.hasotu) {
        ASSERT_EQ(result.tables.size(), 1u);
        EXPECT_NEAR(result.tables[0].otu, d.otu, 0.0005);
    }
}

// teskplan --plan: the text on standard output, or one line on standard
// error and nothing on standard output.
void expectwrittentables(const dive& d)
{
    const outcome o = runplan(d.plan);
    EXPECT_EQ(o.status, d.status);
    if (d.status == 1) {
        EXPECT_EQ(o.out, "");
        EXPECT_EQ(o.err, "<stdin>:" + std::to_string(d.errorline) + ": " + d.error + "\n");
    } else {
        EXPECT_EQ(o.out, d.text());
        EXPECT_EQ(o.err, d.notes());
    }
    if (d.hasotu) {
        const outcome json = runplan(d.plan, {"--format", "json"});
        ASSERT_EQ(json.status, 0);
        EXPECT_NEAR(nlohmann::json::parse(json.out)["tables"][0]["otu"].get<double>(), d.otu, 0.0005);
    }
}

// teskplan --plan --print, with or without --format text: the printer named
// by TESKPLAN_PRINTER gets every table in one job, or nothing at all.
void expectprintedtables(const dive& d)
{
    const std::string printer = temppath("printer");
    for (const std::vector<std::string>& options :
         {std::vector<std::string>{"--print"}, std::vector<std::string>{"--print", "--format", "text"}}) {
        SCOPED_TRACE(options.size() == 1 ? "--print" : "--print --format text");
        std::filesystem::remove(printer);
        const outcome o = runplan(d.plan, options, {"TESKPLAN_PRINTER=" + printer});
        EXPECT_EQ(o.status, d.status);
        EXPECT_EQ(o.out, "");
        if (d.status == 1) {
            EXPECT_EQ(o.err, "<stdin>:" + std::to_string(d.errorline) + ": " + d.error + "\n");
            EXPECT_FALSE(std::filesystem::exists(printer));
        } else {
            EXPECT_EQ(o.err, d.notes());
            EXPECT_EQ(filetext(printer), d.printed());
        }
    }
    std::filesystem::remove(printer);
}

// The whole program on the scripted console with the dive's keys: the
// printer gets each table's lines with CR LF and a form feed, as often as
// the session printed it, and the session ends as the file does.
void expectsessiontables(const dive& d)
{
    const printedsession s = runprinted(d.keys);
    EXPECT_EQ(s.status, d.status);
    EXPECT_EQ(script::keysleft(), 0u);
    EXPECT_EQ(s.printed, d.printed(d.copies));
    EXPECT_EQ(s.message, d.status == 1 ? stoplimit : "");
}

class Dive : public ::testing::TestWithParam<dive> {};

// One test a dive, for all its layers: each test is a process of its own.
TEST_P(Dive, EveryLayerGivesItsTables)
{
    {
        SCOPED_TRACE("the runner");
        expectrunnertables(GetParam());
    }
    {
        SCOPED_TRACE("the command line");
        expectwrittentables(GetParam());
    }
    {
        SCOPED_TRACE("the command line printing");
        expectprintedtables(GetParam());
    }
    {
        SCOPED_TRACE("the interactive program");
        expectsessiontables(GetParam());
    }
}

INSTANTIATE_TEST_SUITE_P(Dives, Dive, ::testing::ValuesIn(dives()), divetestname);

}  // namespace

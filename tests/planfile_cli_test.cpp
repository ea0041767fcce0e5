// The command line of the real program: options, exit statuses, the one line
// on standard error and nothing on standard output when anything is wrong,
// standard input, the user's locale, contingency tables, CSV and JSON.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/binary.h"

namespace {

const char* const twogases = "level a 130 25\ndeco f i\n";

TEST(CommandLine, HelpAndVersion)
{
    const outcome help = runprogram({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    EXPECT_EQ(help.out.rfind("Usage: teskplan ", 0), 0u) << help.out;
    for (const char* option : {"--plan FILE", "--format", "--contingency", "--deeper FT", "--longer MIN", "--print",
                               "--version"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;

    const outcome version = runprogram({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "teskplan 1.02\n");
    EXPECT_EQ(version.err, "");
}

struct usagecase {
    std::vector<std::string> args;
    const char* message;
};

TEST(CommandLine, RefusesAWrongCommandLineWithOneLineAndStatus2)
{
    const usagecase cases[] = {
        {{"--bogus"}, "unknown option --bogus"},
        {{"--plan=-", "--bogus=1"}, "unknown option --bogus"},
        {{"-x"}, "unknown option -x"},
        {{"--p", "-"}, "option --p is ambiguous"},
        {{"--"}, "--plan FILE is needed"},
        {{"--plan"}, "--plan needs a value"},
        {{"--plan", "-", "--format"}, "--format needs a value"},
        {{"--format", "xml", "--plan", "-"}, "--format must be text, csv, json, svg, html or slate, not \"xml\""},
        {{"--help", "extra"}, "unexpected argument \"extra\""},
        {{"--plan", "-", "-"}, "unexpected argument \"-\""},
        {{"--contingency"}, "--plan FILE is needed"},
        {{"--format", "csv"}, "--plan FILE is needed"},
        {{"--plan", "-", "--deeper", "20"}, "--deeper and --longer need --contingency"},
        {{"--plan", "-", "--contingency", "--deeper", "0"}, "--deeper must be a whole number from 1 to 9999, not \"0\""},
        {{"--plan", "-", "--contingency", "--deeper", "1.5"},
         "--deeper must be a whole number from 1 to 9999, not \"1.5\""},
        {{"--plan", "-", "--contingency", "--longer", "-5"},
         "--longer must be a whole number from 1 to 9999, not \"-5\""},
        {{"--plan", "-", "--contingency", "--longer", "10000"},
         "--longer must be a whole number from 1 to 9999, not \"10000\""},
        {{"--plan", "-", "--print", "--format", "json"}, "--print prints text or slate; it takes no --format csv, json, svg or html"},
        {{"--plan", "-", "--print", "--format", "svg"}, "--print prints text or slate; it takes no --format csv, json, svg or html"},
        {{"--format", "html", "--print", "--plan", "-"}, "--print prints text or slate; it takes no --format csv, json, svg or html"},
    };
    for (const usagecase& c : cases) {
        std::string shown;
        for (const std::string& a : c.args)
            shown += a + " ";
        SCOPED_TRACE(shown);
        const outcome o = runprogram(c.args, twogases);
        EXPECT_EQ(o.status, 2);
        EXPECT_EQ(o.out, "");
        EXPECT_EQ(o.err, std::string("teskplan: ") + c.message + "; see teskplan --help\n");
    }
}

TEST(CommandLine, AFileThatCannotBeReadIsOneLineAndStatus2)
{
    const std::string missing = temppath("no_such_file");
    const outcome none = runprogram({"--plan", missing});
    EXPECT_EQ(none.status, 2);
    EXPECT_EQ(none.out, "");
    EXPECT_EQ(none.err, missing + ": cannot be read: No such file or directory\n");

    const std::string folder = temppath("folder");
    std::filesystem::create_directory(folder);
    const outcome directory = runprogram({"--plan", folder});
    std::filesystem::remove(folder);
    EXPECT_EQ(directory.status, 2);
    EXPECT_EQ(directory.out, "");
    EXPECT_EQ(directory.err, folder + ": cannot be read: Is a directory\n");

    // A device that never ends is cut off rather than read for ever.
    const outcome endless = runprogram({"--plan", "/dev/zero"});
    EXPECT_EQ(endless.status, 2);
    EXPECT_EQ(endless.out, "");
    EXPECT_EQ(endless.err, "/dev/zero: cannot be read: longer than 1048576 bytes\n");
}

struct fileerror {
    const char* plan;
    int status;
    const char* message;  // after "FILE:"
};

TEST(CommandLine, AWrongPlanFileIsFileLineMessageAndNothingOnStandardOutput)
{
    const fileerror cases[] = {
        {"level a 130 25\ndeco\nlevel b 100\n", 2, "3: usage: level S DEPTH TIME"},
        {"# first\n\npo2 3.01\n", 2, "3: po2 must be a number from 0.4 to 3.0, not \"3.01\""},
        {"level a 100 20\nrate 0.5\n", 2, "2: rate may come only before the first other directive"},
        {"level a 130 25\ntable\n", 2, "2: a stop is still owed: add deco before table"},
        {"level a 130 25\n\n", 2, "2: a stop is still owed at the end of the file: add deco"},
        {"optimise b 100 80 -1\n", 2, "1: these values give no mix: a part would lie outside 0 to 100 %"},
        // A first plan that was fine is not written either.
        {"level a 60 20\ndeco\ntable\nlevel a 130 25\ntable\n", 2, "5: a stop is still owed: add deco before table"},
        {"level a 60 20\ndeco\ntable\nmodel 12\n", 2, "4: model may come only before the first other directive"},
        // The stop-time limit, at the deco that hit it.
        {"model 12\nlevel a 70 100\ndeco\n", 1, "3: 16HR Decompression stop time limit exceeded"},
        {"model 12\nlevel a 40 20\ndeco\ntable\nlevel a 70 100\ndeco\n", 1,
         "6: 16HR Decompression stop time limit exceeded"},
    };
    const std::string path = temppath("wrong.plan");
    for (const fileerror& c : cases) {
        SCOPED_TRACE(c.plan);
        writefile(path, c.plan);
        for (const char* format : {"text", "csv", "json"}) {
            const outcome o = runprogram({"--plan", path, "--format", format, "--contingency"});
            EXPECT_EQ(o.status, c.status);
            EXPECT_EQ(o.out, "");
            EXPECT_EQ(o.err, path + ":" + c.message + "\n");
        }
        const outcome in = runplan(c.plan);
        EXPECT_EQ(in.status, c.status);
        EXPECT_EQ(in.out, "");
        EXPECT_EQ(in.err, std::string("<stdin>:") + c.message + "\n");
    }
    std::remove(path.c_str());
}

TEST(CommandLine, ReadsStandardInputAsAFile)
{
    const std::string path = temppath("dive.plan");
    writefile(path, twogases);
    const outcome fromfile = runprogram({"--plan=" + path});
    std::remove(path.c_str());
    const outcome fromstdin = runplan(twogases);
    EXPECT_EQ(fromfile.status, 0);
    EXPECT_EQ(fromfile.err, "");
    EXPECT_EQ(fromstdin.status, 0);
    EXPECT_EQ(fromstdin.err, "");
    EXPECT_EQ(fromstdin.out, fromfile.out);
    EXPECT_EQ(fromfile.out.rfind("This dive table is experimental\nand potentially unsafe\n\nDive plan\n", 0), 0u);
}

TEST(CommandLine, NeverStartsTheTerminal)
{
    // With no terminal type, starting the terminal would end with status 2.
    const outcome o = runplan(twogases, {}, {"TERM="});
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.err, "");
    EXPECT_EQ(o.out, runplan(twogases).out);
    EXPECT_EQ(o.out.find('\x1b'), std::string::npos);
}

TEST(CommandLine, StandardOutputThatCannotBeWrittenIsStatus2)
{
    const outcome o = runprogram({"--plan", "-"}, twogases, {}, "/dev/full");
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.err, "teskplan: cannot write the tables: No space left on device\n");
    const outcome version = runprogram({"--version"}, "", {}, "/dev/full");
    EXPECT_EQ(version.status, 2);
    EXPECT_EQ(version.err, "teskplan: cannot write the version: No space left on device\n");
}

TEST(CommandLine, AFileWithNoSegmentGivesNoTable)
{
    const outcome o = runplan("rate 0.7\ngas b 32 0\n# nothing planned\n");
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err, "");
}

TEST(CommandLine, TablesFollowOneAnotherWithOneEmptyLineBetween)
{
    const outcome first = runplan("level a 60 20\ndeco\n");
    const outcome second = runplan("gas b 32 0\nlevel b 80 30\ndeco\n");
    const outcome both = runplan("level a 60 20\ndeco\ntable\ngas b 32 0\nlevel b 80 30\ndeco\n");
    ASSERT_EQ(both.status, 0);
    EXPECT_EQ(both.out, first.out + "\n" + second.out);
}

// A German locale, built into a folder of the test's own when none is
// installed; empty when neither is possible.
std::vector<std::string> germanlocale(std::string* built)
{
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8"})
        if (std::setlocale(LC_ALL, name) != nullptr) {
            std::setlocale(LC_ALL, "C");
            return {std::string("LC_ALL=") + name};
        }
    *built = temppath("locales");
    std::filesystem::create_directories(*built);
    const std::string make = "localedef -i de_DE -f UTF-8 '" + *built + "/de_DE.UTF-8' >/dev/null 2>&1";
    if (std::system(make.c_str()) == -1 || !std::filesystem::exists(*built + "/de_DE.UTF-8"))
        return {};
    return {"LC_ALL=de_DE.UTF-8", "LOCPATH=" + *built};
}

TEST(CommandLine, ReadsAndWritesNumbersWithPointsWhateverTheUsersLocale)
{
    std::string built;
    const std::vector<std::string> german = germanlocale(&built);
    if (german.empty())
        GTEST_SKIP() << "no German locale installed, and none could be built with localedef";
    const std::string plan = "rate 0.7\npo2 1.45\ngas b 18.5 45.5\nlevel b 200 20\ndeco f i\n";
    for (const char* format : {"text", "csv", "json"}) {
        SCOPED_TRACE(format);
        const outcome c = runplan(plan, {"--format", format}, {"LC_ALL=C"});
        const outcome de = runplan(plan, {"--format", format}, german);
        EXPECT_EQ(c.status, 0);
        EXPECT_EQ(de.status, 0);
        EXPECT_EQ(de.out, c.out);
        EXPECT_EQ(de.err, "");
    }
    EXPECT_NE(runplan(plan, {}, german).out.find("Sac Rate = 0.7"), std::string::npos);
    const outcome comma = runplan("po2 1,45\n", {}, german);
    if (!built.empty())
        std::filesystem::remove_all(built);
    EXPECT_EQ(comma.status, 2);
    EXPECT_EQ(comma.err, "<stdin>:1: po2 must be a number from 0.4 to 3.0, not \"1,45\"\n");
}

// The plan lines of a text table: "130ft / 25min Air" as depth, run time, gas.
struct textline {
    int depth, runtime;
    std::string gas;
};

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

TEST(CommandLine, JsonHoldsWhatTheTextShows)
{
    const std::string plan = "bias -10%\ngas h 18 45\nlevel h 200 20\nlevel h 150 5\ndeco f i\n";
    const outcome text = runplan(plan);
    const outcome json = runplan(plan, {"--format", "json"});
    ASSERT_EQ(json.status, 0);
    EXPECT_EQ(json.err, "");
    const nlohmann::json j = nlohmann::json::parse(json.out);
    ASSERT_EQ(j["tables"].size(), 1u);
    const nlohmann::json& t = j["tables"][0];
    EXPECT_TRUE(t["contingency"].is_null());
    EXPECT_EQ(t["failed"], false);
    EXPECT_EQ(t["settings"], nlohmann::json::parse(R"({"model": 16, "bias": "-10%", "rate": 0.5, "po2": 1.5})"));
    EXPECT_EQ(t["line"], 5);
    // The text as printed, line by line.
    EXPECT_EQ(t["text"].get<std::vector<std::string>>(), lines(text.out));
    // Bottom segments first, on the gas of slot h as set at line 2.
    const nlohmann::json& rows = t["lines"];
    ASSERT_GE(rows.size(), 4u);
    EXPECT_EQ(rows[0], nlohmann::json::parse(R"({"depth": 200, "runtime": 20, "minutes": 20, "slot": "h",
        "gas": "TMX 18%O2/45%He", "o2": 0.18, "he": 0.45, "stop": false, "line": 3})"));
    EXPECT_EQ(rows[1], nlohmann::json::parse(R"({"depth": 150, "runtime": 25, "minutes": 5, "slot": "h",
        "gas": "TMX 18%O2/45%He", "o2": 0.18, "he": 0.45, "stop": false, "line": 4})"));
    // Every stop: 10 ft below the one before, its run time the sum of the minutes,
    // its line text "%3dft / %2dmin NAME" as the table shows it.
    const std::vector<std::string> shown = lines(text.out);
    int runtime = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        runtime += rows[i]["minutes"].get<int>();
        EXPECT_EQ(rows[i]["runtime"], runtime);
        if (i >= 2) {
            EXPECT_EQ(rows[i]["stop"], true);
            EXPECT_EQ(rows[i]["line"], 5);
            EXPECT_EQ(rows[i]["depth"].get<int>() % 10, 0);
            if (i > 2) {
                EXPECT_EQ(rows[i]["depth"].get<int>(), rows[i - 1]["depth"].get<int>() - 10);
            }
        }
        char expected[64];
        std::snprintf(expected, sizeof expected, "%3dft / %2dmin %s", rows[i]["depth"].get<int>(), runtime,
                      rows[i]["gas"].get<std::string>().c_str());
        EXPECT_EQ(shown[5 + i], expected);
    }
    EXPECT_EQ(rows.back()["depth"], 10);
    // Each gas's volume and the dose, rounded as the summary rounds them.
    const nlohmann::json& gases = t["gases"];
    ASSERT_EQ(gases.size(), 3u);
    EXPECT_EQ(gases[0]["slot"], "f");
    EXPECT_EQ(gases[1]["slot"], "h");
    EXPECT_EQ(gases[2]["slot"], "i");
    for (std::size_t g = 0; g < gases.size(); ++g) {
        char expected[64];
        std::snprintf(expected, sizeof expected, "%17s - %3.0fcuft", gases[g]["gas"].get<std::string>().c_str(),
                      gases[g]["cuft"].get<double>());
        EXPECT_EQ(shown[shown.size() - 4 + g], expected);
    }
    char dose[64];
    std::snprintf(dose, sizeof dose, "  CNS Oxygen Dose = %.0f%%", t["cns"].get<double>() * 100.0);
    EXPECT_EQ(shown.back(), dose);
}

// A JSON number as the CSV writes it: 0 rather than 0.0.
std::string csvnumber(const nlohmann::json& value)
{
    std::string text = value.dump();
    if (text.size() > 2 && text.compare(text.size() - 2, 2, ".0") == 0)
        text.resize(text.size() - 2);
    return text;
}

TEST(CommandLine, CsvHasOneRowPerPlanLineGasAndTotal)
{
    const std::string plan = "model 12\nrate 0.2\nlevel a 100 20\ndeco f\ntable\nlevel a 60 10\n";
    const outcome csv = runplan(plan, {"--format", "csv"});
    const outcome json = runplan(plan, {"--format", "json"});
    ASSERT_EQ(csv.status, 0);
    const std::vector<std::string> rows = lines(csv.out);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0],
              "table,contingency,heading,model,bias,rate,po2,record,line,depth,runtime,minutes,slot,gas,o2,he,cuft,cns,"
              "otu,note");
    // The same plans as the JSON gives, row for row.
    const nlohmann::json j = nlohmann::json::parse(json.out);
    std::vector<std::string> expected{rows[0]};
    for (std::size_t t = 0; t < j["tables"].size(); ++t) {
        const nlohmann::json& table = j["tables"][t];
        const std::string common = std::to_string(t + 1) + ",,,12,normal,0.2,1.6,";
        for (const nlohmann::json& r : table["lines"])
            expected.push_back(common + (r["stop"].get<bool>() ? "stop," : "segment,") + csvnumber(r["line"]) + "," +
                               csvnumber(r["depth"]) + "," + csvnumber(r["runtime"]) + "," + csvnumber(r["minutes"]) + "," +
                               r["slot"].get<std::string>() + "," + r["gas"].get<std::string>() + "," +
                               csvnumber(r["o2"]) + "," + csvnumber(r["he"]) + ",,,,");
        for (const nlohmann::json& g : table["gases"])
            expected.push_back(common + "gas,,,,," + g["slot"].get<std::string>() + "," +
                               g["gas"].get<std::string>() + ",,," + csvnumber(g["cuft"]) + ",,,");
        expected.push_back(common + "total," + csvnumber(table["line"]) + ",,,,,,,,," + csvnumber(table["cns"]) + "," +
                           csvnumber(table["otu"]) + ",");
    }
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(j["tables"].size(), 2u);
    EXPECT_NE(csv.out.find("\n1,,,12,normal,0.2,1.6,segment,3,100,20,20,a,Air,0.21,0,,,,\n"), std::string::npos);
    EXPECT_NE(csv.out.find("\n2,,,12,normal,0.2,1.6,segment,6,60,10,10,a,Air,0.21,0,,,,\n"), std::string::npos);
}

}  // namespace

// The command line of the real program: options, exit statuses, the one line
// on standard error and nothing on standard output when anything is wrong,
// standard input, the user's locale, contingency tables, CSV and JSON.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sys/stat.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/binary.h"
#include "tests/dives.h"

namespace {

// A complete plan, its stops worked out by the deco line. The command-line tests feed it to the
// program so that nothing in the plan itself can be the reason for a refusal.
const char* const twogases = "level a 130 25\ndeco f i\n";

TEST(CommandLine, HelpAndVersion)
{
    const outcome help = runprogram({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    // rfind with position 0 can match only at the very start, so this is a "begins with" test; the
    // wording after the usage line stays free to change.
    EXPECT_EQ(help.out.rfind("Usage: teskplan ", 0), 0u) << help.out;
    for (const char* option : {"--plan FILE", "--format", "--contingency", "--deeper DEPTH", "--longer MIN", "--print",
                               "--version"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;

    const outcome version = runprogram({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "teskplan 1.02\n");
    EXPECT_EQ(version.err, "");
}

// One refused command line. The message is only the middle of the expected line: the test puts
// "teskplan: " before it and "; see teskplan --help" after it.
struct usagecase {
    std::vector<std::string> args;
    const char* message;
};

TEST(CommandLine, RefusesAWrongCommandLineWithOneLineAndStatus2)
{
    // Several cases sit on an edge. --p begins both --plan and --print, so it is ambiguous. In
    // "--plan - -" the first dash is the option's value and only the second is left over. A lone
    // -- ends the options, which leaves no plan named. The -5 after --longer is taken as its
    // value, not as an option. 0 and 10000 lie just outside the range 1 to 9999, and 1.5 shows
    // that the whole text must be a whole number.
    const usagecase cases[] = {
        {{"--bogus"}, "unknown option --bogus"},
        {{"--plan=-", "--bogus=1"}, "unknown option --bogus"},
        {{"-x"}, "unknown option -x"},
        {{"--p", "-"}, "option --p is ambiguous"},
        {{"--"}, "--plan FILE is needed"},
        {{"--plan"}, "--plan needs a value"},
        {{"--plan", "-", "--format"}, "--format needs a value"},
        {{"--format", "xml", "--plan", "-"}, "--format must be text, csv, json, svg, html, slate, uddf or ssrf, not \"xml\""},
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
        {{"--plan", "-", "--print", "--format", "json"}, "--print prints text or slate; it takes no --format csv, json, svg, html, uddf or ssrf"},
        {{"--plan", "-", "--print", "--format", "svg"}, "--print prints text or slate; it takes no --format csv, json, svg, html, uddf or ssrf"},
        {{"--format", "html", "--print", "--plan", "-"}, "--print prints text or slate; it takes no --format csv, json, svg, html, uddf or ssrf"},
        {{"--plan", "-", "--print", "--format", "uddf"}, "--print prints text or slate; it takes no --format csv, json, svg, html, uddf or ssrf"},
    };
    for (const usagecase& c : cases) {
        std::string shown;
        for (const std::string& a : c.args)
            shown += a + " ";
        SCOPED_TRACE(shown);
        // The valid plan waits on standard input, so an option let through by mistake would print
        // a table and end with status 0 rather than pass for a refusal.
        const outcome o = runprogram(c.args, twogases);
        EXPECT_EQ(o.status, 2);
        EXPECT_EQ(o.out, "");
        // Comparing the whole of standard error, not searching in it, is what holds the program to
        // a single line.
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

    // On Linux a folder can be opened for reading and only the read then fails, so this covers an
    // error that a check of the open alone would not see.
    const std::string folder = temppath("folder");
    std::filesystem::create_directory(folder);
    const outcome directory = runprogram({"--plan", folder});
    std::filesystem::remove(folder);
    EXPECT_EQ(directory.status, 2);
    EXPECT_EQ(directory.out, "");
    EXPECT_EQ(directory.err, folder + ": cannot be read: Is a directory\n");

    // A device that never ends is cut off rather than read for ever.
    const outcome endless = runprogram({"--plan", "/dev/zero"});
    // /dev/zero gives no end of file, so only a limit on the bytes read can end this run. The
    // limit in the message, 1048576, is 1024 * 1024.
    EXPECT_EQ(endless.status, 2);
    EXPECT_EQ(endless.out, "");
    EXPECT_EQ(endless.err, "/dev/zero: cannot be read: longer than 1048576 bytes\n");
}

// One plan file that ends in an error. The message starts with the line number, because the test
// puts only the file's name and a colon before it; status 2 is for a wrong plan, 1 for the
// stop-time limit.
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
        // With --contingency each plan would give more tables, yet the message must still be the
        // one for the plan's own line, and the same in each of these formats.
        for (const char* format : {"text", "csv", "json"}) {
            const outcome o = runprogram({"--plan", path, "--format", format, "--contingency"});
            EXPECT_EQ(o.status, c.status);
            EXPECT_EQ(o.out, "");
            EXPECT_EQ(o.err, path + ":" + c.message + "\n");
        }
        // The same text on standard input must differ only in the name, <stdin> in place of the
        // path.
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
    // The value joined with an equals sign, where the other tests give --plan and its value as two
    // arguments.
    const outcome fromfile = runprogram({"--plan=" + path});
    std::remove(path.c_str());
    const outcome fromstdin = runplan(twogases);
    EXPECT_EQ(fromfile.status, 0);
    EXPECT_EQ(fromfile.err, "");
    EXPECT_EQ(fromstdin.status, 0);
    EXPECT_EQ(fromstdin.err, "");
    EXPECT_EQ(fromstdin.out, fromfile.out);
    // Two empty outputs would also be equal, so the start of the table is checked as well.
    EXPECT_EQ(fromfile.out.rfind("This dive table is experimental\nand potentially unsafe\n\nDive plan\n", 0), 0u);
}

TEST(CommandLine, NeverStartsTheTerminal)
{
    // With no terminal type, starting the terminal would end with status 2.
    const outcome o = runplan(twogases, {}, {"TERM="});
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.err, "");
    EXPECT_EQ(o.out, runplan(twogases).out);
    // The escape byte begins terminal control sequences. Comparing the two runs would not find it
    // if both wrote it.
    EXPECT_EQ(o.out.find('\x1b'), std::string::npos);
}

TEST(CommandLine, StandardOutputThatCannotBeWrittenIsStatus2)
{
    // /dev/full opens normally and refuses each write for lack of space. Buffered output may meet
    // that error only when it is flushed, so a program that checks nothing after its last print
    // would end with status 0 here.
    const outcome o = runprogram({"--plan", "-"}, twogases, {}, "/dev/full");
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.err, "teskplan: cannot write the tables: No space left on device\n");
    const outcome version = runprogram({"--version"}, "", {}, "/dev/full");
    EXPECT_EQ(version.status, 2);
    EXPECT_EQ(version.err, "teskplan: cannot write the version: No space left on device\n");
}

TEST(CommandLine, AFileWithNoSegmentGivesNoTable)
{
    // Setting a rate and a gas is not planning a dive: with no level there is nothing to tabulate,
    // and that is a success, not an error.
    const outcome o = runplan("rate 0.7\ngas b 32 0\n# nothing planned\n");
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err, "");
}

TEST(CommandLine, TablesFollowOneAnotherWithOneEmptyLineBetween)
{
    // Each plan is also run alone, and its table must come out the same in the joint file. So the
    // second dive starts afresh after the table line, with nothing carried over in its stops from
    // the first, and the empty line stands between tables but not after the last.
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
    // setlocale returns null for a locale that is not installed. When it succeeds it has also
    // changed this test process, so "C" is set back before returning; the program under test gets
    // its locale through the environment instead. The built path stays empty here, which tells the
    // caller that there is no folder to remove.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8"})
        if (std::setlocale(LC_ALL, name) != nullptr) {
            std::setlocale(LC_ALL, "C");
            return {std::string("LC_ALL=") + name};
        }
    *built = temppath("locales");
    std::filesystem::create_directories(*built);
    const std::string make = "localedef -i de_DE -f UTF-8 '" + *built + "/de_DE.UTF-8' >/dev/null 2>&1";
    // system returns -1 only when no child could be made; a missing or failing localedef shows as
    // the locale not being there, so the result is looked for on disk.
    if (std::system(make.c_str()) == -1 || !std::filesystem::exists(*built + "/de_DE.UTF-8"))
        return {};
    // LOCPATH makes the C library look for locales in this folder, and LC_ALL overrides the user's
    // other locale settings.
    return {"LC_ALL=de_DE.UTF-8", "LOCPATH=" + *built};
}

TEST(CommandLine, ReadsAndWritesNumbersWithPointsWhateverTheUsersLocale)
{
    std::string built;
    const std::vector<std::string> german = germanlocale(&built);
    if (german.empty())
        GTEST_SKIP() << "no German locale installed, and none could be built with localedef";
    // Each setting has a fraction. A conversion that followed the German locale would stop at the
    // point and read 0.7 as 0, or write 0,7, which in CSV would also split one field into two.
    const std::string plan = "rate 0.7\npo2 1.45\ngas b 18.5 45.5\nlevel b 200 20\ndeco f i\n";
    for (const char* format : {"text", "csv", "json", "uddf", "ssrf"}) {
        SCOPED_TRACE(format);
        const outcome c = runplan(plan, {"--format", format}, {"LC_ALL=C"});
        const outcome de = runplan(plan, {"--format", format}, german);
        EXPECT_EQ(c.status, 0);
        EXPECT_EQ(de.status, 0);
        EXPECT_EQ(de.out, c.out);
        EXPECT_EQ(de.err, "");
    }
    EXPECT_NE(runplan(plan, {}, german).out.find("Sac Rate = 0.7"), std::string::npos);
    // The other direction: a comma is refused even where the user's locale has it as the decimal
    // sign.
    const outcome comma = runplan("po2 1,45\n", {}, german);
    // The built locale may go only after the last German run, since the program loads it from this
    // folder.
    if (!built.empty())
        std::filesystem::remove_all(built);
    EXPECT_EQ(comma.status, 2);
    EXPECT_EQ(comma.err, "<stdin>:1: po2 must be a number from 0.4 to 3.0, not \"1,45\"\n");
}

// The text cut at its line ends. Empty lines inside are kept, but the newline at the very end adds
// no line, so "a\n\nb\n" gives "a", "" and "b", and a comparison of lines does not show whether
// that last newline was there.
std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

// The worked dive trimix_two_levels_minus10 as JSON: its table's text, and
// the lines, gases and dose as the accepted program wrote them.
TEST(CommandLine, JsonHoldsWhatTheTextShows)
{
    const dive& d = divenamed("trimix_two_levels_minus10");
    const outcome json = runplan(d.plan, {"--format", "json"});
    ASSERT_EQ(json.status, 0);
    EXPECT_EQ(json.err, "");
    const nlohmann::json j = nlohmann::json::parse(json.out);
    ASSERT_EQ(j["tables"].size(), 1u);
    // The expected numbers can be checked by hand. Each runtime is the one before plus the line's
    // own minutes, as 51 + 16 = 67 at the last stop. A volume is rate * minutes * (depth / 33 +
    // 1), so slot i's 16 minutes at 10 ft take 0.5 * 16 * 1.30303 = 10.424 cu ft.
    const nlohmann::json& t = j["tables"][0];
    EXPECT_TRUE(t["contingency"].is_null());
    EXPECT_EQ(t["failed"], false);
    // The JSON library compares numbers by value, so the order of keys and whether a whole number
    // is written as 1 or 1.0 make no difference.
    EXPECT_EQ(t["settings"], nlohmann::json::parse(R"({"model": 16, "bias": "-10%", "rate": 0.5, "po2": 1.5})"));
    EXPECT_EQ(t["line"], 5);
    EXPECT_EQ(t["text"].get<std::vector<std::string>>(), d.tables.at(0));
    // Bottom segments first, on the gas of slot h as set at line 2, then the
    // stops of the deco at line 5.
    EXPECT_EQ(t["lines"], nlohmann::json::parse(R"([
        {"depth": 200, "runtime": 20, "minutes": 20, "slot": "h", "gas": "TMX 18%O2/45%He", "o2": 0.18, "he": 0.45,
         "stop": false, "line": 3},
        {"depth": 150, "runtime": 25, "minutes": 5, "slot": "h", "gas": "TMX 18%O2/45%He", "o2": 0.18, "he": 0.45,
         "stop": false, "line": 4},
        {"depth": 70, "runtime": 27, "minutes": 2, "slot": "h", "gas": "TMX 18%O2/45%He", "o2": 0.18, "he": 0.45,
         "stop": true, "line": 5},
        {"depth": 60, "runtime": 29, "minutes": 2, "slot": "f", "gas": "Nitrox 50", "o2": 0.5, "he": 0, "stop": true,
         "line": 5},
        {"depth": 50, "runtime": 31, "minutes": 2, "slot": "f", "gas": "Nitrox 50", "o2": 0.5, "he": 0, "stop": true,
         "line": 5},
        {"depth": 40, "runtime": 35, "minutes": 4, "slot": "f", "gas": "Nitrox 50", "o2": 0.5, "he": 0, "stop": true,
         "line": 5},
        {"depth": 30, "runtime": 41, "minutes": 6, "slot": "f", "gas": "Nitrox 50", "o2": 0.5, "he": 0, "stop": true,
         "line": 5},
        {"depth": 20, "runtime": 51, "minutes": 10, "slot": "f", "gas": "Nitrox 50", "o2": 0.5, "he": 0, "stop": true,
         "line": 5},
        {"depth": 10, "runtime": 67, "minutes": 16, "slot": "i", "gas": "100% O2", "o2": 1, "he": 0, "stop": true,
         "line": 5}])"));
    // The volumes and the dose unrounded: the text shows 24, 88 and 10 cu ft
    // and 29 %.
    EXPECT_EQ(t["gases"], nlohmann::json::parse(R"([{"slot": "f", "gas": "Nitrox 50", "cuft": 23.515146},
        {"slot": "h", "gas": "TMX 18%O2/45%He", "cuft": 87.59092}, {"slot": "i", "gas": "100% O2", "cuft": 10.424241}])"));
    // The dose is a fraction of 1, not a percentage, and is compared exactly, so a change in the
    // arithmetic or in the digits written shows here.
    EXPECT_EQ(t["cns"], 0.28959996);
}

TEST(CommandLine, CsvHasOneRowPerPlanLineGasAndTotal)
{
    const std::string plan = "model 12\nrate 0.2\nlevel a 100 20\ndeco f\ntable\nlevel a 60 10\n";
    const outcome csv = runplan(plan, {"--format", "csv"});
    ASSERT_EQ(csv.status, 0);
    EXPECT_EQ(csv.err, "");
    // As the accepted program wrote them: every row with the table's number
    // and settings, then a segment's or stop's line, depth, times, gas and
    // fractions; a gas's volume; the total's line, dose and units.
    EXPECT_EQ(lines(csv.out),
              (std::vector<std::string>{
                  "table,contingency,heading,model,bias,rate,po2,record,line,depth,runtime,minutes,slot,gas,o2,he,cuft,"
                  "cns,otu,note",
                  "1,,,12,normal,0.2,1.6,segment,3,100,20,20,a,Air,0.21,0,,,,",
                  "1,,,12,normal,0.2,1.6,stop,4,10,21,1,f,Nitrox 50,0.5,0,,,,",
                  "1,,,12,normal,0.2,1.6,gas,,,,,a,Air,,,16.121212,,,",
                  "1,,,12,normal,0.2,1.6,gas,,,,,f,Nitrox 50,,,0.26060605,,,",
                  "1,,,12,normal,0.2,1.6,total,5,,,,,,,,,0.0495,14.817418,",
                  "2,,,12,normal,0.2,1.6,segment,6,60,10,10,a,Air,0.21,0,,,,",
                  "2,,,12,normal,0.2,1.6,gas,,,,,a,Air,,,5.6363635,,,",
                  "2,,,12,normal,0.2,1.6,total,6,,,,,,,,,0,2.337773,",
              }));
}

}  // namespace

// The command line as a hostile or careless user meets it: a repeated
// option, files with a byte-order mark, CR line ends, long words and names
// with control bytes, standard error that takes nothing, the spooler's
// status with SIGCHLD ignored, a PATH that names the current folder, memory
// that runs out, one end of input at a terminal, and contingencies of many
// gas lines.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "planfile/parse.h"
#include "planning/contingency.h"
#include "tests/binary.h"

namespace {

// A plan on air whose bottom is past 1.6 atm of oxygen: it has a safety note.
const char* const toxic = "level a 300 10\ndeco\n";
const char* const plain = "level a 100 20\ndeco\n";

struct hostilecase {
    const char* name;
    std::vector<std::string> args;   // "@" stands for the case's folder
    std::string input;               // standard input
    std::vector<std::string> env;    // as runprogram takes it; "@" as above
    bool errfull = false;            // standard error on /dev/full
    bool ignorechild = false;        // SIGCHLD ignored, as a parent may leave it
    bool fakelp = false;             // an `lp` in the folder, ending with status 0
    int status = 0;
    std::string err;                 // the whole of standard error; "@" as above
    std::string out;                 // the whole of standard output, when not "="
    // "=": standard output is that of the same plan from standard input with
    // nothing hostile about it.
    std::string sameas;
    rlim_t memory = 0;               // the bytes of address space it may take, when not 0
};

void PrintTo(const hostilecase& c, std::ostream* os) { *os << c.name; }

std::string place(std::string text, const std::string& folder)
{
    for (std::size_t at = text.find('@'); at != std::string::npos; at = text.find('@', at + folder.size()))
        text.replace(at, 1, folder);
    return text;
}

struct ran {
    outcome result;
    std::string job;       // what the fake `lp` got
    bool lpran = false;
};

ran hostilerun(const hostilecase& c, const std::string& folder)
{
    if (c.fakelp) {
        const std::string lp = folder + "/lp";
        writefile(lp, "#!/bin/sh\ncat > \"" + folder + "/job\"\n");
        chmod(lp.c_str(), 0755);
    }
    const std::string in = folder + "/stdin", out = folder + "/stdout", err = folder + "/stderr";
    writefile(in, c.input);
    const pid_t pid = fork();
    if (pid == 0) {
        const int fds[3] = {open(in.c_str(), O_RDONLY), open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600),
                            c.errfull ? open("/dev/full", O_WRONLY) : open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600)};
        for (int i = 0; i < 3; ++i)
            if (fds[i] < 0 || dup2(fds[i], i) < 0)
                _exit(126);
        if (chdir(folder.c_str()) != 0)
            _exit(126);
        if (c.ignorechild)
            signal(SIGCHLD, SIG_IGN);
        const rlimit most{c.memory, c.memory};
        if (c.memory != 0 && setrlimit(RLIMIT_AS, &most) != 0)
            _exit(126);
        for (const std::string& e : c.env) {
            const std::string set = place(e, folder);
            const std::size_t equals = set.find('=');
            if (equals + 1 == set.size())
                unsetenv(set.substr(0, equals).c_str());
            else
                setenv(set.substr(0, equals).c_str(), set.substr(equals + 1).c_str(), 1);
        }
        std::vector<std::string> args;
        for (const std::string& a : c.args)
            args.push_back(place(a, folder));
        std::vector<char*> argv{const_cast<char*>(TESKPLAN_BINARY)};
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(TESKPLAN_BINARY, argv.data());
        _exit(127);
    }
    ran r;
    int status = 0;
    if (pid > 0 && waitpid(pid, &status, 0) == pid)
        r.result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    r.result.out = filetext(out);
    r.result.err = c.errfull ? "" : filetext(err);
    r.lpran = std::filesystem::exists(folder + "/job");
    r.job = filetext(folder + "/job");
    return r;
}

class Hostile : public ::testing::TestWithParam<hostilecase> {};

TEST_P(Hostile, StatusAndMessagesAsDocumented)
{
    const hostilecase& c = GetParam();
#if defined(__SANITIZE_ADDRESS__)
    if (c.memory != 0)
        GTEST_SKIP() << "AddressSanitizer reserves terabytes of address space and cannot start under RLIMIT_AS";
#endif
    const std::string folder = temppath("folder");
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const ran r = hostilerun(c, folder);
    EXPECT_EQ(r.result.status, c.status);
    EXPECT_EQ(r.result.err, place(c.err, folder));
    if (c.sameas.empty()) {
        EXPECT_EQ(r.result.out, c.out);
    } else {
        const outcome plainrun = runplan(c.sameas);
        ASSERT_EQ(plainrun.status, 0);
        ASSERT_NE(plainrun.out, "");
        EXPECT_EQ(c.fakelp ? r.job : r.result.out, plainrun.out);
    }
    if (c.fakelp && c.status != 0) {
        EXPECT_FALSE(r.lpran) << "an `lp` of the current folder ran";
    }
    std::filesystem::remove_all(folder);
}

const std::string usage = "; see teskplan --help\n";
const std::string crmessage =
    "a carriage return inside the line: lines ended by CR alone are not read; save the file with LF or CR LF line "
    "ends\n";

// The program starts and plans `plain` in 5 MiB of address space. With their
// contingencies 40 000 plans, a file just under its 1 MiB, take more than 24
// MiB in every format, the end of each document included; the SVG takes 36
// MiB for 1000 of them, which it pictures in half a second rather than 20.
constexpr rlim_t little_memory = 16 << 20;

hostilecase outofmemory(const char* name, const char* format, int plans = 40000)
{
    std::string text;
    for (int i = 0; i < plans; ++i)
        text += "level a 100 20\ndeco\ntable\n";
    return {name, {"--plan", "-", "--contingency", "--format", format}, text, {}, false, false, false, 2,
            "<stdin>: a plan too large for the memory; nothing written\n", "", "", little_memory};
}

const hostilecase hostilecases[] = {
    {"plan_twice", {"--plan", "-", "--plan", "@/other"}, plain, {}, false, false, false, 2,
     "teskplan: --plan is given twice" + usage, "", ""},
    {"byte_order_mark_skipped", {"--plan", "-"}, std::string("\xef\xbb\xbf") + plain, {}, false, false, false, 0, "", "",
     plain},
    {"cr_only_line_ends", {"--plan", "-"}, "level a 100 20\rdeco\r", {}, false, false, false, 2,
     "<stdin>:1: " + crmessage, "", ""},
    {"cr_only_after_a_comment", {"--plan", "-"}, "# two dives\rlevel a 100 20\rdeco\r", {}, false, false, false, 2,
     "<stdin>:1: " + crmessage, "", ""},
    {"cr_lf_line_ends_read", {"--plan", "-"}, "level a 100 20\r\ndeco\r\n", {}, false, false, false, 0, "", "", plain},
    // 23 letters, then a two-byte character across the 24th byte.
    {"long_word_cut_on_a_character", {"--plan", "-"}, "abcdefghijklmnopqrstuvw\xc3\xa9xyz 1\n", {}, false, false, false,
     2, "<stdin>:1: unknown directive \"abcdefghijklmnopqrstuvw...\"\n", "", ""},
    {"long_word_of_whole_characters", {"--plan", "-"}, "abcdefghijklmnopqrstuv\xc3\xa9xyz 1\n", {}, false, false,
     false, 2, "<stdin>:1: unknown directive \"abcdefghijklmnopqrstuv\xc3\xa9...\"\n", "", ""},
    {"name_with_a_line_end", {"--plan", "@/two\nlines"}, "", {}, false, false, false, 2,
     "@/two\\nlines: cannot be read: No such file or directory\n", "", ""},
    {"name_with_an_escape_sequence", {"--plan", "@/red\x1b[31mname\\"}, "", {}, false, false, false, 2,
     "@/red\\x1b[31mname\\\\: cannot be read: No such file or directory\n", "", ""},
    {"empty_file_name", {"--plan", ""}, "", {}, false, false, false, 2,
     "\"\": cannot be read: No such file or directory\n", "", ""},
    {"argument_with_an_escape_sequence", {"--plan", "-", "\x1b[2J"}, "", {}, false, false, false, 2,
     "teskplan: unexpected argument \"\\x1b[2J\"" + usage, "", ""},
    {"no_folder_for_the_temporary_file", {"--plan", "-"}, plain, {"TMPDIR=@/none"}, false, false, false, 2,
     "teskplan: no temporary file for the tables in @/none: No such file or directory; nothing written\n", "", ""},
    {"safety_note_lost_on_a_full_standard_error", {"--plan", "-"}, toxic, {}, true, false, false, 2, "", "", toxic},
    {"tables_without_a_note_on_a_full_standard_error", {"--plan", "-"}, plain, {}, true, false, false, 0, "", "",
     plain},
    {"spooled_with_sigchld_ignored", {"--plan", "-", "--print"}, plain, {"TESKPLAN_PRINTER=", "PATH=@:/usr/bin:/bin"},
     false, true, true, 0, "", "", plain},
    {"spooled_with_sigchld_default", {"--plan", "-", "--print"}, plain, {"TESKPLAN_PRINTER=", "PATH=@:/usr/bin:/bin"},
     false, false, true, 0, "", "", plain},
    {"path_ending_in_an_empty_entry", {"--plan", "-", "--print"}, plain, {"TESKPLAN_PRINTER=", "PATH=@/none:"}, false,
     false, true, 3, "teskplan: the printer cannot be opened; nothing printed\n", "", ""},
    {"path_with_the_current_folder", {"--plan", "-", "--print"}, plain, {"TESKPLAN_PRINTER=", "PATH=.:@/none"}, false,
     false, true, 3, "teskplan: the printer cannot be opened; nothing printed\n", "", ""},
    {"memory_enough_for_a_small_plan", {"--plan", "-"}, plain, {}, false, false, false, 0, "", "", plain, little_memory},
    outofmemory("memory_out_in_text", "text"),
    outofmemory("memory_out_in_csv", "csv"),
    outofmemory("memory_out_in_json", "json"),
    outofmemory("memory_out_in_svg", "svg", 1000),
    outofmemory("memory_out_in_html", "html"),
    outofmemory("memory_out_in_slate", "slate"),
    outofmemory("memory_out_in_uddf", "uddf"),
    outofmemory("memory_out_in_ssrf", "ssrf"),
    {"path_with_a_relative_folder", {"--plan", "-", "--print"}, plain, {"TESKPLAN_PRINTER=", "PATH=../none::@/none"}, false, false, true, 3, "teskplan: the printer cannot be opened; nothing printed\n",
     "", ""},
};

INSTANTIATE_TEST_SUITE_P(CommandLine, Hostile, ::testing::ValuesIn(hostilecases),
                         [](const ::testing::TestParamInfo<hostilecase>& info) { return std::string(info.param.name); });

// At a terminal one end of input (Ctrl-D at the start of a line) ends the
// plan file; a program that waits for a second one is ended after 10 s.
TEST(HostileTerminal, OneEndOfInputEndsThePlanFile)
{
    int master = -1;
    const pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        char* argv[] = {const_cast<char*>(TESKPLAN_BINARY), const_cast<char*>("--plan"), const_cast<char*>("-"),
                        nullptr};
        execv(TESKPLAN_BINARY, argv);
        _exit(127);
    }
    const std::string typed = std::string(plain) + "\x04";
    ASSERT_EQ(write(master, typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
    std::string shown;
    int status = 0;
    bool ended = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!ended && std::chrono::steady_clock::now() < deadline) {
        pollfd ready{master, POLLIN, 0};
        if (poll(&ready, 1, 100) > 0) {
            char buffer[4096];
            const ssize_t got = read(master, buffer, sizeof buffer);
            if (got > 0)
                shown.append(buffer, static_cast<std::size_t>(got));
        }
        ended = waitpid(pid, &status, WNOHANG) == pid;
    }
    if (!ended) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    close(master);
    EXPECT_TRUE(ended) << "still reading after one end of input";
    EXPECT_TRUE(ended && WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_NE(shown.find("100ft / 20min Air"), std::string::npos) << shown;
}

// A plan's contingency file holds the gas setup in force, each slot's last
// `gas` or `optimise` in the order of the file, not every earlier line.
TEST(HostileContingency, CarriesOnlyTheGasSetupInForce)
{
    const planfile::parsed p = planfile::parse(
        "gas b 32 0\ngas c 50 0\nlevel a 100 20\ndeco\ntable\ngas b 36 0\noptimise c 60 60 1.4\ngas b 40 0\n"
        "level b 90 20\ndeco c\ntable\nreset\ngas d 80 0\nlevel a 50 10\ndeco d\n");
    ASSERT_TRUE(p.ok()) << p.error;
    const std::vector<planning::planscript> plans = planning::plansof(p.script);
    ASSERT_EQ(plans.size(), 3u);
    auto lines = [](const planning::planscript& s) {
        std::vector<int> found;
        for (const planning::directive& d : s.steps)
            found.push_back(planning::lineof(d));
        return found;
    };
    EXPECT_EQ(lines(plans[0]), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(lines(plans[1]), (std::vector<int>{1, 2, 6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(lines(plans[2]), (std::vector<int>{7, 8, 13, 14, 15}));
}

// Many gas lines before many plans: the first plan holds them as its own
// directives; each later one carries one gas line a slot.
TEST(HostileContingency, ManyGasLinesBeforeManyPlans)
{
    std::string text;
    for (int i = 0; i < 200; ++i)
        text += "gas b " + std::to_string(30 + i % 10) + " 0\n";
    for (int i = 0; i < 200; ++i)
        text += "level a 60 10\ndeco b\ntable\n";
    const planfile::parsed p = planfile::parse(text);
    ASSERT_TRUE(p.ok()) << p.error;
    const std::vector<planning::planscript> plans = planning::plansof(p.script);
    ASSERT_EQ(plans.size(), 200u);
    EXPECT_EQ(plans[0].steps.size(), 203u);
    for (std::size_t i = 1; i < plans.size(); ++i) {
        const planning::planscript& s = plans[i];
        ASSERT_EQ(s.steps.size(), 4u);
        const auto& gas = std::get<planning::directives::gas>(s.steps[0]);
        EXPECT_EQ(gas.line, 200);
        EXPECT_EQ(gas.o2, 39.0f);
    }
}

}  // namespace

namespace {

// What a plan file may make the program do at the edges of the printer's
// store, of a printed figure and of standard output, as the program does it
// and as the README and the manual page say it.
struct edgecase {
    const char* name;
    std::string plan;
    std::vector<std::string> args;
    enum { file, full, closedpipe } out = file;
    int status = 0;
    std::string err;          // standard error less the safety notes
    std::string shows;        // a line of standard output, when not empty
    const char* readme;       // what the README says of it
    const char* manual;       // and the manual page, in its own markup
    int closed = -1;          // a standard descriptor closed before the program starts
};

void PrintTo(const edgecase& c, std::ostream* os) { *os << c.name; }

outcome edgerun(const edgecase& c)
{
    const std::string folder = temppath("edge");
    std::filesystem::create_directories(folder);
    const std::string out = folder + "/stdout", err = folder + "/stderr", in = folder + "/stdin";
    writefile(in, c.plan);
    int ends[2] = {-1, -1};
    if (c.out == edgecase::closedpipe && pipe(ends) != 0)
        return {};
    // The reader has gone before the program starts, so that however soon it
    // writes it finds no reader.
    if (ends[0] >= 0)
        close(ends[0]);
    const pid_t pid = fork();
    if (pid == 0) {
        const int stdoutfd = c.out == edgecase::file   ? open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600)
                             : c.out == edgecase::full ? open("/dev/full", O_WRONLY)
                                                       : ends[1];
        const int fds[3] = {open(in.c_str(), O_RDONLY), stdoutfd, open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600)};
        for (int i = 0; i < 3; ++i)
            if (fds[i] < 0 || (i == c.closed ? close(i) : dup2(fds[i], i)) < 0)
                _exit(126);
        signal(SIGPIPE, SIG_DFL);
        std::vector<char*> argv{const_cast<char*>(TESKPLAN_BINARY), const_cast<char*>("--plan"), const_cast<char*>("-")};
        for (const std::string& a : c.args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(TESKPLAN_BINARY, argv.data());
        _exit(127);
    }
    if (ends[1] >= 0)
        close(ends[1]);
    outcome o;
    int status = 0;
    if (pid > 0 && waitpid(pid, &status, 0) == pid)
        o.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    o.out = filetext(out);
    o.err = filetext(err);
    std::filesystem::remove_all(folder);
    return o;
}

class Edges : public ::testing::TestWithParam<edgecase> {};

TEST_P(Edges, AsTheProgramDoesItAndTheDocumentsSay)
{
    const edgecase& c = GetParam();
    const outcome o = edgerun(c);
    EXPECT_EQ(o.status, c.status);
    // The safety notes of these plans are many and beside the point here.
    std::istringstream lines(o.err);
    std::string others;
    for (std::string line; std::getline(lines, line);)
        if (line.find(": warning: ") == std::string::npos)
            others += line + "\n";
    EXPECT_EQ(others, c.err);
    if (!c.shows.empty()) {
        EXPECT_NE(("\n" + o.out).find("\n" + c.shows + "\n"), std::string::npos) << o.out;
    }
    const std::string readme = filetext(TESKPLAN_SOURCE_DIR "/README.md");
    const std::string manual = filetext(TESKPLAN_SOURCE_DIR "/doc/teskplan.1");
    std::string flat = readme;  // the README's lines joined, as it wraps them anywhere
    for (char& ch : flat)
        if (ch == '\n')
            ch = ' ';
    EXPECT_NE(flat.find(c.readme), std::string::npos) << c.readme;
    std::string manualflat = manual;
    for (char& ch : manualflat)
        if (ch == '\n')
            ch = ' ';
    EXPECT_NE(manualflat.find(c.manual), std::string::npos) << c.manual;
}

// Four bottom segments of 9999 min at 9999 ft on air at 1.0 cu ft/min
// breathe more than 10 000 000 cu ft: eight digits and the summary line's
// 31 characters leave room for "cuf" only.
const std::string hugevolume = "rate 1.0\nlevel a 9999 9999\nlevel a 9999 9999\nlevel a 9999 9999\nlevel a 9999 9999\n"
                               "deco\n";

// `n` bottom segments of a minute at 10 ft, each a line of the plan and a
// sample of the model, after `first`.
std::string shortlevels(const std::string& first, int n)
{
    std::string plan = first;
    for (int i = 0; i < n; ++i)
        plan += "level a 10 1\n";
    return plan + "deco\n";
}

const edgecase edgecases[] = {
    // The most lines a plan holds, and one more: refused at the level that
    // adds it, the 10 001st line of the file.
    {"plan_of_the_most_lines", shortlevels("", 10000), {"--format", "csv"}, edgecase::file, 0, "",
     "1,,,16,normal,0.5,1.6,segment,10000,10,10000,1,a,Air,0.21,0,,,,", "so that one plan holds at most 10 000 lines",
     "so that one plan holds at most 10000 lines"},
    {"plan_of_too_many_lines", shortlevels("", 10001), {}, edgecase::file, 2,
     "<stdin>:10001: a plan of more than 10000 lines: end it with table sooner\n", "",
     "`FILE:LINE: a plan of more than 10000 lines: end it with table sooner`",
     "a plan of more than 10000 lines: end it with table sooner"},
    // 9999 samples at the end of each minute of the first level, then one per
    // level of a minute: the third level is the 10 001st sample, and the
    // picture takes every other one from there on. Text takes no samples.
    {"picture_of_the_most_samples", shortlevels("level a 10 9999\n", 1), {"--format", "svg"}, edgecase::file, 0, "",
     "</svg>", "at most 10 000 of them", "hold at most 10000 samples of the model a plan"},
    {"picture_of_too_many_samples", shortlevels("level a 10 9999\n", 2), {"--format", "html"}, edgecase::file, 0, "",
     "</html>", "a plan of more than 10 000 samples is pictured more coarsely",
     "than 10000 samples is pictured more coarsely"},
    // The most lines a plan holds, and a contingency that passes them: 20 ft
    // owes a stop that 10 ft does not.
    {"contingency_of_too_many_lines", shortlevels("", 10000), {"--contingency"}, edgecase::file, 2,
     "<stdin>:10001: contingency 10 ft deeper, 20 ft: a plan of more than 10000 lines: end it with table sooner\n", "",
     "A contingency that passes 10 000 lines is refused as a plan is",
     "A contingency that passes 10000 lines is refused as a plan is"},
    {"text_of_many_samples", shortlevels("level a 10 9999\n", 2), {}, edgecase::file, 0, "",
     " 10ft / 10001min Air", "", ""},
    {"plan_cut_in_the_text", "level a 9999 9999\ndeco\n", {}, edgecase::file, 0, "", "*** plan cut: too many lines",
     "then `*** plan cut: too many lines` in place of the rest", "*** plan cut: too many lines\" in place of the rest"},
    {"figure_wider_than_its_field", hugevolume, {}, edgecase::file, 0, "", "",
     "(`Air - 16893060710` for 168930607104 cu ft)", "(\"Air \\- 16893060710\" for 168930607104 cubic feet)"},
    {"reader_gone", "level a 100 20\ndeco\n", {}, edgecase::closedpipe, 141, "", "",
     "| 141 | The reader of standard output quit", "141 for SIGPIPE when the reader of the tables quits"},
    {"full_disk", "level a 100 20\ndeco\n", {}, edgecase::full, 2,
     "teskplan: cannot write the tables: No space left on device\n", "",
     "a disk that fills while they are written leaves the part it took", "a disk that fills while they are written keeps the part it took"},
    // No file of the program's own takes the place of a closed descriptor.
    {"standard_output_closed", plain, {}, edgecase::file, 2, "teskplan: cannot write the tables: Bad file descriptor\n", "",
     "A closed standard output is `teskplan: cannot write the tables: Bad file descriptor`",
     "A closed standard output is .I teskplan: cannot write the tables: Bad file descriptor and status 2", 1},
    {"standard_error_closed_with_a_note", toxic, {}, edgecase::file, 2, "", "300ft / 10min Air",
     "a closed standard error takes no safety note", "a closed standard error takes no safety note", 2},
    {"standard_error_closed_without_a_note", plain, {}, edgecase::file, 0, "", "100ft / 20min Air",
     "a closed standard error takes no safety note", "a closed standard error takes no safety note", 2},
    {"standard_input_closed", plain, {}, edgecase::file, 2, "<stdin>: cannot be read: Bad file descriptor\n", "",
     "a closed standard input cannot be read", "a closed standard input cannot be read", 0},
};

INSTANTIATE_TEST_SUITE_P(PlanFiles, Edges, ::testing::ValuesIn(edgecases),
                         [](const ::testing::TestParamInfo<edgecase>& info) { return std::string(info.param.name); });

// The summary line of a volume above 10 000 000 cu ft holds 31 characters,
// its unit cut to "cuf", while the JSON keeps the whole value.
TEST(EdgeFigures, AWideVolumeLosesItsUnitInTheTextOnly)
{
    const outcome text = runplan(hugevolume);
    ASSERT_EQ(text.status, 0);
    const std::size_t at = text.out.find("Air - ");
    ASSERT_NE(at, std::string::npos) << text.out;
    const std::size_t start = text.out.rfind('\n', at) + 1;
    const std::string line = text.out.substr(start, text.out.find('\n', at) - start);
    EXPECT_EQ(line.size(), 31u) << line;
    EXPECT_EQ(line.substr(line.size() - 3), "cuf") << line;
    const outcome json = runplan(hugevolume, {"--format", "json"});
    ASSERT_EQ(json.status, 0);
    const std::string digits = line.substr(line.find(" - ") + 3, line.size() - 3 - (line.find(" - ") + 3));
    const std::size_t cuft = json.out.find("\"cuft\": ");
    ASSERT_NE(cuft, std::string::npos);
    EXPECT_EQ(json.out.substr(cuft + 8, 8), digits) << "the figure printed is the volume's whole part";
    EXPECT_EQ(json.out.at(cuft + 16), '.');
}

}  // namespace

namespace {

// A plan and contingencies past the samples a picture holds (nearly 10 000
// minutes at 100 ft): every format gives its tables, with the same safety
// notes and status as the text.
TEST(LongPlans, EveryFormatGivesTheSameNotes)
{
    const std::string plan = "gas b 50 0\nlevel b 100 9910\ndeco\n";
    const outcome text = runprogram({"--plan", "-", "--contingency"}, plan);
    EXPECT_EQ(text.status, 0);
    EXPECT_NE(text.err.find("<stdin>:2: warning: contingency 10 ft deeper, 110 ft: PO2 2.14 atm"), std::string::npos)
        << text.err;
    for (const char* format : {"csv", "json", "svg", "html", "slate", "uddf", "ssrf"}) {
        const outcome o = runprogram({"--plan", "-", "--contingency", "--format", format}, plan);
        EXPECT_EQ(o.status, text.status) << format;
        EXPECT_EQ(o.err, text.err) << format;
        EXPECT_EQ(o.out.find("no table"), std::string::npos) << format;
    }
}

}  // namespace

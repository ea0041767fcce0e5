// --print: every table in one job to the printer, a page each, and a printer
// that cannot take the job reported with status 3.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/startup.h"
#include "console/console.h"
#include "tests/binary.h"
#include "tests/dives.h"
#include "tests/session.h"

namespace {

const char* const plan = "level a 100 25\ndeco\n";

// The tables of `plan` with its contingencies, each the worked dive its
// heading describes.
std::vector<std::string> tables()
{
    const char* const described[][2] = {{"", "air_100ft_25min"},
                                        {"Contingency: 10 ft deeper, 110 ft\n", "air_110ft_25min"},
                                        {"Contingency: 5 min longer, 30 min at 100 ft\n", "air_100ft_30min"},
                                        {"Contingency: 10 ft deeper and 5 min longer, 30 min at 110 ft\n",
                                         "air_110ft_30min"}};
    std::vector<std::string> out;
    for (const auto& d : described)
        out.push_back(d[0] + divenamed(d[1]).text());
    return out;
}

class PrintOption : public ::testing::Test {
protected:
    std::string folder;  // the fake spooler's, which also holds what it got

    void SetUp() override
    {
        // A port that opens would take the job before the spooler.
        if (access("/dev/lp0", W_OK) == 0)
            GTEST_SKIP() << "this machine has a printer port";
        folder = temppath("spool");
        std::filesystem::create_directories(folder);
    }
    void TearDown() override
    {
        if (!folder.empty())
            std::filesystem::remove_all(folder);
    }

    // An `lp` on the PATH that keeps its arguments and its job, then ends with `status`.
    void fakelp(int status)
    {
        const std::string lp = folder + "/lp";
        writefile(lp, "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" + folder + "/args\"\ncat > \"" + folder +
                          "/job\"\nexit " + std::to_string(status) + "\n");
        chmod(lp.c_str(), 0755);
    }
    std::vector<std::string> spoolerenv() const
    {
        return {"TESKPLAN_PRINTER=", "PATH=" + folder + ":/usr/bin:/bin"};
    }
};

TEST_F(PrintOption, TheSpoolerGetsEveryTableAsOneJobAPageEach)
{
    fakelp(0);
    const outcome o = runplan(plan, {"--contingency", "--print"}, spoolerenv());
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err, "");
    const std::vector<std::string> t = tables();
    // Plain text, a form feed between tables; the spooler ejects the last page.
    EXPECT_EQ(filetext(folder + "/job"), t[0] + "\f" + t[1] + "\f" + t[2] + "\f" + t[3]);
    EXPECT_EQ(filetext(folder + "/args"), "-s\n-t\nteskplan\n");
}

TEST_F(PrintOption, ANamedPrinterGetsCarriageReturnsAndAFormFeedAfterEveryTable)
{
    const std::string file = folder + "/printer";
    const outcome o = runplan(plan, {"--contingency", "--print"}, {"TESKPLAN_PRINTER=" + file});
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err, "");
    std::string expected;
    for (const std::string& t : tables()) {
        for (const char c : t) {
            if (c == '\n')
                expected += '\r';
            expected += c;
        }
        expected += '\f';
    }
    EXPECT_EQ(filetext(file), expected);
    // Without --contingency the printer gets what the interactive P sends.
    const outcome one = runplan(plan, {"--print"}, {"TESKPLAN_PRINTER=" + file});
    EXPECT_EQ(one.status, 0);
    EXPECT_EQ(filetext(file), expected.substr(0, expected.find('\f') + 1));
}

// A printer that is slow but steady: a FIFO that a thread reads half of
// every 0.5 s. A FIFO frees its room a page at a time, so a reader of a few
// bytes at a time would stall the job; this one frees the FIFO once a
// second, never 2 s apart. The job of a little more than three FIFOs' worth
// takes some 3 s in all, and succeeds.
TEST_F(PrintOption, ASlowButSteadyPrinterTakesTheWholeJob)
{
    const std::string fifo = folder + "/slow";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Open first, the FIFO has a reader when the program opens it.
    const int fd = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    fcntl(fd, F_SETPIPE_SZ, 4096);
    const int size = fcntl(fd, F_GETPIPE_SZ);
    ASSERT_GT(size, 0);
    const dive& d = divenamed("air_100ft_25min");
    const std::size_t copies = 3 * static_cast<std::size_t>(size) / d.printed().size() + 1;
    std::string plans, expected;
    for (std::size_t i = 0; i < copies; ++i) {
        plans += d.plan + "table\n";
        expected += d.printed();
    }
    std::mutex guard;
    std::condition_variable finished;
    bool ended = false;
    std::string got;
    int reads = 0;
    std::thread reader([&] {
        std::vector<char> half(static_cast<std::size_t>(size) / 2);
        for (;;) {
            // Every 0.5 s while the program runs; the rest at once after it.
            std::unique_lock<std::mutex> lock(guard);
            const bool last = finished.wait_for(lock, std::chrono::milliseconds(500), [&] { return ended; });
            lock.unlock();
            const ssize_t n = read(fd, half.data(), half.size());
            if (n > 0) {
                got.append(half.data(), static_cast<std::size_t>(n));
                ++reads;
            } else if (last) {
                return;
            }
        }
    });
    const outcome o = runplan(plans, {"--print"}, {"TESKPLAN_PRINTER=" + fifo});
    {
        const std::lock_guard<std::mutex> lock(guard);
        ended = true;
    }
    finished.notify_one();
    reader.join();
    close(fd);
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.err, "");
    // Compared whole, not shown: the job is some 13 KB.
    EXPECT_EQ(got.size(), expected.size());
    EXPECT_TRUE(got == expected);
    // Six halves of the FIFO at least, read 0.5 s apart: more than 2 s.
    EXPECT_GE(reads, 6);
}

TEST_F(PrintOption, APrinterThatFailsIsStatus3WithOneLine)
{
    struct failing {
        const char* name;
        std::vector<std::string> env;
        const char* message;
    };
    fakelp(1);
    const failing cases[] = {
        {"no such folder", {"TESKPLAN_PRINTER=" + folder + "/none/printer"},
         "teskplan: the printer cannot be opened; nothing printed\n"},
        {"a device that takes nothing", {"TESKPLAN_PRINTER=/dev/full"},
         "teskplan: the printer failed; the tables may not be printed\n"},
        {"no printer at all", {"TESKPLAN_PRINTER=", "PATH=" + folder + "/none"},
         "teskplan: the printer cannot be opened; nothing printed\n"},
        {"a spooler that refuses the job", spoolerenv(),
         "teskplan: the printer failed; the tables may not be printed\n"},
        // Opening it for writing would wait for a reader for ever.
        {"a FIFO with no reader", {"TESKPLAN_PRINTER=" + folder + "/fifo"},
         "teskplan: the printer cannot be opened; nothing printed\n"},
    };
    ASSERT_EQ(mkfifo((folder + "/fifo").c_str(), 0600), 0);
    for (const failing& c : cases) {
        SCOPED_TRACE(c.name);
        const outcome o = runplan(plan, {"--print"}, c.env);
        EXPECT_EQ(o.status, 3);
        EXPECT_EQ(o.out, "");
        EXPECT_EQ(o.err, c.message);
    }
}

// A spooler that reads 4 KiB every 0.5 s never stalls, but would take
// minutes over these jobs (some 800 KB of text, 460 KB of slate): it has
// printer::spooler_ms from its start for the whole job, is then ended, and
// the job fails. The alarm only guards against a run that does not end.
TEST_F(PrintOption, ASpoolerThatReadsSlowlyIsEndedAndFails)
{
    const std::string lp = folder + "/lp";
    writefile(lp, "#!/bin/sh\necho $$ > \"" + folder + "/pid\"\n"
                  "while [ \"$(dd bs=4096 count=1 2>/dev/null | wc -c)\" -gt 0 ]; do sleep 0.5; done\n");
    chmod(lp.c_str(), 0755);
    std::string plans;
    for (int i = 0; i < 1000; ++i)
        plans += "level a 100 25\ndeco\ntable\n";
    const std::vector<std::string> formats[] = {{"--contingency", "--print"},
                                                {"--contingency", "--format", "slate", "--print"}};
    for (const std::vector<std::string>& args : formats) {
        SCOPED_TRACE(args[1]);
        std::filesystem::remove(folder + "/pid");
        alarm(30);
        const outcome o = runplan(plans, args, spoolerenv());
        alarm(0);
        EXPECT_EQ(o.status, 3);
        EXPECT_EQ(o.out, "");
        EXPECT_EQ(o.err, "teskplan: the printer failed; the tables may not be printed\n");
        // Ended and waited for by the program, not left running.
        const pid_t spooler = std::stoi(filetext(folder + "/pid"));
        EXPECT_EQ(kill(spooler, 0), -1);
    }
}

// `lp` is started by the program itself, not by a shell that would read its
// arguments: its parent process is the program.
TEST_F(PrintOption, TheSpoolerIsStartedWithoutAShell)
{
    const std::string lp = folder + "/lp";
    writefile(lp, "#!/bin/sh\nreadlink /proc/$PPID/exe > \"" + folder + "/parent\"\ncat > /dev/null\n");
    chmod(lp.c_str(), 0755);
    const outcome o = runplan(plan, {"--print"}, spoolerenv());
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.err, "");
    EXPECT_EQ(filetext(folder + "/parent"), std::filesystem::canonical(TESKPLAN_BINARY).string() + "\n");
}

// The interactive P reaches the same spooler: with no TESKPLAN_PRINTER and no
// port, `lp` on the PATH gets the table as the plan file writes it.
TEST_F(PrintOption, TheInteractiveProgramPrintsThroughTheSpoolerToo)
{
    fakelp(0);
    const char* const path = std::getenv("PATH");
    const char* const named = std::getenv("TESKPLAN_PRINTER");
    const bool wasnamed = named != nullptr;
    const std::string pathbefore = path != nullptr ? path : "", namedbefore = wasnamed ? named : "";
    unsetenv("TESKPLAN_PRINTER");
    setenv("PATH", (folder + ":/usr/bin:/bin").c_str(), 1);
    const int status = runsession("dbay" "la100\r25\r" "d\r" "ppq" "q", [] { console::end(teskplan_main()); });
    setenv("PATH", pathbefore.c_str(), 1);
    if (wasnamed)
        setenv("TESKPLAN_PRINTER", namedbefore.c_str(), 1);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(filetext(folder + "/job"), divenamed("air_100ft_25min").text());
    EXPECT_EQ(filetext(folder + "/args"), "-s\n-t\nteskplan\n");
}

TEST_F(PrintOption, AWrongPlanFilePrintsNothing)
{
    const std::string file = folder + "/printer";
    const outcome o = runplan("level a 100 25\ntable\n", {"--print"}, {"TESKPLAN_PRINTER=" + file});
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err, "<stdin>:2: a stop is still owed: add deco before table\n");
    EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace

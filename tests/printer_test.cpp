// The printer: a named file standing for it, the exact bytes sent, opens that
// fail without leaving anything behind or waiting for a reader, the port, and
// the spooler's `lp` as a script on the PATH.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "console/printer.h"

namespace {

using namespace std::string_literals;

bool exists(const char* path)
{
    struct stat info;
    return ::stat(path, &info) == 0;
}

std::string contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_file(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// A job larger than any pipe's buffer, so that it can only be sent to a
// reader that reads.
std::string large_job() { return std::string(1 << 20, 'x'); }

// Each test has a folder of its own, named for the test and its process as
// ctest may run the tests side by side, and a PATH of that folder alone, so
// that no test ever reaches a real spooler.
class Printer : public ::testing::Test {
protected:
    std::string folder;
    std::string path;
    std::string saved_path;

    void SetUp() override
    {
        folder = ::testing::TempDir() + "teskplan_printer_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" + std::to_string(getpid());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directory(folder);
        path = folder + "/printer";
        setenv("TESKPLAN_PRINTER", path.c_str(), 1);
        saved_path = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
        setenv("PATH", folder.c_str(), 1);
        // A printer that waited for a reader would hang the test; the alarm
        // ends it as a failure instead.
        alarm(60);
    }
    void TearDown() override
    {
        alarm(0);
        unsetenv("TESKPLAN_PRINTER");
        setenv("PATH", saved_path.c_str(), 1);
        std::filesystem::remove_all(folder);
    }
};

TEST_F(Printer, SendsEveryLineEndAsCarriageReturnAndLineFeed)
{
    printer p;
    ASSERT_TRUE(p.open());
    p.print("Dive plan\n");
    p.print("%-10s%4d ft\n\n", "Air", 120);
    p.print("%c|", 0);
    EXPECT_TRUE(p.close());
    EXPECT_EQ(contents(path), "Dive plan\r\nAir        120 ft\r\n\r\n\0|"s);
}

TEST_F(Printer, EmptiesAFileThatIsThere)
{
    {
        std::ofstream old(path, std::ios::binary);
        old << "an earlier plan, longer than the new one\r\n";
    }
    printer p;
    ASSERT_TRUE(p.open());
    p.print("x\n");
    EXPECT_TRUE(p.close());
    EXPECT_EQ(contents(path), "x\r\n");
}

TEST_F(Printer, TakesLinesLongerThanAnyBuffer)
{
    const std::string line(3000, '-');
    printer p;
    ASSERT_TRUE(p.open());
    p.print("%s\n", line.c_str());
    EXPECT_TRUE(p.close());
    EXPECT_EQ(contents(path), line + "\r\n");
}

// A long job reaches the printer while it is given, 64 KiB at a time: 1,000
// lines of 99 characters and a line end, sent as 100 characters and CR LF,
// are 101,000 bytes; the 649th line makes 65,549, which go on at once.
TEST_F(Printer, SendsALongJobAsItIsGiven)
{
    const std::string line(99, '=');
    std::string sent;
    printer p;
    ASSERT_TRUE(p.open());
    for (int i = 0; i < 1000; ++i) {
        p.print("%s\n", line.c_str());
        sent += line + "\r\n";
        if (i == 647) {
            EXPECT_EQ(contents(path), "");
        }
        if (i == 648) {
            EXPECT_EQ(contents(path).size(), 65549u);
        }
    }
    EXPECT_TRUE(p.close());
    EXPECT_EQ(contents(path), sent);
}

TEST_F(Printer, ThatCannotBeOpenedTakesNothing)
{
    const std::string missing = ::testing::TempDir() + "teskplan_no_such_dir/printer";
    setenv("TESKPLAN_PRINTER", missing.c_str(), 1);
    printer p;
    EXPECT_FALSE(p.open());
    EXPECT_EQ(p.fd, -1);
    p.print("Dive plan\n");
    EXPECT_FALSE(p.close());
    EXPECT_FALSE(exists(missing.c_str()));
}

// Named printers that cannot print: none is ever reported as printed. Those
// that cannot be opened fail at once; a FIFO with no reader is one of them.
enum class fails { at_open, at_close, at_open_or_close };
struct unusable {
    const char* name;
    std::string (*make)(const std::string& folder);
    fails when;
};
const unusable unusable_printers[] = {
    {"a missing folder", [](const std::string& f) { return f + "/no_such_dir/printer"; }, fails::at_open},
    {"a folder", [](const std::string& f) { return f; }, fails::at_open},
    {"a FIFO with no reader",
     [](const std::string& f) {
         const std::string fifo = f + "/fifo";
         mkfifo(fifo.c_str(), 0600);
         return fifo;
     },
     fails::at_open},
    {"a file below a file",
     [](const std::string& f) {
         write_file(f + "/plain", "");
         return f + "/plain/printer";
     },
     fails::at_open},
    // Not writable to anyone; root may open it, but no write goes through.
    {"a file that takes no writes", [](const std::string&) { return "/proc/version"s; }, fails::at_open_or_close},
    {"a device that is full", [](const std::string&) { return "/dev/full"s; }, fails::at_close},
};

TEST_F(Printer, ThatCannotPrintIsNeverReportedAsPrinted)
{
    for (const unusable& row : unusable_printers) {
        SCOPED_TRACE(row.name);
        const std::string named = row.make(folder);
        setenv("TESKPLAN_PRINTER", named.c_str(), 1);
        printer p;
        const bool opened = p.open();
        if (row.when == fails::at_open) {
            EXPECT_FALSE(opened);
        }
        if (row.when == fails::at_close) {
            EXPECT_TRUE(opened);
        }
        p.print("Dive plan\n");
        EXPECT_FALSE(p.close());
        EXPECT_EQ(p.fd, -1);
    }
}

// A FIFO with a reader is a printer; the reader gets what a file would.
TEST_F(Printer, FifoWithAReaderGetsTheBytes)
{
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    const int reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    printer p;
    ASSERT_TRUE(p.open());
    p.print("Dive plan\n%c", 12);
    EXPECT_TRUE(p.close());
    char got[64];
    const ssize_t length = ::read(reader, got, sizeof got);
    ::close(reader);
    EXPECT_EQ(std::string(got, length > 0 ? static_cast<std::size_t>(length) : 0), "Dive plan\r\n\f");
}

// A reader that never reads stalls the printer; one that goes away breaks it,
// and the broken pipe does not end the program.
TEST_F(Printer, FifoThatStallsOrBreaksFails)
{
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    for (const bool reader_leaves : {false, true}) {
        SCOPED_TRACE(reader_leaves ? "the reader has gone" : "the reader never reads");
        int reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
        ASSERT_GE(reader, 0);
        printer p;
        ASSERT_TRUE(p.open());
        // A job this large is sent as it is given, so the reader goes before.
        if (reader_leaves) {
            ::close(reader);
            reader = -1;
        }
        p.print("%s", large_job().c_str());
        EXPECT_FALSE(p.close());
        if (reader >= 0)
            ::close(reader);
        sigset_t pending;
        sigpending(&pending);
        EXPECT_EQ(sigismember(&pending, SIGPIPE), 0);
    }
}

// A named printer is the only one tried: when it fails, neither the port nor
// the spooler gets the plan.
TEST_F(Printer, NamedPrinterIsTheOnlyOneTried)
{
    write_file(folder + "/lp", "#!/bin/sh\ncat >" + folder + "/spooled\n");
    std::filesystem::permissions(folder + "/lp", std::filesystem::perms::owner_all);
    setenv("TESKPLAN_PRINTER", folder.c_str(), 1);
    printer p;
    p.port = "/dev/null";
    EXPECT_FALSE(p.open());
    EXPECT_EQ(p.spooler, -1);
    p.print("Dive plan\n");
    EXPECT_FALSE(p.close());
    EXPECT_FALSE(exists((folder + "/spooled").c_str()));
}

// Without TESKPLAN_PRINTER the port comes first, and only a device is a port.
TEST_F(Printer, PortIsADeviceAndComesBeforeTheSpooler)
{
    unsetenv("TESKPLAN_PRINTER");
    write_file(folder + "/lp", "#!/bin/sh\ncat >" + folder + "/spooled\n");
    std::filesystem::permissions(folder + "/lp", std::filesystem::perms::owner_all);
    printer p;
    p.port = "/dev/null";
    ASSERT_TRUE(p.open());
    p.print("Dive plan\n");
    EXPECT_TRUE(p.close());
    EXPECT_FALSE(exists((folder + "/spooled").c_str()));
}

TEST_F(Printer, PortIsNeverAFile)
{
    unsetenv("TESKPLAN_PRINTER");
    const std::string plain = folder + "/plain";
    write_file(plain, "not a port\n");
    const std::string fifo = folder + "/fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string missing = folder + "/missing";
    for (const std::string& port : {plain, fifo, missing}) {
        SCOPED_TRACE(port);
        printer p;
        p.port = port.c_str();
        EXPECT_FALSE(p.open());
        p.print("Dive plan\n");
        EXPECT_FALSE(p.close());
    }
    EXPECT_EQ(contents(plain), "not a port\n");
    EXPECT_FALSE(exists(missing.c_str()));
}

TEST_F(Printer, PortIsNeverCreated)
{
    if (exists("/dev/lp0"))
        GTEST_SKIP() << "this machine has a parallel port";
    // Unset and empty both mean the port itself; no spooler is on the PATH.
    for (const bool empty : {false, true}) {
        SCOPED_TRACE(empty ? "TESKPLAN_PRINTER empty" : "TESKPLAN_PRINTER unset");
        if (empty)
            setenv("TESKPLAN_PRINTER", "", 1);
        else
            unsetenv("TESKPLAN_PRINTER");
        printer p;
        EXPECT_FALSE(p.open());
        EXPECT_FALSE(p.close());
        EXPECT_FALSE(exists("/dev/lp0"));
    }
}

// The spooler: a script named lp on the PATH, which keeps what it was given:
// its arguments, where its output and messages went, and its input.
class Spooler : public Printer {
protected:
    void SetUp() override
    {
        Printer::SetUp();
        unsetenv("TESKPLAN_PRINTER");
    }
    void fake_lp(const std::string& body)
    {
        // The test's PATH holds this lp alone; the script's own tools are
        // found where the system keeps them.
        write_file(folder + "/lp", "#!/bin/sh\nPATH=/usr/bin:/bin\n"
                                   "printf '%s\\n' \"$@\" >'" + folder + "/arguments'\n"
                                   "outputs=$(readlink /proc/$$/fd/1 /proc/$$/fd/2)\n"
                                   "echo \"$outputs\" >'" + folder + "/outputs'\n" +
                                       body);
        std::filesystem::permissions(folder + "/lp", std::filesystem::perms::owner_all);
    }
    std::string kept(const char* name) const { return contents(folder + "/" + name); }
    printer without_port()
    {
        printer p;
        p.port = "/dev/teskplan-no-such-port";
        return p;
    }
};

bool reaped(pid_t pid)
{
    errno = 0;
    return ::waitpid(pid, nullptr, WNOHANG) == -1 && errno == ECHILD;
}

TEST_F(Spooler, GetsPlainTextWithFormFeedsBetweenTables)
{
    fake_lp("cat >'" + folder + "/received'\necho job 1 queued\necho a word >&2\n");
    printer p = without_port();
    ASSERT_TRUE(p.open());
    const pid_t lp = p.spooler;
    EXPECT_GT(lp, 0);
    p.print("This dive table is experimental\n");
    p.print("%-10s%4d ft\n\n", "Air", 120);
    p.print("%c", 12);
    p.print("%s\n", "Dive plan");
    p.print("%c", 12);
    EXPECT_TRUE(p.close());
    EXPECT_EQ(kept("received"), "This dive table is experimental\nAir        120 ft\n\n\fDive plan\n");
    EXPECT_EQ(kept("arguments"), "-s\n-t\nteskplan\n");
    EXPECT_EQ(kept("outputs"), "/dev/null\n/dev/null\n");
    EXPECT_TRUE(reaped(lp));
}

// Pages of 656 lines of 100 characters, each page's last line given with
// its form feed: that print() passes 64 KiB (65,601 bytes, 65,602 after the
// first feed) and sends all but the feed, which waits. The first feed goes
// with the next page; the last one is dropped as for a short job.
TEST_F(Spooler, DropsTheLastFormFeedOfALongJob)
{
    fake_lp("cat >'" + folder + "/received'\n");
    printer p = without_port();
    ASSERT_TRUE(p.open());
    const std::string line(99, '=');
    std::string sent;
    for (int page = 0; page < 2; ++page) {
        for (int i = 0; i < 655; ++i) {
            p.print("%s\n", line.c_str());
            sent += line + "\n";
        }
        p.print("%s\n%c", line.c_str(), 12);
        sent += line + "\n\f";
    }
    EXPECT_TRUE(p.close());
    sent.pop_back();
    EXPECT_EQ(kept("received"), sent);
}

// Ways an lp can fail: its status, a signal, leaving before reading a job
// larger than the pipe (which must not end this program by SIGPIPE), or
// never ending (it is ended after printer::spooler_ms). None is reported as
// printed, and none is left a zombie.
struct failing_lp {
    const char* name;
    const char* body;
    bool large;
};
const failing_lp failing_lps[] = {
    {"status 1", "cat >/dev/null\nexit 1\n", false},
    {"status 2 at once", "exit 2\n", false},
    {"killed", "cat >/dev/null\nkill -KILL $$\n", false},
    {"gone before reading", "exit 0\n", true},
    {"never ending", "cat >/dev/null\nexec sleep 60\n", false},
};

TEST_F(Spooler, ThatFailsIsNeverReportedAsPrinted)
{
    for (const failing_lp& row : failing_lps) {
        SCOPED_TRACE(row.name);
        fake_lp(row.body);
        printer p = without_port();
        ASSERT_TRUE(p.open());
        const pid_t lp = p.spooler;
        p.print("%s\n", row.large ? large_job().c_str() : "Dive plan");
        EXPECT_FALSE(p.close());
        EXPECT_TRUE(reaped(lp));
        EXPECT_EQ(::kill(lp, 0), -1);
        sigset_t pending;
        sigpending(&pending);
        EXPECT_EQ(sigismember(&pending, SIGPIPE), 0);
    }
}

// An lp that reads 4 KiB every 0.5 s takes a byte often enough never to
// stall, yet would need two minutes for this job: it has spooler_ms from its
// start for the whole of it, and is then ended and waited for.
TEST_F(Spooler, ThatReadsSlowlyIsEndedWithinItsTime)
{
    fake_lp("while [ \"$(dd bs=4096 count=1 2>/dev/null | wc -c)\" -gt 0 ]; do sleep 0.5; done\n");
    // Only a guard against a job that does not end.
    alarm(30);
    printer p = without_port();
    ASSERT_TRUE(p.open());
    const pid_t lp = p.spooler;
    p.print("%s", large_job().c_str());
    EXPECT_FALSE(p.close());
    EXPECT_TRUE(reaped(lp));
    EXPECT_EQ(::kill(lp, 0), -1);
}

TEST_F(Spooler, ThatIsNotOnThePathIsNoPrinter)
{
    printer p = without_port();
    EXPECT_FALSE(p.open());
    EXPECT_EQ(p.spooler, -1);
    EXPECT_FALSE(p.close());
}

}  // namespace

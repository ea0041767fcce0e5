// The printer: a named file standing for it, the exact bytes sent, and opens
// that fail without leaving anything behind.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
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

class Printer : public ::testing::Test {
protected:
    std::string path;

    void SetUp() override
    {
        // One file per test and process, as ctest may run the tests side by side.
        path = ::testing::TempDir() + "teskplan_printer_" + ::testing::UnitTest::GetInstance()->current_test_info()->name() +
               "_" + std::to_string(getpid());
        std::remove(path.c_str());
        setenv("TESKPLAN_PRINTER", path.c_str(), 1);
    }
    void TearDown() override
    {
        unsetenv("TESKPLAN_PRINTER");
        std::remove(path.c_str());
    }
};

TEST_F(Printer, SendsEveryLineEndAsCarriageReturnAndLineFeed)
{
    printer p;
    ASSERT_TRUE(p.open());
    p.print("Dive plan\n");
    p.print("%-10s%4d ft\n\n", "Air", 120);
    p.print("%c|", 0);
    p.close();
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
    p.close();
    EXPECT_EQ(contents(path), "x\r\n");
}

TEST_F(Printer, ThatCannotBeOpenedTakesNothing)
{
    const std::string missing = ::testing::TempDir() + "teskplan_no_such_dir/printer";
    setenv("TESKPLAN_PRINTER", missing.c_str(), 1);
    printer p;
    EXPECT_FALSE(p.open());
    EXPECT_EQ(p.stream, nullptr);
    p.print("Dive plan\n");
    p.close();
    EXPECT_FALSE(exists(missing.c_str()));
}

TEST_F(Printer, PortIsNeverCreated)
{
    if (exists("/dev/lp0"))
        GTEST_SKIP() << "this machine has a parallel port";
    // Unset and empty both mean the port itself.
    for (const bool empty : {false, true}) {
        SCOPED_TRACE(empty ? "TESKPLAN_PRINTER empty" : "TESKPLAN_PRINTER unset");
        if (empty)
            setenv("TESKPLAN_PRINTER", "", 1);
        else
            unsetenv("TESKPLAN_PRINTER");
        printer p;
        EXPECT_FALSE(p.open());
        p.close();
        EXPECT_FALSE(exists("/dev/lp0"));
    }
}

}  // namespace

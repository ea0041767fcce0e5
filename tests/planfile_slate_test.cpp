// The slate of --format slate: the README's worked plan with its
// contingencies byte for byte, as the README shows it; columns that do not
// fit 80 columns go on in a block of their own; --print prints it.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "tests/binary.h"

namespace {

constexpr const char* worked_plan =
    "# Trimix to 200 ft, then 10 minutes at 100 ft on Nitrox 27;\n"
    "# decompression on Nitrox 50 and oxygen.\n"
    "bias -5%\n"
    "gas h 18 45      # TMX 18/45 in slot h\n"
    "level h 200 20\n"
    "level b 100 10\n"
    "deco f i\n";

// The tables of the README's worked plan and of its contingencies side by
// side, as their text tables print them.
constexpr const char* worked_slate =
    "Plan 1       +10ft        +5min        +10ft +5min  lost gas f   lost gas i\n"
    "-----------  -----------  -----------  -----------  -----------  -----------\n"
    "200ft 20' h  210ft 20' h  200ft 25' h  210ft 25' h  200ft 20' h  200ft 20' h\n"
    "100ft 30' b  100ft 30' b  100ft 35' b  100ft 35' b  100ft 30' b  100ft 30' b\n"
    " 40ft 31' f   40ft 32' f   40ft 40' f   50ft 36' f   40ft 31'     40ft 31' f\n"
    " 30ft 37'     30ft 38'     30ft 46'     40ft 41'     30ft 38'     30ft 37'\n"
    " 20ft 44' i   20ft 45' i   20ft 54' i   30ft 48'     20ft 45' i   20ft 46'\n"
    " 10ft 57'     10ft 59'     10ft 72'     20ft 56' i   10ft 59'     10ft 65'\n"
    "                                        10ft 75'\n"
    "-----------  -----------  -----------  -----------  -----------  -----------\n"
    "run 57'      run 59'      run 72'      run 75'      run 59'      run 65'\n"
    "CNS 39%      CNS 41%      CNS 49%      CNS 51%      CNS 38%      CNS 21%\n"
    "b 20cuft     b 20cuft     b 20cuft     b 20cuft     b 28cuft     b 20cuft\n"
    "f 7cuft      f 8cuft      f 11cuft     f 13cuft     h 71cuft     f 26cuft\n"
    "h 71cuft     h 74cuft     h 88cuft     h 92cuft     i 15cuft     h 71cuft\n"
    "i 14cuft     i 15cuft     i 18cuft     i 19cuft\n"
    "gases:  b Nitrox 27  f Nitrox 50  h TMX 18%O2/45%He  i 100% O2\n"
    ;

std::vector<std::string> linesof(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST(Slate, TheWorkedPlanWithItsContingencies)
{
    const outcome o = runplan(worked_plan, {"--contingency", "--format", "slate"});
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.err, "");
    EXPECT_EQ(o.out, worked_slate);
    std::string indented;
    for (const std::string& line : linesof(worked_slate))
        indented += (line.empty() ? "" : "    ") + line + "\n";
    EXPECT_NE(filetext(TESKPLAN_SOURCE_DIR "/README.md").find(indented), std::string::npos)
        << "the README shows the same slate";
    // The manual page's, its escapes undone.
    const std::string page = filetext(TESKPLAN_SOURCE_DIR "/doc/teskplan.1");
    const std::size_t from = page.find(".nf\n", page.find(".B \\-\\-contingency \\-\\-format slate\n"));
    ASSERT_NE(from, std::string::npos);
    const std::string block = page.substr(from + 4, page.find(".fi\n", from) - from - 4);
    std::string shown;
    for (std::size_t i = 0; i < block.size(); ++i) {
        if (block[i] == '\\' && i + 1 < block.size() && (block[i + 1] == '-' || block[i + 1] == '\\'))
            ++i;
        shown += block[i];
    }
    EXPECT_EQ(shown, worked_slate) << "the manual page shows the same slate";
}

// Seven tables of 11 columns each take 89: six go in the first block, the
// seventh in a second; every table's title appears once, in order, over a
// rule as wide as the block's columns; two plans give two groups of blocks,
// each with its key of the gases.
TEST(Slate, ColumnsThatDoNotFitGoOnInTheNextBlock)
{
    const std::string plan = "gas h 18 45\ngas c 32 0\nlevel h 200 20\nlevel b 100 10\ndeco c f i\n"
                             "table\nlevel a 100 20\ndeco f\n";
    const outcome o = runplan(plan, {"--contingency", "--format", "slate"});
    ASSERT_EQ(o.status, 0) << o.err;
    const std::vector<std::string> lines = linesof(o.out);
    std::vector<std::string> titles;
    int keys = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_LE(lines[i].size(), 80u) << lines[i];
        if (lines[i].rfind("gases:", 0) == 0)
            ++keys;
        if (i + 1 < lines.size() && lines[i + 1].rfind("---", 0) == 0 && (i == 0 || lines[i - 1].empty())) {
            std::string title;
            for (const char c : lines[i] + "  ") {
                title += c;
                if (title.size() >= 2 && title.compare(title.size() - 2, 2, "  ") == 0) {
                    while (!title.empty() && title.back() == ' ')
                        title.pop_back();
                    title.erase(0, title.find_first_not_of(' '));
                    if (!title.empty())
                        titles.push_back(title);
                    title.clear();
                }
            }
        }
    }
    const std::vector<std::string> expected = {"Plan 1", "+10ft", "+5min", "+10ft +5min", "lost gas c", "lost gas f",
                                               "lost gas i", "Plan 2", "+10ft", "+5min", "+10ft +5min", "lost gas f"};
    EXPECT_EQ(titles, expected);
    EXPECT_EQ(keys, 2);
    EXPECT_NE(o.out.find("\nlost gas i\n-----------\n"), std::string::npos) << "the seventh column alone\n" << o.out;
}

// The README's plan with travel: its lines as its table prints them, and
// the surface reached at 48 min as its summary says.
TEST(Slate, WithAnAscentRateTheRunTimeIsTheSurfaces)
{
    const outcome o = runplan("descent 60\nascent 30\ngf 30 70\nlevel a 130 25\ndeco f i\n", {"--format", "slate"});
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out.substr(0, o.out.find("CNS")),
              "Plan 1\n"
              "-----------\n"
              "130ft 25' a\n"
              " 70ft 28' f\n"
              " 60ft 30'\n"
              " 50ft 31'\n"
              " 40ft 32'\n"
              " 30ft 35'\n"
              " 20ft 38' i\n"
              " 10ft 47'\n"
              "-----------\n"
              "run 48'\n");
    EXPECT_NE(o.out.find("\ngases:  a Air  f Nitrox 50  i 100% O2\n"), std::string::npos);
}

TEST(Slate, PrintSendsTheSlateAsItsOwnPage)
{
    const std::string file = temppath("printer");
    const outcome o = runplan(worked_plan, {"--contingency", "--format", "slate", "--print"},
                              {"TESKPLAN_PRINTER=" + file});
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out, "");
    std::string expected;
    for (const char c : std::string(worked_slate)) {
        if (c == '\n')
            expected += '\r';
        expected += c;
    }
    EXPECT_EQ(filetext(file), expected + "\f");
    std::remove(file.c_str());
}

}  // namespace

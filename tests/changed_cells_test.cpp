#include <gtest/gtest.h>

#include "tests/session.h"

namespace {

// A session that draws `first`, waits for a key, draws `second` over it and
// waits again; returns the cells counted as changed at the two key reads.
std::size_t changedover(const char* first, const char* second, int colour = 15)
{
    script::countchangedcells(true);
    runsession("xy", [&] {
        console::print("%s", first);
        console::readkey();
        console::gotoxy(1, 1);
        console::textcolor(colour);
        console::print("%s", second);
        console::readkey();
    });
    script::countchangedcells(false);
    return script::changedcells();
}

struct redraw {
    const char* first;
    const char* second;
    int colour;
    std::size_t changed;
};

class ChangedCells : public testing::TestWithParam<redraw> {};

TEST_P(ChangedCells, CountsOnlyCellsThatDifferFromTheLastKeyRead)
{
    const redraw& r = GetParam();
    EXPECT_EQ(changedover(r.first, r.second, r.colour), r.changed);
}

INSTANTIATE_TEST_SUITE_P(Redraws, ChangedCells,
                         testing::Values(redraw{"Depth=", "Depth=", 15, 6},   // the same text again
                                         redraw{"Depth=", "Dapth=", 15, 7},   // one letter
                                         redraw{"Depth=", "Depth=", 7, 12},   // the same text, new colour
                                         redraw{"Depth=", "      ", 15, 12},  // blanked again
                                         redraw{"", "", 15, 0}));             // nothing drawn

TEST(ChangedCellsOff, CountsNothingUnlessAskedFor)
{
    runsession("x", [] {
        console::print("Main Menu");
        console::readkey();
    });
    EXPECT_EQ(script::changedcells(), 0u);
}

}  // namespace

// The text screen as the planner's windows use it: line ends, wrapping,
// scrolling of one window, clearing, cursor and colours, and plain print
// across the whole screen.
#include <gtest/gtest.h>

#include <string>

#include "tests/session.h"

namespace {

// The planner's own window columns. Column 48 belongs to no window, so a check up to plan_left - 1
// covers it along with the two neighbours.
constexpr int menu_left = 1, menu_right = 21;
constexpr int graph_left = 22, graph_right = 47;
constexpr int plan_left = 49, plan_right = 80;
constexpr int plan_width = plan_right - plan_left + 1;

class Screen : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tests count on what start() leaves: the cursor at column 1, row 1, and white on
        // black.
        script::setkeys("");
        console::start();
    }

    // Every cell gets a letter of its row, so that a cell that moved or was
    // overwritten shows.
    static void fillrows()
    {
        // Rows 1 to 25 get A to Y. The cells are set directly because printing a character into
        // the last cell would scroll the screen.
        for (int row = 1; row <= cellscreen::height; ++row)
            for (int col = 1; col <= cellscreen::width; ++col)
                console::screen().cells[row - 1][col - 1] = screencell{static_cast<char>('A' + row - 1), 15, 0};
    }

    // The expected text of a row as fillrows() left it, with both end columns included: row 4,
    // columns 1 to 3 give "DDD".
    static std::string rowletters(int row, int from, int to)
    {
        return std::string(static_cast<std::size_t>(to - from + 1), static_cast<char>('A' + row - 1));
    }
};

// `rows` holds the first three rows of the plan window without trailing blanks, which the test
// pads on; x and y are the cursor afterwards, relative to the window.
struct windowcase {
    const char* what;
    const char* text;
    const char* rows[3];
    int x, y;
};

// Tab stops count from 0 at the window's left edge: after "ab" the c lands on 8, two more tabs
// lead past 16 to 24, and the cursor after d is at 26 counted from 1. With 31 characters written
// the next stop would be 32, past the edge, so the text goes on in the next row. Filling the last
// column wraps at once, so a CR LF after it skips to row 3. Backspace stops at the left column.
const windowcase plancases[] = {
    {"CR LF ends a line at the window's left column", "Dive plan\r\n---------", {"Dive plan", "---------", ""}, 10, 2},
    {"LF alone keeps the column", "abc\ndef", {"abc", "   def", ""}, 7, 2},
    {"CR alone returns to the left column", "abcdef\rXY", {"XYcdef", "", ""}, 3, 1},
    {"a long line continues on the next row",
     "0123456789012345678901234567890123456",
     {"01234567890123456789012345678901", "23456", ""}, 6, 2},
    {"writing the last column wraps at once", "01234567890123456789012345678901", {"01234567890123456789012345678901", "", ""}, 1, 2},
    {"a full-width line ended by CR LF leaves an empty row", "01234567890123456789012345678901\r\nx",
     {"01234567890123456789012345678901", "", "x"}, 2, 3},
    {"tab goes to the next multiple of eight", "ab\tc\t\td", {"ab      c               d", "", ""}, 26, 1},
    {"tab in the last columns stops at the edge", "0123456789012345678901234567890\tz",
     {"0123456789012345678901234567890 ", "z", ""}, 2, 2},
    {"backspace steps back one column", "abc\bX\r\b\bY", {"YbX", "", ""}, 2, 1},
    {"bell draws nothing", "a\ab", {"ab", "", ""}, 3, 1},
};

TEST_F(Screen, WindowedPrintStaysInsideThePlanWindow)
{
    for (const windowcase& c : plancases) {
        SCOPED_TRACE(c.what);
        console::start();
        fillrows();
        console::setwindow(plan_left, 1, plan_right, 25);
        console::clearwindow();
        console::print("%s", c.text);
        for (int row = 1; row <= 3; ++row) {
            EXPECT_EQ(script::rowtext(row, plan_left, plan_right), padded(c.rows[row - 1], plan_width)) << "row " << row;
            EXPECT_EQ(script::rowtext(row, 1, plan_left - 1), rowletters(row, 1, plan_left - 1)) << "row " << row;
        }
        EXPECT_EQ(console::wherex(), c.x);
        EXPECT_EQ(console::wherey(), c.y);
    }
}

TEST_F(Screen, PrintingPastTheLastRowScrollsOnlyThatWindow)
{
    fillrows();
    console::setwindow(plan_left, 1, plan_right, 25);
    console::clearwindow();
    for (int line = 1; line <= 24; ++line)
        console::print("line %d\r\n", line);
    // The row that comes in at the bottom is blank in the colours of the moment.
    console::textcolor(0);
    console::textbackground(7);
    console::print("line 25\r\n");

    for (int row = 1; row <= 24; ++row)
        EXPECT_EQ(script::rowtext(row, plan_left, plan_right), padded("line " + std::to_string(row + 1), plan_width));
    EXPECT_EQ(script::rowtext(25, plan_left, plan_right), std::string(plan_width, ' '));
    for (int col = plan_left; col <= plan_right; ++col)
        EXPECT_EQ(console::screen().at(col, 25), (screencell{' ', 0, 7})) << "column " << col;
    EXPECT_EQ(console::screen().at(plan_left, 24), (screencell{'l', 0, 7}));
    EXPECT_EQ(console::screen().at(plan_left, 23), (screencell{'l', 15, 0}));
    for (int row = 1; row <= 25; ++row)
        EXPECT_EQ(script::rowtext(row, menu_left, plan_left - 1), rowletters(row, menu_left, plan_left - 1)) << "row " << row;
    EXPECT_EQ(console::wherex(), 1);
    EXPECT_EQ(console::wherey(), 25);
}

TEST_F(Screen, WritingTheLastCellOfAWindowScrollsItAtOnce)
{
    fillrows();
    console::setwindow(menu_left, 3, menu_right, 6);
    // Row 4 of a window that starts at screen row 3 is screen row 6, so X fills the bottom right
    // cell.
    console::gotoxy(menu_right, 4);
    console::print("X");

    // Screen rows 1 to 7 in order: the C row is gone, D, E and F with its X have moved up one, row
    // 6 is blank, and rows 1, 2 and 7 outside the window are untouched.
    const std::string menurows[] = {rowletters(1, menu_left, menu_right), rowletters(2, menu_left, menu_right),
                                    rowletters(4, menu_left, menu_right), rowletters(5, menu_left, menu_right),
                                    rowletters(6, menu_left, menu_right - 1) + "X", std::string(menu_right, ' '),
                                    rowletters(7, menu_left, menu_right)};
    for (int row = 1; row <= 7; ++row) {
        EXPECT_EQ(script::rowtext(row, menu_left, menu_right), menurows[row - 1]) << "row " << row;
        EXPECT_EQ(script::rowtext(row, graph_left, cellscreen::width), rowletters(row, graph_left, cellscreen::width)) << "row " << row;
    }
    EXPECT_EQ(console::wherex(), 1);
    EXPECT_EQ(console::wherey(), 4);
}

TEST_F(Screen, ClearingBlanksTheWindowInTheCurrentColours)
{
    fillrows();
    console::setwindow(graph_left, 3, graph_right, 5);
    // Moves the cursor off the corner first, so that finding it at 1, 1 later shows that clearing
    // put it there.
    console::gotoxy(4, 2);
    console::textcolor(0);
    console::textbackground(7);
    console::clearwindow();

    for (int row = 1; row <= cellscreen::height; ++row)
        for (int col = 1; col <= cellscreen::width; ++col) {
            const bool inside = row >= 3 && row <= 5 && col >= graph_left && col <= graph_right;
            const screencell expected = inside ? screencell{' ', 0, 7} : screencell{static_cast<char>('A' + row - 1), 15, 0};
            ASSERT_EQ(console::screen().at(col, row), expected) << "column " << col << " row " << row;
        }
    EXPECT_EQ(console::wherex(), 1);
    EXPECT_EQ(console::wherey(), 1);
}

TEST_F(Screen, TextTakesTheColoursSetBeforeIt)
{
    console::print("a");
    console::textcolor(0);
    console::textbackground(7);
    console::print("b");
    console::textcolor(15);
    console::textbackground(0);
    console::print("c");

    EXPECT_EQ(console::screen().at(1, 1), (screencell{'a', 15, 0}));
    EXPECT_EQ(console::screen().at(2, 1), (screencell{'b', 0, 7}));
    EXPECT_EQ(console::screen().at(3, 1), (screencell{'c', 15, 0}));
}

TEST_F(Screen, CursorPositionsAreRelativeToTheWindowAndStayInsideIt)
{
    struct move {
        int x, y;
        bool taken;
    };
    // The window is 32 by 25, so 32, 25 is its last cell, and 33 or 26 is refused. A refused move
    // leaves the cursor at the last one taken, 5, 3, and the star lands on screen column 49 + 5 -
    // 1 = 53.
    const move moves[] = {{1, 1, true}, {32, 25, true}, {5, 3, true}, {33, 1, false}, {0, 1, false},
                          {1, 0, false}, {1, 26, false}, {-1, -1, false}};
    console::setwindow(plan_left, 1, plan_right, 25);
    int x = 1, y = 1;
    for (const move& m : moves) {
        SCOPED_TRACE(testing::Message() << "gotoxy(" << m.x << ", " << m.y << ")");
        console::gotoxy(m.x, m.y);
        if (m.taken) {
            x = m.x;
            y = m.y;
        }
        EXPECT_EQ(console::wherex(), x);
        EXPECT_EQ(console::wherey(), y);
    }
    console::print("*");
    EXPECT_EQ(console::screen().at(plan_left + x - 1, y).ch, '*');
}

TEST_F(Screen, AWindowOffTheScreenIsRefused)
{
    struct window {
        int left, top, right, bottom;
    };
    // Each breaks one rule: left or top below 1, right past 80, bottom past 25, right before left,
    // bottom above top.
    const window refused[] = {{0, 1, 21, 25}, {1, 0, 21, 25}, {49, 1, 81, 25}, {49, 1, 80, 26},
                              {22, 1, 21, 25}, {1, 6, 21, 5}};
    for (const window& w : refused) {
        SCOPED_TRACE(testing::Message() << w.left << "," << w.top << "," << w.right << "," << w.bottom);
        console::start();
        console::setwindow(graph_left, 2, graph_right, 4);
        // This is screen column 24, row 3. An x found there, after 23 blanks, shows that both the
        // window and its cursor outlived the refusal.
        console::gotoxy(3, 2);
        console::setwindow(w.left, w.top, w.right, w.bottom);
        EXPECT_EQ(console::wherex(), 3);
        EXPECT_EQ(console::wherey(), 2);
        console::print("x");
        EXPECT_EQ(script::rowtext(3, 1, cellscreen::width), padded(std::string(graph_left + 1, ' ') + "x", cellscreen::width));
    }
}

TEST_F(Screen, PlainPrintIgnoresTheWindowAndStartsLinesAtColumnOne)
{
    console::setwindow(plan_left, 1, plan_right, 25);
    console::gotoxy(3, 2);
    // Starts at the window's cursor, screen column 51, but each LF leads to column 1 of the
    // screen, not to column 49.
    console::plainprint("ab\ncd\n");

    EXPECT_EQ(script::rowtext(2), padded(std::string(plan_left + 1, ' ') + "ab", cellscreen::width));
    EXPECT_EQ(script::rowtext(3), padded("cd", cellscreen::width));
    EXPECT_EQ(script::rowtext(4), std::string(cellscreen::width, ' '));

    // The window is still the plan window.
    console::clearwindow();
    // Clearing wipes the ab inside the window and leaves the cd in columns 1 and 2.
    EXPECT_EQ(script::rowtext(2), std::string(cellscreen::width, ' '));
    EXPECT_EQ(script::rowtext(3), padded("cd", cellscreen::width));
}

TEST_F(Screen, PlainPrintGivesTheWindowItsCursorBack)
{
    console::setwindow(plan_left, 1, plan_right, 25);
    console::gotoxy(3, 2);
    console::plainprint("ab");
    EXPECT_EQ(console::wherex(), 5);
    EXPECT_EQ(console::wherey(), 2);
    console::print("c");
    EXPECT_EQ(script::rowtext(2, plan_left, plan_left + 5), "  abc ");
}

TEST_F(Screen, PlainPrintPastTheLastRowScrollsTheWholeScreen)
{
    fillrows();
    console::setwindow(plan_left, 1, plan_right, 25);
    console::gotoxy(1, 25);
    // The LF on the bottom row must move all 80 columns up although the plan window is set; print
    // would scroll only columns 49 to 80.
    console::plainprint("\nend");

    for (int row = 1; row <= 24; ++row)
        EXPECT_EQ(script::rowtext(row), rowletters(row + 1, 1, cellscreen::width)) << "row " << row;
    EXPECT_EQ(script::rowtext(25), padded("end", cellscreen::width));
}

}  // namespace

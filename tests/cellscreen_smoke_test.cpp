/*
 * Prints two lines through the plan window and checks that CR LF returns to column 49, leaving
 * columns 1 to 48 blank.
 */
#include <gtest/gtest.h>

#include "tests/session.h"

TEST(Console, WindowedLineEndsReturnToTheWindowsLeftColumn)
{
    runsession("", [] {
        console::setwindow(49, 1, 80, 25);
        console::print("Dive plan\r\n--------------------");
    });
    EXPECT_EQ(script::rowtext(1, 49, 58), "Dive plan ");
    EXPECT_EQ(script::rowtext(2, 49, 68), "--------------------");
    EXPECT_EQ(script::rowtext(1, 1, 48), std::string(48, ' '));
}

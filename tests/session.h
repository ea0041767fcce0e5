// Runs code as one program session on the scripted console: keys from a
// string, the screen in memory, the end of the program caught as an event.
// Also what every screen test compares with: rows padded to their width and
// whole-screen snapshots.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <ostream>
#include <string>
#include <string_view>

#include "app/startup.h"
#include "console/console.h"
#include "console/scripted_backend.h"

// Feeds `keys` to `body`; returns the exit status with which the program
// ended, or -1 when `body` returned without ending it.
template <class Body>
int runsession(std::string_view keys, Body body)
{
    script::setkeys(keys);
    console::start();
    try {
        body();
    } catch (const script::programend& end) {
        return end.status;
    }
    return -1;
}

// The whole program, from the start-up dialogue on, as main runs it; its exit
// status (2 when the keys ran out while it waited for one).
inline int runprogram(std::string_view keys)
{
    return runsession(keys, [] { console::end(teskplan_main()); });
}

// A test name made of the letters and digits of a case's description.
inline std::string testname(const char* what)
{
    std::string name;
    for (const char* c = what; *c != '\0'; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c)))
            name += *c;
    return name;
}

// `text` as a row of `width` cells shows it, blanks after it.
inline std::string padded(std::string_view text, std::size_t width = cellscreen::width)
{
    EXPECT_LE(text.size(), width) << "expected text wider than its row: " << text;
    std::string cell(text.substr(0, width));
    cell.resize(width, ' ');
    return cell;
}

// Every cell of the screen with its colours, and the cursor.
struct screenshot {
    screencell cells[cellscreen::height][cellscreen::width];
    int x, y;
    bool operator==(const screenshot& other) const
    {
        return x == other.x && y == other.y && std::memcmp(cells, other.cells, sizeof cells) == 0;
    }
};

inline screenshot takescreen()
{
    screenshot shot;
    std::memcpy(shot.cells, console::screen().cells, sizeof shot.cells);
    shot.x = console::wherex();
    shot.y = console::wherey();
    return shot;
}

inline void PrintTo(const screenshot& shot, std::ostream* out)
{
    *out << "cursor " << shot.x << "," << shot.y;
    for (const auto& row : shot.cells) {
        *out << "\n|";
        for (const screencell& cell : row)
            *out << cell.ch;
        *out << "|";
    }
}

// The screen is cell for cell `want`; the first cell that differs is named.
inline void expectsamescreen(const screenshot& want)
{
    for (int row = 0; row < cellscreen::height; ++row)
        for (int col = 0; col < cellscreen::width; ++col)
            ASSERT_EQ(console::screen().cells[row][col], want.cells[row][col])
                << "column " << col + 1 << " row " << row + 1;
}

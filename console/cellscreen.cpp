/*
 * Turns a stream of characters into changes to a grid of coloured cells. Text goes through put,
 * which stores a cell at the cursor and lets linefeed move down or scroll. Window edges are
 * 1-based screen positions, while the cursor is 1-based inside the window.
 */
#include "cellscreen.h"

void cellscreen::init()
{
    fg = 15;
    bg = 0;
    for (auto& row : cells)
        for (auto& cell : row)
            cell = screencell{' ', fg, bg};
    // Also homes the cursor.
    setwindow(1, 1, width, height);
}

void cellscreen::setwindow(int l, int t, int r, int b)
{
    // A window that does not fit the screen is refused, as the DOS console did.
    if (l < 1 || t < 1 || r > width || b > height || l > r || t > b)
        return;
    // A refused window leaves the old one and its cursor untouched.
    left = l;
    top = t;
    right = r;
    bottom = b;
    curx = 1;
    cury = 1;
}

void cellscreen::clearwindow()
{
    for (int row = top; row <= bottom; ++row)
        for (int col = left; col <= right; ++col)
            cells[row - 1][col - 1] = screencell{' ', fg, bg};
    curx = 1;
    cury = 1;
}

void cellscreen::gotoxy(int x, int y)
{
    if (x < 1 || y < 1 || x > windowwidth() || y > windowheight())
        return;
    curx = x;
    cury = y;
}

void cellscreen::scrollup()
{
    // Top to bottom, so each row is copied before it is overwritten.
    for (int row = top; row < bottom; ++row)
        for (int col = left; col <= right; ++col)
            cells[row - 1][col - 1] = cells[row][col - 1];
    for (int col = left; col <= right; ++col)
        cells[bottom - 1][col - 1] = screencell{' ', fg, bg};
}

void cellscreen::linefeed()
{
    // The column stays; only '\r' or a wrap resets it.
    if (cury < windowheight())
        ++cury;
    else
        scrollup();
}

void cellscreen::put(char c)
{
    switch (c) {
    case '\r':
        curx = 1;
        return;
    case '\n':
        linefeed();
        return;
    case '\b':
        if (curx > 1)
            --curx;
        return;
    case '\a':
        return;
    case '\t': {
        // Tab stops every 8 screen columns, counted from the window's left edge.
        const int stop = ((curx - 1) / 8 + 1) * 8 + 1;
        // From column 3 the stop is 9, so six blanks; near the right edge the count is cut to what
        // fills the row.
        int blanks = stop - curx;
        if (blanks > windowwidth() - curx + 1)
            blanks = windowwidth() - curx + 1;
        while (blanks-- > 0)
            put(' ');
        return;
    }
    default:
        break;
    }
    // Both origins are 1-based, hence the 2.
    cells[top + cury - 2][left + curx - 2] = screencell{c, fg, bg};
    if (curx < windowwidth()) {
        ++curx;
    } else {
        // Wraps at once, so filling the bottom right cell scrolls the window.
        curx = 1;
        linefeed();
    }
}

void cellscreen::write(const char* text)
{
    for (; *text != '\0'; ++text)
        put(*text);
}

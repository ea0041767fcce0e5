// The in-memory 80x25 text screen: every cell's character and colours, the
// current window, the cursor and the current colours. All output of the
// system lands here first; a backend only copies it to a real terminal.
#pragma once

#include <cstdint>

struct screencell {
    char ch;
    std::uint8_t fg;  // text palette: 0 black, 7 light grey, 15 white
    std::uint8_t bg;
    bool operator==(const screencell&) const = default;
};

class cellscreen {
public:
    static constexpr int width = 80;
    static constexpr int height = 25;

    screencell cells[height][width];
    // Current window, 1-based screen cells, inclusive.
    int left, top, right, bottom;
    // Cursor, 1-based and relative to the current window.
    int curx, cury;
    std::uint8_t fg, bg;

    void init();
    void setwindow(int l, int t, int r, int b);
    void clearwindow();
    void gotoxy(int x, int y);
    // Writes one byte: "\r" to the left column, "\n" one row down keeping the
    // column, "\t" to the next tab stop, "\b" one column back; other bytes are
    // drawn. Past the right edge output continues on the next row, past the
    // bottom row the window's contents scroll up by one row.
    void put(char c);
    void write(const char* text);

    const screencell& at(int col, int row) const { return cells[row - 1][col - 1]; }

private:
    int windowwidth() const { return right - left + 1; }
    int windowheight() const { return bottom - top + 1; }
    void linefeed();
    void scrollup();
};

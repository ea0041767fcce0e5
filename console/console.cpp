/*
 * Forwards screen operations to one shared cellscreen and gives that screen to the backend only in
 * readkey() and end(). start() sets up the screen before the backend and then drops pending input.
 * Plain output is drawn and also gathered in lastplain, which a key read empties and end() passes
 * on.
 */
#include "console.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "backend.h"

namespace console {

namespace {

cellscreen thescreen;
// Text plainly printed since the last key was read: the words the program
// leaves behind when it ends right after printing them.
char lastplain[256];

// Text is cut to capacity - 1 characters, 511 for both callers; a failed conversion gives an empty
// string instead of unreliable contents.
void formatinto(char* buffer, std::size_t capacity, const char* format, std::va_list args)
{
    const int written = std::vsnprintf(buffer, capacity, format, args);
    if (written < 0)
        buffer[0] = '\0';
}

void forgetplain() { lastplain[0] = '\0'; }

}  // namespace

void start()
{
    thescreen.init();
    forgetplain();
    backend::start();
    discardinput();
}

cellscreen& screen() { return thescreen; }

void setwindow(int left, int top, int right, int bottom) { thescreen.setwindow(left, top, right, bottom); }

void clearwindow() { thescreen.clearwindow(); }

void print(const char* format, ...)
{
    char buffer[512];
    std::va_list args;
    va_start(args, format);
    formatinto(buffer, sizeof buffer, format, args);
    va_end(args);
    thescreen.write(buffer);
}

void gotoxy(int x, int y) { thescreen.gotoxy(x, y); }
int wherex() { return thescreen.curx; }
int wherey() { return thescreen.cury; }
void textcolor(int colour) { thescreen.fg = static_cast<std::uint8_t>(colour & 15); }
void textbackground(int colour) { thescreen.bg = static_cast<std::uint8_t>(colour & 7); }

void userole(role r)
{
    const bool marked = r == role::marked;
    textcolor(marked ? 0 : 15);
    textbackground(marked ? 7 : 0);
}

int readkey()
{
    forgetplain();
    return backend::readkey(thescreen);
}

int readkeyecho()
{
    const int key = readkey();
    // Enter (13) and backspace (8) fall outside this range: they are returned but do not move the
    // cursor.
    if (key >= ' ' && key <= '~')
        thescreen.put(static_cast<char>(key));
    return key;
}

void plainprint(const char* format, ...)
{
    char buffer[512];
    std::va_list args;
    va_start(args, format);
    formatinto(buffer, sizeof buffer, format, args);
    va_end(args);

    // Standard output knows no windows: write at the cursor's screen cell on
    // the whole screen, then give the window back its cursor.
    cellscreen& s = thescreen;
    const int l = s.left, t = s.top, r = s.right, b = s.bottom;
    const int col = l + s.curx - 1, row = t + s.cury - 1;
    s.setwindow(1, 1, cellscreen::width, cellscreen::height);
    s.gotoxy(col, row);
    for (const char* c = buffer; *c != '\0'; ++c) {
        if (*c == '\n')
            s.put('\r');
        s.put(*c);
    }
    // Taken before the window is restored, while curx and cury still count from the screen's
    // corner. With l = 11, an endcol of 20 becomes window column 10; an end outside the window is
    // not carried back.
    const int endcol = s.curx, endrow = s.cury;
    s.setwindow(l, t, r, b);
    if (endcol >= l && endcol <= r && endrow >= t && endrow <= b)
        s.gotoxy(endcol - l + 1, endrow - t + 1);

    // used is at most 255, so the size passed is at least 1, and text past the buffer's end is
    // dropped.
    const std::size_t used = std::strlen(lastplain);
    std::snprintf(lastplain + used, sizeof lastplain - used, "%s", buffer);
}

void end(int status) { backend::end(status, thescreen, lastplain); }

}  // namespace console

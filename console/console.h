// Console operations used by every screen: windows, windowed and plain
// output, cursor, colours, single keys, typed tokens and ending the program.
// The state (window, cursor, colours) is global, as on the PC console the
// system was designed for; it lives in one cellscreen that a backend shows.
#pragma once

#include <cstddef>

#include "cellscreen.h"

namespace console {

constexpr int key_enter = 13;
constexpr int key_backspace = 8;

// Prepares the screen and the backend; called once before any other operation.
void start();
cellscreen& screen();

void setwindow(int left, int top, int right, int bottom);
void clearwindow();
// Windowed print: confined to and relative to the current window.
void print(const char* format, ...) __attribute__((format(printf, 1, 2)));
void gotoxy(int x, int y);
int wherex();
int wherey();
void textcolor(int colour);
void textbackground(int colour);
// What a text is to the diver; the console gives each role its colours:
// normal text white on black, a marked list entry black on light grey (which
// a terminal without colours shows in reverse, standout or with a marker).
enum class role { normal, marked };
void userole(role r);

// One keystroke, 0..255 (ENTER is key_enter); waits for it. Keys that are not
// characters (arrows, function keys) never arrive here.
int readkey();
// The same, echoing a printable key at the cursor.
int readkeyecho();

// Plain print: at the cursor on the whole screen, "\n" starts a new line and
// output past the last row scrolls the whole screen.
void plainprint(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A typed line holds at most token_capacity - 1 characters, so a field of
// this capacity always receives a whole token.
constexpr std::size_t token_capacity = 256;

enum class token { ok, too_long };
// Reads the next whitespace-delimited field of the typed input, asking for a
// new echoed, editable line when none is pending; the rest of the line stays
// pending for the next token read. A field that does not fit `capacity - 1`
// characters is cut to fit and reported as too_long.
token readtoken(char* field, std::size_t capacity);
// Reads a field and converts its leading number (C locale). False when the
// field does not begin with a number or the number is not a finite float.
bool readfloat(float* value);
// Drops the pending rest of the typed line and any keys typed ahead.
void discardinput();

// Restores the terminal and ends the process with this status. Text plainly
// printed since the last key stays readable after the program has gone.
[[noreturn]] void end(int status);

}  // namespace console

/*
 * Plays preset keys to the program in place of a keyboard and throws script::programend where the
 * process would end, keeping the final message for lastmessage(). start() clears the message and
 * the change count but leaves the keys and the counting switch, so both may be set before it.
 */
#include "scripted_backend.h"

#include <cstring>
#include <type_traits>

#include "backend.h"
#include "console.h"

namespace script {

namespace {
std::string keys;
std::size_t position = 0;
std::string message;
bool counting = false;
screencell shown[cellscreen::height][cellscreen::width];
std::size_t changed = 0;

// Rows are compared whole first: most key reads change a few rows only.
static_assert(std::has_unique_object_representations_v<screencell>);
// shown holds the screen as of the last counted read, so a cell changed and changed back between
// two reads adds nothing.
void countchanges(const cellscreen& screen)
{
    for (int row = 0; row < cellscreen::height; ++row) {
        if (std::memcmp(shown[row], screen.cells[row], sizeof shown[row]) == 0)
            continue;
        for (int col = 0; col < cellscreen::width; ++col)
            if (!(shown[row][col] == screen.cells[row][col]))
                ++changed;
        std::memcpy(shown[row], screen.cells[row], sizeof shown[row]);
    }
}
}  // namespace

void setkeys(std::string_view k)
{
    keys.assign(k);
    position = 0;
}

std::size_t keysleft() { return keys.size() - position; }

const std::string& lastmessage() { return message; }

void countchangedcells(bool on) { counting = on; }

std::size_t changedcells() { return changed; }

std::string rowtext(int row, int from, int to)
{
    std::string text;
    const cellscreen& s = console::screen();
    for (int col = from; col <= to; ++col)
        text += s.at(col, row).ch;
    return text;
}

}  // namespace script

namespace backend {

void start()
{
    script::message.clear();
    for (auto& row : script::shown)
        for (auto& cell : row)
            cell = screencell{' ', 15, 0};
    script::changed = 0;
}

int readkey(const cellscreen& screen)
{
    if (script::counting)
        script::countchanges(screen);
    // The screen is counted before this check, so output after the last key counts too. end()
    // throws, which keeps the index below in range.
    if (script::position >= script::keys.size())
        end(2, screen, "");
    // Without the cast a byte such as 0xE9 could come out negative instead of as 233.
    return static_cast<unsigned char>(script::keys[script::position++]);
}

// Scripted keys arrive one at a time when asked for; none is ever typed ahead.
void discardtypeahead() {}

void end(int status, const cellscreen&, const char* message)
{
    script::message = message;
    throw script::programend{status};
}

}  // namespace backend

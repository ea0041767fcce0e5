// Typed input: an echoed, editable line, handed out one whitespace-delimited
// field at a time. The unread rest of a line serves the next token read only;
// single-key reads never see it.
#include <cstring>

#include "backend.h"
#include "console.h"
#include "numbers.h"

namespace console {

namespace {

constexpr std::size_t line_capacity = token_capacity;
// The typed line's characters not yet handed out, from `next` on.
char pending[line_capacity];
std::size_t next = 0;

bool isblank(char c) { return c == ' ' || c == '\t'; }

// Echoes and edits one line at the cursor until ENTER; only printable ASCII
// is taken, and typing stops at the line's capacity.
void typeline()
{
    std::size_t length = 0;
    cellscreen& s = screen();
    for (;;) {
        const int key = readkey();
        if (key == key_enter) {
            s.write("\r\n");
            break;
        }
        if (key == key_backspace || key == 127) {
            if (length == 0)
                continue;
            --length;
            // Step back over the last echoed character, across a wrap if need be.
            if (s.curx > 1) {
                --s.curx;
            } else if (s.cury > 1) {
                --s.cury;
                s.curx = s.right - s.left + 1;
            }
            const int x = s.curx, y = s.cury;
            s.put(' ');
            s.gotoxy(x, y);
            continue;
        }
        if (key < ' ' || key > '~' || length + 1 >= line_capacity)
            continue;
        pending[length++] = static_cast<char>(key);
        s.put(static_cast<char>(key));
    }
    pending[length] = '\0';
    next = 0;
}

}  // namespace

token readtoken(char* field, std::size_t capacity)
{
    for (;;) {
        while (isblank(pending[next]))
            ++next;
        if (pending[next] != '\0')
            break;
        typeline();
    }
    std::size_t length = 0;
    if (capacity == 0)
        return token::too_long;
    while (pending[next + length] != '\0' && !isblank(pending[next + length]))
        ++length;
    const bool fits = length < capacity;
    const std::size_t kept = fits ? length : capacity - 1;
    std::memcpy(field, pending + next, kept);
    field[kept] = '\0';
    next += length;
    return fits ? token::ok : token::too_long;
}

bool readfloat(float* value)
{
    char field[line_capacity];
    readtoken(field, sizeof field);
    return parsefloat(field, value);
}

void discardinput()
{
    pending[0] = '\0';
    next = 0;
    backend::discardtypeahead();
}

}  // namespace console

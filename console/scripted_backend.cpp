#include "scripted_backend.h"

#include "backend.h"
#include "console.h"

namespace script {

namespace {
std::string keys;
std::size_t position = 0;
std::string message;
}  // namespace

void setkeys(std::string_view k)
{
    keys.assign(k);
    position = 0;
}

std::size_t keysleft() { return keys.size() - position; }

const std::string& lastmessage() { return message; }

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

void start() { script::message.clear(); }

int readkey(const cellscreen& screen)
{
    if (script::position >= script::keys.size())
        end(2, screen, "");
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

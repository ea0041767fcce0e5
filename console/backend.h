// What a console backend provides. Exactly one backend is linked into a
// program: the terminal (ncurses) for the real program, the scripted one for
// tests and fuzzing.
#pragma once

#include "cellscreen.h"

namespace backend {

void start();
// Shows `screen` and waits for the next key, 0..255; keys that are not
// characters are consumed here and never returned.
int readkey(const cellscreen& screen);
void discardtypeahead();
// `message` is shown after the terminal is restored when it is not empty.
[[noreturn]] void end(int status, const cellscreen& screen, const char* message);

}  // namespace backend

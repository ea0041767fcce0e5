// The scripted backend: keys come from a string given by the test, the screen
// stays in memory for the test to read, and ending the program throws
// `programend` so that a test (or the fuzzer) sees the exit status.
#pragma once

#include <string>
#include <string_view>

#include "cellscreen.h"

namespace script {

struct programend {
    int status;
};

// Keys for the next session; console::start() must follow. When the keys run
// out while the program waits for one, the program ends with status 2, as the
// real program does when its input ends.
void setkeys(std::string_view keys);
std::size_t keysleft();
// Text left behind by the last end of program.
const std::string& lastmessage();
// Screen cells that differed from the screen at the previous key read (the
// first read compares with the blank screen), summed over the key reads since
// console::start(): what a terminal updated only where needed must be sent.
// Counted only once asked for, as it costs a screen comparison per key.
void countchangedcells(bool on);
std::size_t changedcells();

// Text of screen row `row` (1-based), columns `from` to `to` inclusive.
std::string rowtext(int row, int from = 1, int to = cellscreen::width);

}  // namespace script

// The limit on the minutes of one stop. A stop that can never clear (the
// 12-compartment model's slowest compartments breathing air at 10 ft) would
// otherwise hold the ascent for ever; the limit ends the program instead.
#pragma once

#include <cstdint>

#include "console/console.h"

// Tested before each minute, so a stop may last one minute more than this.
constexpr std::int16_t stoplimit_minutes = 1000;

[[noreturn]] inline void stoplimit_exceeded()
{
    console::plainprint("16HR Decompression stop time limit exceeded");
    console::end(1);
}

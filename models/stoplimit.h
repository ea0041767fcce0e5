// The limit on the minutes of one stop. A stop that can never clear (the
// 12-compartment model's slowest compartments breathing air at 10 ft) would
// otherwise hold the ascent for ever; the model gives the stop up instead and
// says so, and the caller decides what that ends.
#pragma once

#include <cstdint>

// Tested before each minute, so a stop may last one minute more than this.
constexpr std::int16_t stoplimit_minutes = 1000;

// What the program says when a stop outlasts the limit.
constexpr const char* stoplimit_message = "16HR Decompression stop time limit exceeded";

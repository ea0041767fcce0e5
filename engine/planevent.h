// One plan line as the engine hands it out when it is added: its data and
// the gas as it was then (gas setup may redefine the slot later).
#pragma once

#include <cstdint>

#include "engine/callback.h"

enum class linekind : std::uint8_t { segment, stop };

struct planevent {
    linekind kind;
    int depth;             // in the plan's unit, ft or m
    int minutes;           // at this depth
    std::int32_t runtime;  // minutes from the start of the plan to the end of this line
    int slot;              // the gas, 0..8 for a to i
    float o2, he, n2;      // the gas's fractions, 0..1
    char gas[17];          // the gas's name
    double travel;         // minutes of travel before the line, within its run time
    double po2;            // of the gas at the line's depth, atm, as the stop's gas choice reckons it
};

using linesink = callback<const planevent&>;

// The typed fields of the planner's dialogues: whole feet and minutes, gas
// percentages and the optimisation's targets, each asked for until a value is
// accepted.
#pragma once

#include <cstdint>

#include "engine/mixsetup.h"

// Reads whole feet or minutes the way atoi does: an optional sign, then the
// digits up to the first other character; no digits give 0. Refuses a value
// whose sign and digits take more than the field's 4 characters, or that is
// negative, rather than cutting it into a silently wrong number.
bool typedwhole(const char* in, std::int16_t* value);

// Prints `prompt` and reads a value until one is accepted. The rest of a
// line holding a refused value is no answer to the repeated prompt, which
// starts a row of its own when the refused value was already pending.
std::int16_t askwhole(const char* prompt);

// Asks for the target depth, the narcotic depth and the highest PO2 until
// they give a mix that is not refused.
void optimise(gaspercent* result);

// Asks for the oxygen and helium percentages until both are accepted.
void enterpercentages(gaspercent* result);

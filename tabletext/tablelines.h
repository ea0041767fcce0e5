// The table's text from the engine's data: its heading, the plan lines
// ("%3dft / %2dmin %s"), the cut line, the summary and, for the printer,
// the warning before it all. Every line holds at most 31 characters.
#pragma once

#include <cstdint>

#include "engine/callback.h"
#include "engine/planstore.h"

constexpr char plan_title[] = "Dive plan";
constexpr char plan_rule[] = "--------------------";

using textsink = callback<const char*>;

// Writes the text of a plan line, "<depth>ft / <run time>min <gas>" with the
// depth right-aligned in at least 3 places and the run time in at least 2,
// cut to the 31 characters a line holds. Returns its length.
int planlinetext(char line[plan_width], int depth, std::int32_t runtime, const char* gas);

// Writes line `i` (0..tablelines() - 1) of the table `store` stands for.
void tableline(const planstore& store, int i, char line[plan_width]);

// The same as a value, for a caller that keeps no buffer of its own.
struct linebuffer {
    char text[plan_width];
};
linebuffer tableline(const planstore& store, int i);

// The table as the printer gets it, line by line without line ends: the
// warning, an empty line, then the table.
void printedtable(const planstore& store, textsink line);

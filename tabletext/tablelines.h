// The table's text from the engine's data: its heading, the plan lines
// ("%3dft / %2dmin %s"), the cut line, the summary and, for the printer,
// the warning before it all. Every line holds at most 31 characters.
// A plan file's table may name its model and units and count in metres and
// litres; the interactive program's never does.
#pragma once

#include <cstdint>

#include "engine/callback.h"
#include "engine/planstore.h"

constexpr char plan_title[] = "Dive plan";
constexpr char plan_rule[] = "--------------------";

using textsink = callback<const char*>;

// How a table names what it was worked out with, and its units. The default
// names nothing and counts in feet and cubic feet, as the interactive
// program's table and that of a file without the settings of the standard
// ascent do.
struct tablestyle {
    bool named = false;         // two lines under the title: the model and the units
    bool metric = false;        // depths in m, volumes in l, the rate in l/min; a psi cylinder in bar
    const char* model = "";     // "ZH-L16C", "16 compartments"
    int gflow = 0, gfhigh = 0;  // percent; 0: no gradient factors
};

// Writes the text of a plan line, "<depth>ft / <run time>min <gas>" with the
// depth right-aligned in at least 3 places and the run time in at least 2,
// cut to the 31 characters a line holds; "<depth>m / ..." for `metric`.
// Returns its length.
int planlinetext(char line[plan_width], int depth, std::int32_t runtime, const char* gas, bool metric = false);

// Writes the heading's line naming the model and its gradient factors:
// "ZH-L16C, GF 30/85", "16 compartments".
void modeltext(const tablestyle& style, char line[plan_width]);

// The heading's line naming the units: "Units: m, l, bar".
const char* unitstext(bool metric);

// Writes line `i` (0..tablelines() - 1) of the table `store` stands for.
void tableline(const planstore& store, int i, char line[plan_width]);

// Line `i` (0..tablelines(store, style) - 1) of the table in `style`: the
// same lines as above, with the heading's two when the style names them.
void tableline(const planstore& store, const tablestyle& style, int i, char line[plan_width]);
int tablelines(const planstore& store, const tablestyle& style);

// The same as a value, for a caller that keeps no buffer of its own.
struct linebuffer {
    char text[plan_width];
};
linebuffer tableline(const planstore& store, int i);

// The table as the printer gets it, line by line without line ends: the
// warning, an empty line, then the table.
void printedtable(const planstore& store, textsink line);
void printedtable(const planstore& store, const tablestyle& style, textsink line);

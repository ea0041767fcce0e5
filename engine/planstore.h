// The plan store: 100 lines of at most 31 characters, the first two the
// plan's heading. The last lines are kept for the summary (empty line, rate,
// nine gases, dose), so plan lines may use only the slots before them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

constexpr int plan_lines = 100;
constexpr int plan_width = 32;
constexpr int summary_lines = 12;
constexpr int plan_slots = plan_lines - summary_lines;

constexpr char plan_title[] = "Dive plan";
constexpr char plan_rule[] = "--------------------";

// Stores `text` in a plan line, cut to the 31 characters a line holds.
void storeline(char* line, const char* text);

// Stores a text known to fit a plan line, such as the heading lines.
template <std::size_t size>
void storeword(char* line, const char (&text)[size])
{
    static_assert(size <= plan_width);
    std::memcpy(line, text, size);
}

// Writes the text of a plan line, "<depth>ft / <run time>min <gas>" with the
// depth right-aligned in at least 3 places and the run time in at least 2
// (as printf's "%3dft / %2dmin %s"), cut to the 31 characters a line holds.
// Returns its length.
int planlinetext(char line[plan_width], int depth, std::int32_t runtime, const char* gas);

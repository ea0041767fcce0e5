// The interactive planner: the plan being built, the three-window screen and
// every dialogue of the main menu. One design serves both tissue models; the
// model type and its compartment count are the only differences.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "gas/mixzhl.h"

// The plan store: 100 lines of at most 31 characters. The last lines are kept
// for the summary (empty line, rate, nine gases, dose), so plan lines may
// use only the slots before them.
constexpr int plan_lines = 100;
constexpr int plan_width = 32;
constexpr int summary_lines = 12;
constexpr int plan_slots = plan_lines - summary_lines;
// Stores `text` in a plan line, cut to the 31 characters a line holds.
inline void storeline(char* line, const char* text)
{
    std::size_t length = 0;
    while (length < plan_width - 1 && text[length] != '\0')
        ++length;
    std::memcpy(line, text, length);
    line[length] = '\0';
}

constexpr const char* plan_title = "Dive plan";
constexpr const char* plan_rule = "--------------------";

template <class Model, int N>
class planner {
public:
    Model* tptr;
    mix* m[9];
    std::int16_t holdx;  // where the next plan line goes, relative to the plan window
    std::int16_t holdy;
    std::int32_t runtime;  // minutes; 32 bits so that very long plans never wrap
    char output[plan_lines][plan_width];
    std::int16_t tableplace;   // lines in use, the index of the next free one
    std::int16_t lastmixpick;  // the bottom gas, index into m
    float maxo2;               // highest PO2 of a decompression gas, atm
    char name[20];

    planner(Model* body, mix* mptr, float mo2, const char* namepass);

    int mainmenu();
    void table(int depth, int time, mix* mixptr);
    void reset();
    void load();
    void deco();
    void tissuegraph();
    void gassetup();
    void totals();

    // Steps shared by the operations above.
    void emptyplan();
    void showheader();
    void printplan();
    void showpage(int from, int to);
};

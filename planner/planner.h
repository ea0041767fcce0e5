// The interactive planner: the three-window screen and every dialogue of the
// main menu, drawn over the planning engine that holds the plan. One design
// serves both tissue models; the graph draws the model's compartments.
#pragma once

#include <cstdint>

#include "engine/divesession.h"

class planner {
public:
    // Clears the screen and draws the empty plan and the graph of `dive`.
    planner(divesession& dive, const char* namepass);
    planner(const planner&) = delete;
    planner& operator=(const planner&) = delete;

    // The main menu until Q; returns 0.
    int mainmenu();
    void reset();
    void load();
    void deco();
    void tissuegraph();
    void gassetup();
    void totals();

    // Where the next plan line goes, relative to the plan window.
    std::int16_t holdx;
    std::int16_t holdy;
    char name[20];

private:
    divesession& session;

    void showline(const planevent& line);
    void showheader();
    void printplan();
    void showpage(int from, int to);
};

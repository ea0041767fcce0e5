// The interactive planner: the three-window screen and every dialogue of the
// main menu, drawn over the planning engine that holds the plan. One design
// serves both tissue models; the graph draws the model's compartments.
#pragma once

#include <cstdint>

#include "engine/diveplan.h"
#include "gas/mixzhl.h"

template <class Model>
class planner {
public:
    diveplan<Model> plan;
    // The plan's fields under the planner's names; they are the engine's.
    Model*& tptr;
    mix* (&m)[9];
    std::int32_t& runtime;
    char (&output)[plan_lines][plan_width];
    std::int16_t& tableplace;
    std::int16_t& lastmixpick;
    std::int16_t holdx;  // where the next plan line goes, relative to the plan window
    std::int16_t holdy;
    char name[20];

    planner(Model* body, mix* mptr, float mo2, const char* namepass);
    // The fields above refer into this planner's own plan.
    planner(const planner&) = delete;
    planner& operator=(const planner&) = delete;

    int mainmenu();
    void reset();
    void load();
    void deco();
    void tissuegraph();
    void gassetup();
    void totals();

    // Steps shared by the operations above.
    void showline(const char* line);
    void showheader();
    void printplan();
    void showpage(int from, int to);
};

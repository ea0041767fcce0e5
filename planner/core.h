// Construction, the main menu, plan lines on the screen and reset.
#pragma once

#include <cstdio>

#include "planner/planner.h"
#include "planner/windows.h"

template <class Model>
planner<Model>::planner(Model* body, mix* mptr, float mo2, const char* namepass)
    : plan(body, mptr, mo2), tptr(plan.tptr), m(plan.m), runtime(plan.runtime), output(plan.output),
      tableplace(plan.tableplace), lastmixpick(plan.lastmixpick), holdx(1), holdy(3)
{
    // No window is set yet: this clears the whole screen and the dialogue with it.
    console::clearwindow();
    std::snprintf(name, sizeof name, "%s", namepass);
    showheader();
    tissuegraph();
}

template <class Model>
void planner<Model>::showheader()
{
    planwindow();
    console::clearwindow();
    console::print("%s\r\n%s", plan_title, plan_rule);
}

template <class Model>
int planner<Model>::mainmenu()
{
    for (;;) {
        console::clearwindow();
        menuwindow();
        console::print("Main Menu\r\n----------\r\n\r\n");
        console::print("(L)oad\r\n(D)eco\r\n(P)rint\r\n(R)eset\r\n(G)as Setup\r\n(Q)uit\r\n");
        switch (console::readkey()) {
        case 'G': case 'g': gassetup(); break;
        case 'L': case 'l': load(); break;
        case 'D': case 'd': deco(); break;
        case 'P': case 'p': totals(); break;
        case 'R': case 'r': reset(); break;
        case 'Q': case 'q': return 0;
        default: break;
        }
    }
}

// Writes a plan line the engine has just stored where the plan window's text
// ends.
template <class Model>
void planner<Model>::showline(const char* line)
{
    planwindow();
    console::gotoxy(holdx, holdy);
    console::print("%s\r\n", line);
    holdx = static_cast<std::int16_t>(console::wherex());
    holdy = static_cast<std::int16_t>(console::wherey());
    menuwindow();
}

template <class Model>
void planner<Model>::reset()
{
    plan.reset();
    holdx = 1;
    holdy = 3;
    showheader();
    menuwindow();
    tissuegraph();
}

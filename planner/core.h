// Construction, the main menu, plan lines and reset.
#pragma once

#include <cstdio>
#include <limits>

#include "planner/planner.h"
#include "planner/windows.h"

template <class Model, int N>
planner<Model, N>::planner(Model* body, mix* mptr, float mo2, const char* namepass)
{
    // No window is set yet: this clears the whole screen and the dialogue with it.
    console::clearwindow();
    maxo2 = mo2;
    tptr = body;
    for (int i = 0; i < 9; ++i)
        m[i] = mptr + i;
    emptyplan();
    // Before the first segment the ascent starts from the first gas.
    lastmixpick = 0;
    std::snprintf(name, sizeof name, "%s", namepass);
    showheader();
    tissuegraph();
}

template <class Model, int N>
void planner<Model, N>::emptyplan()
{
    holdx = 1;
    holdy = 3;
    runtime = 0;
    tableplace = 2;
    storeline(output[0], plan_title);
    storeline(output[1], plan_rule);
}

template <class Model, int N>
void planner<Model, N>::showheader()
{
    planwindow();
    console::clearwindow();
    console::print("%s\r\n%s", plan_title, plan_rule);
}

template <class Model, int N>
int planner<Model, N>::mainmenu()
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

template <class Model, int N>
void planner<Model, N>::table(int depth, int time, mix* mixptr)
{
    planwindow();
    console::gotoxy(holdx, holdy);
    const std::int64_t total = static_cast<std::int64_t>(runtime) + time;
    runtime = total > std::numeric_limits<std::int32_t>::max() ? std::numeric_limits<std::int32_t>::max()
                                                                 : static_cast<std::int32_t>(total);
    // Room for any two numbers and a whole gas name; screen and store then get
    // the same text, cut to the 31 characters a line holds.
    char full[64];
    std::snprintf(full, sizeof full, "%3dft / %2dmin %s", depth, static_cast<int>(runtime), mixptr->mixname);
    char line[plan_width];
    storeline(line, full);
    console::print("%s\r\n", line);
    if (tableplace < plan_slots) {
        storeline(output[tableplace], line);
        ++tableplace;
    } else {
        // No printed table may look complete when it is not.
        storeline(output[plan_slots - 1], "*** plan cut: too many lines");
    }
    holdx = static_cast<std::int16_t>(console::wherex());
    holdy = static_cast<std::int16_t>(console::wherey());
    menuwindow();
}

template <class Model, int N>
void planner<Model, N>::reset()
{
    emptyplan();
    tptr->reset();
    for (mix* gas : m)
        gas->resetcuft();
    showheader();
    menuwindow();
    tissuegraph();
}

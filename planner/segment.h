// A bottom segment: gas, depth and time typed by the diver, loaded into the
// model and added to the plan.
#pragma once

#include <cstdint>

#include "planner/planner.h"
#include "planner/typedfields.h"
#include "planner/windows.h"

template <class Model>
void planner<Model>::load()
{
    console::clearwindow();
    console::print("Choose Mix\r\n-----------\r\n\r\n");
    for (int i = 0; i < 9; ++i)
        console::print("%c. %s\r\n", 'a' + i, m[i]->mixname);
    int mixnum = 0;
    do
        mixnum = console::readkey();
    while (mixnum < 'a' || mixnum > 'i');
    // The bottom gas is chosen before any number is typed.
    lastmixpick = static_cast<std::int16_t>(mixnum - 'a');
    // Nothing typed before the gas was chosen may be taken for the depth.
    console::discardinput();
    console::print("\r\nMix:\r\n  %s", m[lastmixpick]->mixname);
    console::print("\r\n\r\n");
    const std::int16_t depth = askwhole("Depth=");
    const std::int16_t time = askwhole("Time=");
    // The graph shows the loaded model before the plan line appears.
    plan.segment(lastmixpick, depth, time, [this](const char* line) {
        tissuegraph();
        showline(line);
    });
}

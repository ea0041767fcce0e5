// A bottom segment: gas, depth and time typed by the diver, loaded into the
// model and added to the plan.
#include <cstdint>

#include "planner/planner.h"
#include "planner/typedfields.h"
#include "planner/windows.h"

void planner::load()
{
    console::clearwindow();
    console::print("Choose Mix\r\n-----------\r\n\r\n");
    for (int i = 0; i < 9; ++i)
        console::print("%c. %s\r\n", 'a' + i, session.gas(i).mixname);
    int mixnum = 0;
    do
        mixnum = console::readkey();
    while (mixnum < 'a' || mixnum > 'i');
    const int slot = mixnum - 'a';
    // Nothing typed before the gas was chosen may be taken for the depth.
    console::discardinput();
    console::print("\r\nMix:\r\n  %s", session.gas(slot).mixname);
    console::print("\r\n\r\n");
    const std::int16_t depth = askwhole("Depth=");
    const std::int16_t time = askwhole("Time=");
    // The graph shows the loaded model before the plan line appears.
    session.segment(slot, depth, time, [this](const planevent& line) {
        tissuegraph();
        showline(line);
    });
}

// The decompression ascent: the diver marks the gases allowed on the way up,
// then the engine holds every stop on the best of them that is permitted there.
#include <cstdint>

#include "models/stoplimit.h"
#include "planner/planner.h"
#include "planner/windows.h"

void planner::deco()
{
    std::int16_t decomixes[9];
    session.decomarks(decomixes);
    for (;;) {
        console::clearwindow();
        console::print("Choose Deco Mixes\r\n-----------\r\n\r\n");
        for (int i = 0; i < 9; ++i) {
            if (decomixes[i] != 0)
                console::userole(console::role::marked);
            console::print("%c. %s", 'a' + i, session.gas(i).mixname);
            console::userole(console::role::normal);
            console::print("\r\n");
        }
        console::print("\r\n\r\n(ENTER) when done");
        int mixnum = 0;
        do
            mixnum = console::readkey();
        while (!(mixnum >= 'a' && mixnum <= 'i') && mixnum != console::key_enter);
        if (mixnum == console::key_enter)
            break;
        decomixes[mixnum - 'a'] = decomixes[mixnum - 'a'] != 0 ? 0 : 1;
    }

    if (!session.ascent(decomixes, [this](const planevent& line) { showline(line); })) {
        console::plainprint("%s", stoplimit_message);
        console::end(1);
    }
    tissuegraph();
}

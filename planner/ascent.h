// The decompression ascent: the diver marks the gases allowed on the way up,
// then the engine holds every stop on the best of them that is permitted there.
#pragma once

#include <cstdint>

#include "models/stoplimit.h"
#include "planner/planner.h"
#include "planner/windows.h"

template <class Model>
void planner<Model>::deco()
{
    std::int16_t decomixes[9] = {};
    decomixes[lastmixpick] = 1;
    for (;;) {
        console::clearwindow();
        console::print("Choose Deco Mixes\r\n-----------\r\n\r\n");
        for (int i = 0; i < 9; ++i) {
            if (decomixes[i] != 0) {
                console::textcolor(0);
                console::textbackground(7);
            }
            console::print("%c. %s", 'a' + i, m[i]->mixname);
            console::textcolor(15);
            console::textbackground(0);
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

    if (!plan.ascent(decomixes, [this](const char* line) { showline(line); })) {
        console::plainprint("%s", stoplimit_message);
        console::end(1);
    }
    tissuegraph();
}

// The decompression ascent: the diver marks the gases allowed on the way up,
// then every stop is held on the best of them that is permitted there.
#pragma once

#include <cstdint>

#include "models/stopdepth.h"
#include "models/stoplimit.h"
#include "planner/planner.h"
#include "planner/windows.h"

template <class Model, int N>
void planner<Model, N>::deco()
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

    while (tptr->ceiling() > 0.0f) {
        // The bottom gas is the fall-back and is never tested against the limits.
        mix* mixchosen = m[lastmixpick];
        const std::int16_t depth = stopdepth_for(tptr->ceiling());
        const float amb = static_cast<float>(static_cast<double>(depth) / 33.44 + 1.0);
        for (int i = 0; i < 9; ++i) {
            if (decomixes[i] == 0)
                continue;
            const double po2 = static_cast<double>(m[i]->o2) * static_cast<double>(amb);
            if (!(po2 >= 0.16 && po2 <= static_cast<double>(maxo2)))
                continue;
            // More oxygen wins, then less helium; a full tie keeps the earlier choice.
            if (m[i]->o2 > mixchosen->o2 || (m[i]->o2 == mixchosen->o2 && m[i]->he < mixchosen->he))
                mixchosen = m[i];
        }
        if (tptr->stop(mixchosen) == 0) {
            console::plainprint("%s", stoplimit_message);
            console::end(1);
        }
        table(tptr->stagedepth(), tptr->stagetime(), mixchosen);
    }
    tissuegraph();
}

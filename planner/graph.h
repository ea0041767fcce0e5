// The tissue graph: one bar per compartment, its load as a share of its
// M-value in tenths (0 to 200 %), and the ceiling below the bars.
#pragma once

#include <cstdint>

#include "planner/graphbar.h"
#include "planner/planner.h"
#include "planner/windows.h"

template <class Model>
void planner<Model>::tissuegraph()
{
    graphwindow();
    console::clearwindow();
    console::print("   0%%       100%%     200%%\r\n");
    console::print("   |---------|---------|");
    for (int i = 0; i < Model::compartments; ++i) {
        console::print("\r\n%3d|", i + 1);
        const std::int16_t fofmax = bartenths(tptr->read(i), tptr->getmval(i));
        for (int count = 0; count < fofmax && count < 20; ++count)
            console::print("%c", count < 10 ? '*' : '#');
        // The marker warns from 19 tenths on, before the bar is cut at 20.
        if (fofmax > 18)
            console::print(">");
    }
    console::print("\r\n\r\nCeiling=%3.2fft", static_cast<double>(tptr->ceiling()));
    menuwindow();
}

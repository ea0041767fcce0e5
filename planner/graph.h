// The tissue graph: one bar per compartment, its load as a share of its
// M-value in tenths (0 to 200 %), and the ceiling below the bars.
#pragma once

#include <cmath>
#include <cstdint>

#include "planner/planner.h"
#include "planner/windows.h"

// Bar length in tenths of the M-value, rounded up. Clamped before it becomes
// an integer: anything past 21 draws the same as 21, and a ratio that is no
// number draws no bar.
inline std::int16_t bartenths(float tension, float mvalue)
{
    const double tenths = std::ceil(static_cast<double>(tension) / static_cast<double>(mvalue) * 10.0);
    if (!(tenths > 0.0))
        return 0;
    return tenths > 21.0 ? std::int16_t{21} : static_cast<std::int16_t>(tenths);
}

template <class Model, int N>
void planner<Model, N>::tissuegraph()
{
    graphwindow();
    console::clearwindow();
    console::print("   0%%       100%%     200%%\r\n");
    console::print("   |---------|---------|");
    for (int i = 0; i < N; ++i) {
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

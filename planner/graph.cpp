/*
 * Copies the session's loads, limits and ceiling into a plain struct, then draws from that struct
 * alone, so the drawing itself never touches the session.
 */
#include "planner/graph.h"

#include <cstdint>

#include "planner/graphbar.h"
#include "planner/planner.h"
#include "planner/windows.h"

void drawgraph(const graphdata& g)
{
    graphwindow();
    console::clearwindow();
    console::print("   0%%       100%%     200%%\r\n");
    console::print("   |---------|---------|");
    for (int i = 0; i < g.compartments; ++i) {
        console::print("\r\n%3d|", i + 1);
        // A load of 0.93 times its limit gives 10 tenths, all stars; 1.25 times gives 13, ten
        // stars and three hashes.
        const std::int16_t fofmax = bartenths(g.load[i], g.limit[i]);
        for (int count = 0; count < fofmax && count < 20; ++count)
            console::print("%c", count < 10 ? '*' : '#');
        // The marker warns from 19 tenths on, before the bar is cut at 20.
        if (fofmax > 18)
            console::print(">");
    }
    console::print("\r\n\r\nCeiling=%3.2fft", static_cast<double>(g.ceiling));
    menuwindow();
}

void planner::tissuegraph()
{
    graphdata g{};
    g.compartments = session.compartments();
    // The arrays in graphdata hold 16 entries, so the session's count must not exceed that.
    for (int i = 0; i < g.compartments; ++i) {
        g.load[i] = session.compartmentload(i);
        g.limit[i] = session.compartmentlimit(i);
    }
    g.ceiling = session.ceiling();
    drawgraph(g);
}

// Closing a plan: the summary, page by page viewing, printing, and a new plan.
#pragma once

#include <cstdio>

#include "console/printer.h"
#include "planner/planner.h"
#include "planner/windows.h"

// A page of the plan window holds 24 lines; the 25th row stays free so the
// last line's end never scrolls the page.
constexpr int page_lines = 24;

template <class Model, int N>
void planner<Model, N>::showpage(int from, int to)
{
    planwindow();
    console::clearwindow();
    for (int i = from; i < to; ++i)
        console::print("%s\r\n", output[i]);
    menuwindow();
}

template <class Model, int N>
void planner<Model, N>::printplan()
{
    printer lpt;
    if (!lpt.open())
        return;
    lpt.print("This dive table is experimental\n");
    lpt.print("and potentially unsafe\n\n");
    for (int i = 0; i < tableplace; ++i)
        lpt.print("%s\n", output[i]);
    lpt.print("%c", 12);
    lpt.close();
}

template <class Model, int N>
void planner<Model, N>::totals()
{
    // A plan with a stop still owed has no summary.
    if (tptr->ceiling() > 0.0f)
        return;

    // The plan lines stop short of the last summary_lines slots, so the
    // summary always fits; the bound only guards the store.
    auto append = [this](const char* text) {
        if (tableplace < plan_lines)
            storeline(output[tableplace++], text);
    };
    char line[64];
    float totalo2dose = 0.0f;
    append("");
    std::snprintf(line, sizeof line, "         Sac Rate = %2.1f", static_cast<double>(m[0]->sac));
    append(line);
    for (mix* gas : m) {
        if (!(gas->totalcuft() > 0.0f))
            continue;
        std::snprintf(line, sizeof line, "%17s - %3.0fcuft", gas->mixname, static_cast<double>(gas->totalcuft()));
        append(line);
        totalo2dose = static_cast<float>(static_cast<double>(totalo2dose) + static_cast<double>(gas->cnsdose));
    }
    std::snprintf(line, sizeof line, "  CNS Oxygen Dose = %.0f%%", static_cast<double>(totalo2dose) * 100.0);
    append(line);

    menuwindow();
    console::clearwindow();
    int scrollspot = tableplace < page_lines ? tableplace : page_lines;
    showpage(0, scrollspot);

    for (;;) {
        console::clearwindow();
        console::print("Print\r\n----------\r\n\r\n");
        console::print("(P)rint\r\n(T)op\r\n(D)own\r\n(Q)uit\r\n");
        switch (console::readkey()) {
        case 'P': case 'p':
            printplan();
            break;
        case 'T': case 't':
            scrollspot = page_lines;
            showpage(0, tableplace < page_lines ? tableplace : page_lines);
            break;
        case 'D': case 'd':
            if (tableplace > scrollspot) {
                scrollspot += page_lines;
                if (scrollspot > tableplace)
                    scrollspot = tableplace;
                showpage(scrollspot - page_lines, scrollspot);
            }
            break;
        case 'Q': case 'q':
            reset();
            menuwindow();
            return;
        default:
            break;
        }
    }
}

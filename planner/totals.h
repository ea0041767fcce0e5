// Closing a plan: the summary, page by page viewing, printing, and a new plan.
#pragma once

#include "console/printer.h"
#include "planner/planner.h"
#include "planner/windows.h"

// A page of the plan window holds 24 lines; the 25th row stays free so the
// last line's end never scrolls the page.
constexpr int page_lines = 24;

template <class Model>
void planner<Model>::showpage(int from, int to)
{
    planwindow();
    console::clearwindow();
    for (int i = from; i < to; ++i)
        console::print("%s\r\n", output[i]);
    menuwindow();
}

template <class Model>
void planner<Model>::printplan()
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

template <class Model>
void planner<Model>::totals()
{
    // A plan with a stop still owed has no summary.
    if (!plan.summary())
        return;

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

// Closing a plan: the summary, page by page viewing, printing, and a new plan.
#include "console/printer.h"
#include "planner/planner.h"
#include "planner/windows.h"
#include "tabletext/tablelines.h"

namespace {

// A page of the plan window holds 24 lines; the 25th row stays free so the
// last line's end never scrolls the page.
constexpr int page_lines = 24;

}  // namespace

void planner::showpage(int from, int to)
{
    planwindow();
    console::clearwindow();
    for (int i = from; i < to; ++i)
        console::print("%s\r\n", tableline(session.plan(), i).text);
    menuwindow();
}

void planner::printplan()
{
    printer lpt;
    if (!lpt.open())
        return;
    printedtable(session.plan(), [&lpt](const char* line) { lpt.print("%s\n", line); });
    lpt.print("%c", 12);
    lpt.close();
}

void planner::totals()
{
    // A plan with a stop still owed has no summary.
    if (!session.summary())
        return;

    menuwindow();
    console::clearwindow();
    const int lines = session.tablelines();
    int scrollspot = lines < page_lines ? lines : page_lines;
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
            showpage(0, lines < page_lines ? lines : page_lines);
            break;
        case 'D': case 'd':
            if (lines > scrollspot) {
                scrollspot += page_lines;
                if (scrollspot > lines)
                    scrollspot = lines;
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

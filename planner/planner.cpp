// Construction, the main menu, plan lines on the screen and reset.
#include "planner/planner.h"

#include <cstdio>

#include "planner/windows.h"
#include "tabletext/tablelines.h"

planner::planner(divesession& dive, const char* namepass) : holdx(1), holdy(3), session(dive)
{
    // No window is set yet: this clears the whole screen and the dialogue with it.
    console::clearwindow();
    std::snprintf(name, sizeof name, "%s", namepass);
    showheader();
    tissuegraph();
}

void planner::showheader()
{
    planwindow();
    console::clearwindow();
    console::print("%s\r\n%s", plan_title, plan_rule);
}

int planner::mainmenu()
{
    for (;;) {
        console::clearwindow();
        menuwindow();
        console::print("Main Menu\r\n----------\r\n\r\n");
        console::print("(L)oad\r\n(D)eco\r\n(P)rint\r\n(R)eset\r\n(G)as Setup\r\n(Q)uit\r\n");
        switch (console::readkey()) {
        case 'G': case 'g': gassetup(); break;
        case 'L': case 'l': load(); break;
        case 'D': case 'd': deco(); break;
        case 'P': case 'p': totals(); break;
        case 'R': case 'r': reset(); break;
        case 'Q': case 'q': return 0;
        default: break;
        }
    }
}

// Writes a plan line the engine has just added where the plan window's text
// ends, as the table has it.
void planner::showline(const planevent& line)
{
    char text[plan_width];
    planlinetext(text, line.depth, line.runtime, line.gas);
    planwindow();
    console::gotoxy(holdx, holdy);
    console::print("%s\r\n", text);
    holdx = static_cast<std::int16_t>(console::wherex());
    holdy = static_cast<std::int16_t>(console::wherey());
    menuwindow();
}

void planner::reset()
{
    session.reset();
    holdx = 1;
    holdy = 3;
    showheader();
    menuwindow();
    tissuegraph();
}

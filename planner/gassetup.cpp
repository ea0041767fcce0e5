// Gas setup: any of the nine gases redefined by its percentages, or
// optimised for a target depth from a narcotic depth and a highest PO2.
#include "engine/mixsetup.h"
#include "planner/planner.h"
#include "planner/typedfields.h"
#include "planner/windows.h"

void planner::gassetup()
{
    for (;;) {
        console::clearwindow();
        console::print("Gas Setup\r\n----------\r\n\r\n");
        for (int i = 0; i < 9; ++i)
            console::print("%c. %s\r\n", 'a' + i, session.gas(i).mixname);
        console::print("\r\nx. Exit\r\n\r\n");
        int mixnum = 0;
        do
            mixnum = console::readkey();
        while (!(mixnum >= 'a' && mixnum <= 'i') && mixnum != 'x');
        if (mixnum == 'x')
            return;
        console::print("\r\nOptimize (y/n)?");
        const int in2 = console::readkey();
        gaspercent chosen{};
        if (in2 == 'y' || in2 == 'Y')
            optimise(&chosen);
        else
            enterpercentages(&chosen);
        session.redefinegas(mixnum - 'a', chosen);
    }
}

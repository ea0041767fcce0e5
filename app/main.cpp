#include "app/startup.h"
#include "console/console.h"
#include "planfile/cli.h"

int main(int argc, char** argv)
{
    // With arguments the program plans a plan file; the terminal is never started.
    if (argc > 1)
        return planfile::climain(argc, argv);
    console::start();
    console::end(teskplan_main());
}

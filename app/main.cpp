#include "app/startup.h"
#include "console/console.h"

int main()
{
    console::start();
    console::end(teskplan_main());
}

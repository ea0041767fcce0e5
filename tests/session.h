// Runs code as one program session on the scripted console: keys from a
// string, the screen in memory, the end of the program caught as an event.
#pragma once

#include <string>
#include <string_view>

#include "console/console.h"
#include "console/scripted_backend.h"

// Feeds `keys` to `body`; returns the exit status with which the program
// ended, or -1 when `body` returned without ending it.
template <class Body>
int runsession(std::string_view keys, Body body)
{
    script::setkeys(keys);
    console::start();
    try {
        body();
    } catch (const script::programend& end) {
        return end.status;
    }
    return -1;
}

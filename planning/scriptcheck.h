// The one check that a script is one the reader could have given: settings
// within their menus, gas slots a to i, depths and times within 0 to 9999.
// The reader refuses every file that breaks these, and the contingencies
// refuse a change that would; the runner refuses any other script, one made
// by hand, before it runs a step, so that the engine never sees one.
#pragma once

#include <string>

#include "planning/script.h"

namespace planning {

struct scriptfault {
    int line = 0;         // the step at fault; 0 for the settings
    std::string message;  // what is wrong
};

// True when `script` is well made; otherwise false with the first fault.
bool wellmade(const planscript& script, scriptfault* fault);

}  // namespace planning

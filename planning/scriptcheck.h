// The one check that a script is one the reader could have given: settings
// within their menus and ranges, gas slots a to i, depths and times within 0
// to 9999, a metric file's depths within 3000 m.
// The reader refuses every file that breaks these, and the contingencies
// refuse a change that would; the runner refuses any other script, one made
// by hand, before it runs a directive, so that the engine never sees one.
#pragma once

#include <string>

#include "planning/script.h"

namespace planning {

struct scriptfault {
    int line = 0;         // the directive at fault; 0 for the settings
    std::string message;  // what is wrong
};

// True when `script` is well made; otherwise false with the first fault.
bool wellmade(const planscript& script, scriptfault* fault);

}  // namespace planning

// The tests' way into the planning engine's private state: the gases and
// the models, to set up a state no dialogue reaches or to read one back.
#pragma once

#include "engine/divesession.h"

struct sessionprobe {
    static mix* gases(divesession& d) { return d.now.gases; }
    // The model of the session's own compartment count.
    static tiss16& model16(divesession& d) { return std::get<tiss16>(d.now.model.model); }
    static tiss12& model12(divesession& d) { return std::get<tiss12>(d.now.model.model); }
};

// Everything a session's plan has come to, as a value: the model, the gases
// with their volumes and doses, the run time, the depth, the gas breathed
// and the plan store. The session hands one out and takes one back, so a
// plan can go on from the same moment more than once (a contingency from
// the end of the bottom time). Only a session of the same start-up's
// answers can take it back.
#pragma once

#include <cstdint>

#include "engine/planstore.h"
#include "gas/mixzhl.h"
#include "gas/units.h"
#include "models/tissuemodel.h"

class snapshot {
private:
    friend class divesession;
    // The tests' way to set up and read a state that no dialogue reaches.
    friend struct sessionprobe;

    snapshot(int compartments, float bias, const units::site& water, int slots)
        : model(compartments, bias, water), store(slots)
    {
    }

    mix gases[9];
    tissuemodel model;
    std::int32_t runminutes = 0;  // as printed; 32 bits so that very long plans never wrap
    // The run time exactly, with travel: whole minutes, and the feet
    // travelled up and down at the ascent and descent rates besides.
    std::int64_t wholeminutes = 0;
    std::int64_t feetup = 0;
    std::int64_t feetdown = 0;
    // The timeline's time now: each line's minutes and each travel's, in
    // seconds, added as the plan goes.
    units::duration clock;
    int here = 0;                  // ft
    int breathing = 0;             // the gas breathed now
    std::int16_t lastmixpick = 0;  // the bottom gas
    std::int16_t firststop = 0;    // ft, the first stop of the ascent with gradient factors
    double otu = 0.0;              // oxygen toxicity units of the plan's lines so far
    planstore store;
};

/*
 * Both choices start from the bottom gas and walk the nine slots once. A marked gas that passes
 * its limits replaces the current choice only when it ranks higher. stopgas_for tests the PO2 at
 * both ends, while modgas_for sets the upper limit as a depth in grid steps.
 */
#include "engine/stopgas.h"

#include <cmath>

#include "engine/po2limits.h"
#include "gas/breathing.h"
#include "gas/units.h"

float choiceambient(double depth) { return static_cast<float>(units::model_water.atm(depth)); }

// Goes through the same float as stopgas_for, so both get an identical PO2 for a gas and depth.
double choicepo2(float o2, double depth) { return breathing::inspired(o2, static_cast<double>(choiceambient(depth))); }

int stopgas_for(mix* const gases[9], int bottom, const std::int16_t marks[9], std::int16_t depth, float maxo2)
{
    int chosen = bottom;
    const float amb = choiceambient(depth);
    for (int i = 0; i < 9; ++i) {
        if (marks[i] == 0)
            continue;
        const double po2 = breathing::inspired(gases[i]->o2, static_cast<double>(amb));
        // Written as a negation so that a NaN PO2 is refused too.
        if (!(po2 >= po2_hypoxic && po2 <= static_cast<double>(maxo2)))
            continue;
        // More oxygen wins, then less helium; a full tie keeps the earlier choice.
        const mix& best = *gases[chosen];
        if (gases[i]->o2 > best.o2 || (gases[i]->o2 == best.o2 && gases[i]->he < best.he))
            chosen = i;
    }
    return chosen;
}

int modgas_for(mix* const gases[9], int bottom, const std::int16_t marks[9], int depth, const planplace& place,
               float maxo2)
{
    int chosen = bottom;
    const double grid = place.grid();
    const double ambient = place.ambient(depth);
    for (int i = 0; i < 9; ++i) {
        const mix& g = *gases[i];
        // Zero oxygen would divide by zero in deepest().
        if (marks[i] == 0 || !(g.o2 > 0.0f))
            continue;
        // For oxygen at 1.6 with 1.013 bar at the surface and 0.1 bar per metre, 5.87 m is 1.96
        // steps; the tenth makes 2.06, floored to 2, so 6 m passes.
        const double deepest = place.deepest(g.o2, maxo2) / grid + 0.1;
        if (!(deepest >= 0.0) || static_cast<double>(depth) / grid > std::floor(deepest))
            continue;
        if (!(breathing::inspired(g.o2, ambient) >= po2_hypoxic))
            continue;
        const mix& best = *gases[chosen];
        if (g.o2 > best.o2 || (g.o2 == best.o2 && g.he < best.he))
            chosen = i;
    }
    return chosen;
}

// Gas setup without the screen: the checks on percentages given by hand, the
// mix optimised for a target depth, and a gas redefined and named from its
// percentages.
#pragma once

#include "gas/mixzhl.h"

struct gaspercent {
    float ppo2, pphe, ppn2;  // percentages 0..100
};

// Rounds a result into a float; false when it is no finite float, so that
// no infinity or NaN ever reaches a gas.
bool storedpercent(double value, float* stored);

// Oxygen from the highest PO2 at the target depth (at most 40 %), nitrogen
// giving at the target depth the narcotic pressure of air at the narcotic
// depth, helium the rest. False, the mix refused, when a part falls outside
// 0 to 100 or their sum outside -1 to 101.
bool optimisedmix(float depth, float narcdepth, float maxppo2, gaspercent* result);

// Oxygen and helium percentages given by hand, nitrogen the rest. False, the
// mix refused, unless both lie within 0 to 100 and together at most 100: a
// gas with a negative nitrogen fraction is refused.
bool manualmix(float ppo2, float pphe, gaspercent* result);

// Sets the gas's fractions and coefficients from `p` and names it: "Air",
// "100% O2", "Nitrox %2.0f" or "TMX %2.0f%%O2/%2.0f%%He".
void redefine(mix* gas, const gaspercent& p);

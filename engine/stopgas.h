// The gas breathed at a decompression stop: the best of the bottom gas and
// the marked gases permitted at the stop's depth.
#pragma once

#include <cstdint>

#include "gas/mixzhl.h"

// The ambient pressure at `depth` ft as the gas choice reckons it, atm: in the
// model's water, rounded to the float the choice has always compared; a gas's
// PO2 there is what it breathes at this ambient pressure.
float choiceambient(int depth);

// The PO2 of a gas of oxygen fraction `o2` at `depth` ft, atm, as the gas
// choice reckons it: what the plan's lines are judged and dosed by.
double choicepo2(float o2, int depth);

// Index into `gases` (nine) of the gas for a stop at `depth` ft. A marked gas
// is permitted when its PO2 there lies within po2_hypoxic and `maxo2`; the
// bottom gas is the fall-back and is never tested against the limits.
int stopgas_for(mix* const gases[9], int bottom, const std::int16_t marks[9], std::int16_t depth, float maxo2);

// The gas breathed at a decompression stop: the best of the bottom gas and
// the marked gases permitted at the stop's depth.
#pragma once

#include <cstdint>

#include "engine/planplace.h"
#include "gas/mixzhl.h"

// The ambient pressure at `depth` ft as the gas choice reckons it, atm: in the
// model's water, rounded to the float the choice has always compared; a gas's
// PO2 there is what it breathes at this ambient pressure.
float choiceambient(double depth);

// The PO2 of a gas of oxygen fraction `o2` at `depth` ft, atm, as the gas
// choice reckons it: what the plan's lines are judged and dosed by.
double choicepo2(float o2, double depth);

// Index into `gases` (nine) of the gas for a stop at `depth` ft. A marked gas
// is permitted when its PO2 there lies within po2_hypoxic and `maxo2`; the
// bottom gas is the fall-back and is never tested against the limits.
int stopgas_for(mix* const gases[9], int bottom, const std::int16_t marks[9], std::int16_t depth, float maxo2);

// The gas of a stop of the standard ascent at `depth` (the plan's unit): of
// the bottom gas and those marked, each usable down to its maximum operating
// depth at `maxo2` bar taken down to the grid, the one with the most
// oxygen, then the least helium. As the planners divers check against, a
// tenth of a grid step is allowed, so that oxygen at 1.6 is taken at 6 m
// (20 ft) where it breathes 1.62 bar.
int modgas_for(mix* const gases[9], int bottom, const std::int16_t marks[9], int depth, const planplace& place,
               float maxo2);

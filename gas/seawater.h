// Feet of sea water per atmosphere. The two figures are not interchangeable:
// each part of the program keeps the one its results were worked out with.
#pragma once

// Ambient pressure as the tissue models, the stop's gas choice and gas
// setup's oxygen reckon it.
inline constexpr double model_feet_per_atm = 33.44;

// Ambient pressure as gas use and the CNS dose count it in the summary (and
// as gas setup divides the nitrogen at the target depth).
inline constexpr double gasuse_feet_per_atm = 33.0;

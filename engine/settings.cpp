/*
 * Gives rates by formula and biases by table; neither checks its index, so callers keep within the
 * menu.
 */
#include "engine/settings.h"

#include "engine/po2limits.h"

float sacrate_for(int index) { return static_cast<float>(0.2 + 0.1 * index); }

const biaschoice biases[4] = {{1.0f, 1.6f}, {0.95f, 1.6f}, {0.9f, 1.5f}, {0.8f, 1.4f}};

bool decompo2_allowed(float po2)
{
    return static_cast<double>(po2) >= decompo2_lowest && static_cast<double>(po2) <= decompo2_highest;
}

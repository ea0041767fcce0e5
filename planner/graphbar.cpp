/*
 * Divides load by limit, rounds up to whole tenths and bounds the result to 0 to 21.
 */
#include "planner/graphbar.h"

#include <cmath>

std::int16_t bartenths(float tension, float mvalue)
{
    const double tenths = std::ceil(static_cast<double>(tension) / static_cast<double>(mvalue) * 10.0);
    // Negated so that NaN, as from 0 / 0, also ends here.
    if (!(tenths > 0.0))
        return 0;
    return tenths > 21.0 ? std::int16_t{21} : static_cast<std::int16_t>(tenths);
}

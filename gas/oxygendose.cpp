/*
 * Rates one minute's oxygen exposure.
 */
#include "gas/oxygendose.h"

#include <cmath>

double otuperminute(double po2)
{
    // The test keeps pow's base positive; NaN gives 0.
    return po2 > 0.5 ? std::pow((po2 - 0.5) / 0.5, 0.83) : 0.0;
}

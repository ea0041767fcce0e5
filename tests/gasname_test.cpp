// Gas setup's names for nitrox and trimix: the percentages as printf's
// "%2.0f" writes them (rounded to nearest, ties to even), for every
// percentage gas setup may meet: hundredths of a percent, the halves where
// rounding ties, and the floats on either side of each.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/mixsetup.h"
#include "gas/mixzhl.h"

namespace {

std::vector<float> percentages()
{
    std::vector<float> values;
    for (int k = 0; k <= 10000; ++k) {
        const float p = static_cast<float>(k / 100.0);
        values.insert(values.end(), {p, std::nextafter(p, 0.0f), std::nextafter(p, 200.0f)});
    }
    for (int k = 0; k < 100; ++k) {
        const float half = static_cast<float>(k) + 0.5f;
        values.insert(values.end(), {half, std::nextafter(half, 0.0f), std::nextafter(half, 200.0f)});
    }
    return values;
}

std::string printed(const char* format, double a, double b = 0.0)
{
    char text[64];
    std::snprintf(text, sizeof text, format, a, b);
    return std::string(text).substr(0, 16);
}

TEST(GasName, PercentagesAsPrintfWritesThem)
{
    mix gas;
    gas.setup(0.79f, 0.0f, 0.21f, 1.0f, "Air");
    for (const float o2 : percentages()) {
        // Nitrox: the rest is nitrogen; air and oxygen have names of their own.
        gaspercent nitrox{o2, 0.0f, static_cast<float>(100.0 - static_cast<double>(o2))};
        redefine(&gas, nitrox);
        if (nitrox.ppn2 != 79.0f && o2 != 100.0f) {
            ASSERT_EQ(gas.mixname, printed("Nitrox %2.0f", static_cast<double>(o2))) << o2;
        }
        // Trimix with as much helium as the oxygen leaves room for, and a little.
        for (const float he : {static_cast<float>(100.0 - static_cast<double>(o2)), 0.01f}) {
            if (he <= 0.0f || o2 == 100.0f)
                continue;
            redefine(&gas, gaspercent{o2, he, 0.0f});
            ASSERT_EQ(gas.mixname, printed("TMX %2.0f%%O2/%2.0f%%He", static_cast<double>(o2), static_cast<double>(he)))
                << o2 << " / " << he;
        }
    }
}

}  // namespace

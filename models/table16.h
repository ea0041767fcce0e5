// The 16-compartment model's coefficients and rules: tensions in atmospheres
// absolute, each compartment tolerating the ambient pressure that the a and b
// coefficients of the gas breathed last allow, a scaled by the bias.
#pragma once

#include <array>
#include <numbers>

#include "gas/breathing.h"
#include "gas/units.h"
#include "models/coefficients16.h"

struct table16 {
    static constexpr int compartments = 16;
    // Nitrogen half-times, minutes.
    static constexpr float n2halftime[16] = {2.65f, 7.94f, 12.2f, 18.5f, 26.5f, 37.0f, 53.0f, 79.0f,
                                             114.0f, 146.0f, 185.0f, 238.0f, 304.0f, 397.0f, 503.0f, 635.0f};
    // Helium diffuses faster: its half-time is the nitrogen one divided by
    // this, held as a float.
    static constexpr double helium_speedup = 2.65;
    // Divided when the program is built, as IEEE division and rounding give
    // it at run time too: no division in each load and travel.
    static constexpr auto hehalftimes = [] {
        std::array<double, 16> h{};
        for (int i = 0; i < 16; ++i)
            h[i] = static_cast<double>(static_cast<float>(static_cast<double>(n2halftime[i]) / helium_speedup));
        return h;
    }();
    static double hehalftime(int i) { return hehalftimes[i]; }
    static constexpr double ln2 = std::numbers::ln2;
    static constexpr float start_n2 = 0.75f;
    // The tolerance comes from the gas breathed: a times the bias, and b.
    static constexpr bool gas_coefficients = true;
    using coefficients = coefficients16::weighted;
    // The last stop lasts until every compartment tolerates this ambient pressure.
    static constexpr double lowest_tolerated = 0.95;
    // The graph shows tensions and M-values above this pressure.
    static constexpr double graph_baseline = 0.8;

    // The ambient pressure at the surface, atm.
    static constexpr double surface_pressure = 1.0;

    // Inspired pressure of a gas fraction at `depth` ft, atm, as the float it is
    // held in; the depth goes through a float as the model has always held it.
    static double inspired(double depth, float fraction)
    {
        const double ambient = units::model_water.atm(static_cast<double>(static_cast<float>(depth)));
        return breathing::inspiredheld(fraction, ambient);
    }

    // The ceiling for the largest tolerated pressure, carried in double: 0.95 +
    // 0.05 is exactly 1, so a clear ascent gives exactly 0 ft, and a pressure
    // even a hair above 0.95 still asks for the stop at 10 ft.
    static float feet(double largest)
    {
        constexpr double surfacing_margin = 0.05;
        if (largest <= 1.0)
            largest += surfacing_margin;
        return static_cast<float>(units::model_water.feet(largest));
    }

    // Tension tolerated at 1 atm ambient, the graph's limit: 1 / b + a x bias
    // with nitrogen's coefficients, 1 / b divided when the program is built.
    static constexpr auto inverse_b = [] {
        std::array<double, 16> r{};
        for (int i = 0; i < 16; ++i)
            r[i] = 1.0 / static_cast<double>(coefficients16::nitrogen_b[i]);
        return r;
    }();
    static float mvalue(int i, float bias)
    {
        return static_cast<float>(inverse_b[i] +
                                  static_cast<double>(coefficients16::nitrogen_a[i]) * static_cast<double>(bias));
    }
};

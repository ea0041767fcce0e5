// The 12-compartment model's coefficients and rules: tensions in feet of sea
// water absolute, each compartment tolerating its M-value plus one foot per
// foot of depth, whatever gas was breathed.
#pragma once

#include "gas/breathing.h"
#include "gas/units.h"

struct table12 {
    static constexpr int compartments = 12;
    static constexpr float n2halftime[12] = {5.0f, 11.0f, 17.0f, 24.0f, 37.0f, 61.0f,
                                             87.0f, 125.0f, 197.0f, 271.0f, 392.0f, 480.0f};
    // Helium diffuses faster: its half-time is the nitrogen one divided by this.
    static constexpr double helium_speedup = 2.65;
    static double hehalftime(int i) { return static_cast<double>(n2halftime[i]) / helium_speedup; }
    // The model's own value of ln 2, not the exact one.
    static constexpr double ln2 = 0.69314718;
    static constexpr float start_n2 = 24.75f;
    // The tolerance is the compartment's own M-value, the same for every gas:
    // no coefficients are weighed for it.
    static constexpr bool gas_coefficients = false;
    struct coefficients {};
    // A compartment below its M-value asks for no stop.
    static constexpr double lowest_tolerated = 0.0;
    // The bias scales each M-value's excess over this pressure; the graph
    // shows tensions and M-values above it.
    static constexpr double graph_baseline = 26.42;

    // The ambient pressure at the surface, ft absolute.
    static constexpr double surface_pressure = units::model_water.absolutefeet(0.0);

    // Inspired pressure of a gas fraction at `depth` ft, ft absolute.
    static double inspired(double depth, float fraction)
    {
        return breathing::inspired(fraction, units::model_water.absolutefeet(depth));
    }

    // The ceiling from the largest excess over an M-value (at least 0), ft.
    // Rounded once at the end, it is the float that a running maximum rounded
    // at every step would give: rounding is monotonic.
    static float feet(double largest) { return static_cast<float>(largest); }

    // Total tension tolerated at the surface, ft absolute, the bias applied.
    static float mvalue(int i, float bias)
    {
        // Before the bias.
        constexpr float surface_mvalue[12] = {100.0f, 81.8f, 71.5f, 63.7f, 55.9f, 50.7f,
                                              46.8f, 43.0f, 39.1f, 36.5f, 33.9f, 33.0f};
        return static_cast<float>((static_cast<double>(surface_mvalue[i]) - graph_baseline) *
                                      static_cast<double>(bias) + graph_baseline);
    }
};

// One tissue model over a table of compartments: the inert gas tensions, their
// loading at a depth, the ceiling, and the stop held minute by minute until
// the next stop is allowed. The table (table16.h, table12.h) gives the
// half-times, the starting tension and how a compartment's limit is read.
// The model reports depths and minutes; the caller charges the gas breathed.
#pragma once

#include <cstdint>

#include "gas/mixzhl.h"

template <class Table>
class tissues {
public:
    static constexpr int compartments = Table::compartments;

    float n2[compartments];    // nitrogen tension, in the table's unit of pressure
    float he[compartments];    // helium tension
    float mval[compartments];  // the graph's limit of each compartment, bias applied
    std::int16_t stopdepth;    // feet
    std::int16_t stoptime;     // minutes
    const mix* lastgas;        // gas of the most recent load or stop
    float bias;                // 1.0 neutral, smaller is more conservative
    float leftceiling;         // feet: what ceiling() gave once the last stop ended

    explicit tissues(float biaspick);
    // Starting tensions; the gas loaded last stays.
    void reset();
    // Breathes `gas` at `depth` feet for `time` minutes.
    int load(int depth, float time, const mix* gas);
    // Shallowest depth the diver may reach now, feet; never negative.
    float ceiling() const;
    // Holds the next stop, minute by minute on `gas`, until the ceiling is a
    // stop above it. Returns 0, the stop given up, when it outlasts its limit
    // (stoplimit_minutes); 1 otherwise.
    int stop(const mix* gas) { return stop(gas, ceiling()); }
    // The same, for a caller that knows the ceiling now: `entry` is what
    // ceiling() gives before the stop.
    int stop(const mix* gas, float entry);
    int stagedepth() const { return stopdepth; }
    int stagetime() const { return stoptime; }
    // Tension and M-value of compartment `tnumber` above the graph's baseline.
    float read(int tnumber) const;
    float getmval(int tnumber) const;

    // Half-times of compartment `i`, minutes.
    static double n2halftime(int i) { return static_cast<double>(Table::n2halftime[i]); }
    static double hehalftime(int i) { return Table::hehalftime(i); }
};

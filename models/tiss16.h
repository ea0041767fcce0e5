// The 16-compartment model: nitrogen and helium tensions in atmospheres
// absolute, tolerated pressures from the a and b coefficients of the gas
// breathed last, scaled by a conservatism factor.
#pragma once

#include <cstdint>

#include "gas/mixzhl.h"

class tiss16 {
public:
    static constexpr int compartments = 16;

    float n2[16];     // nitrogen tension, atm absolute
    float he[16];     // helium tension, atm absolute
    float thtn2[16];  // nitrogen half-time, minutes
    float ththe[16];  // helium half-time, minutes
    float mval[16];   // tension tolerated at 1 atm ambient, atm absolute
    std::int16_t stopdepth;  // feet
    std::int16_t stoptime;   // minutes
    mix* lastgas;     // gas of the most recent load; its coefficients set the ceiling
    float bias;       // 1.0 neutral, smaller is more conservative
    float leftceiling;  // feet: what ceiling() gave once the last stop ended

    explicit tiss16(float biaspick);
    // Starting tensions; the gas loaded last stays.
    void reset();
    // Breathes `gptr` at `depth` feet for `time` minutes and charges the gas.
    int load(int depth, float time, mix* gptr);
    // Shallowest depth the diver may reach now, feet; never negative.
    float ceiling();
    // Holds the next stop, minute by minute on `gas`, until the ceiling is
    // 10 ft above it. Returns 0, the stop given up, when it outlasts its
    // limit (stoplimit_minutes); 1 otherwise.
    int stop(mix* gas);
    // The same, for a caller that knows the ceiling now: `entry` is what
    // ceiling() gives before the stop.
    int stop(mix* gas, float entry);
    int stagedepth() { return stopdepth; }
    int stagetime() { return stoptime; }
    // Tension and M-value of compartment `tnumber` above a 0.8 atm baseline.
    float read(int tnumber);
    float getmval(int tnumber);
};

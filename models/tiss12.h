// The 12-compartment model: nitrogen and helium tensions in feet of sea
// water absolute, each compartment tolerating its M-value plus one foot per
// foot of depth, whatever gas was breathed.
#pragma once

#include <cstdint>

#include "gas/mixzhl.h"

class tiss12 {
public:
    static constexpr int compartments = 12;

    float n2[12];    // nitrogen tension, ft absolute
    float he[12];    // helium tension, ft absolute
    float tht[12];   // nitrogen half-time, minutes; helium's is 2.65 times shorter
    float mval[12];  // total tension tolerated at the surface, ft absolute
    std::int16_t stopdepth;  // feet
    std::int16_t stoptime;   // minutes
    float leftceiling;       // feet: what ceiling() gave once the last stop ended

    explicit tiss12(float bias);
    int reset();
    // Breathes the fractions of `pp` at `depth` feet for `time` minutes and
    // charges the gas.
    int load(int depth, float time, mix* pp);
    // Deepest excess of a compartment over its M-value, feet; never negative.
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
    // Tension and M-value of compartment `tnumber` above a 26.42 ft baseline.
    float read(int tnumber);
    float getmval(int tnumber);
};

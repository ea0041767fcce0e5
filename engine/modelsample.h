// The model's state at one moment of a plan, for pictures of it: where the
// diver is, the ceiling, and each compartment as the tissue graph shows it.
#pragma once

struct modelsample {
    double runtime;      // minutes from the start of the plan, exactly
    int depth;           // in the plan's unit, ft or m
    float ceiling;       // in the plan's unit, with the gradient factor at `depth`
    int compartments;    // 12 or 16 (ZH-L16C has 16)
    float load[16];      // compartmentload(i)
    float limit[16];     // compartmentlimit(i)
};

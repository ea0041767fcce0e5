// Gas setup: any of the nine gases redefined by its percentages, or
// optimised for a target depth from a narcotic depth and a highest PO2.
#pragma once

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <initializer_list>

#include "planner/planner.h"
#include "planner/windows.h"

struct gaspercent {
    float ppo2, pphe, ppn2;  // percentages 0..100
};

// Rounds a result into a float; false when it is no finite float, so that
// no infinity or NaN ever reaches a gas.
inline bool storedpercent(double value, float* stored)
{
    if (!(std::fabs(value) <= static_cast<double>(FLT_MAX)))
        return false;
    *stored = static_cast<float>(value);
    return std::isfinite(*stored);
}

// Oxygen from the highest PO2 at the target depth (at most 40 %), nitrogen
// giving at the target depth the narcotic pressure of air at the narcotic
// depth, helium the rest. The nitrogen's divisor takes 33 ft per atmosphere.
inline bool optimisedmix(float depth, float narcdepth, float maxppo2, gaspercent* result)
{
    const double d = depth, narc = narcdepth;
    if (!storedpercent(static_cast<double>(maxppo2) / (d / 33.44 + 1.0) * 100.0, &result->ppo2))
        return false;
    if (result->ppo2 > 40.0f)
        result->ppo2 = 40.0f;
    if (!storedpercent((narc / 33.44 + 1.0) * 0.79 / (d / 33.0 + 1.0) * 100.0, &result->ppn2))
        return false;
    const double o2 = result->ppo2;
    if (static_cast<double>(result->ppn2) + o2 > 100.0) {
        result->ppn2 = static_cast<float>(100.0 - o2);
        result->pphe = 0.0f;
    } else {
        result->pphe = static_cast<float>(100.0 - static_cast<double>(result->ppn2) - o2);
    }
    const double n2 = result->ppn2, he = result->pphe, sum = n2 + he + o2;
    for (const double part : {n2, he, o2})
        if (part < 0.0 || part > 100.0)
            return false;
    return sum <= 101.0 && sum >= -1.0;
}

inline void optimise(gaspercent* result)
{
    for (;;) {
        float depth = 0.0f, narcdepth = 0.0f, maxppo2 = 0.0f;
        console::print("\r\nDepth=");
        if (!console::readfloat(&depth))
            continue;
        console::print("Air END=");
        if (!console::readfloat(&narcdepth))
            continue;
        console::print("Max PPO2=");
        if (!console::readfloat(&maxppo2))
            continue;
        if (optimisedmix(depth, narcdepth, maxppo2, result))
            return;
    }
}

// Both percentages within 0 to 100 and together at most 100: a gas with a
// negative nitrogen fraction is refused.
inline void enterpercentages(gaspercent* result)
{
    for (;;) {
        console::print("\r\n%%O2=");
        if (!console::readfloat(&result->ppo2))
            continue;
        console::print("%%He=");
        if (!console::readfloat(&result->pphe))
            continue;
        const double o2 = result->ppo2, he = result->pphe;
        if (o2 < 0.0 || o2 > 100.0 || he < 0.0 || he > 100.0 || o2 + he > 100.0)
            continue;
        result->ppn2 = static_cast<float>(100.0 - o2 - he);
        return;
    }
}

inline void redefine(mix* gas, const gaspercent& p)
{
    // Adding zero makes a typed -0 plain 0, which no name may show as "-0".
    const double o2 = static_cast<double>(p.ppo2) + 0.0, he = static_cast<double>(p.pphe) + 0.0;
    gas->o2 = static_cast<float>(o2 / 100.0);
    gas->he = static_cast<float>(he / 100.0);
    gas->n2 = static_cast<float>((100.0 - o2 - he) / 100.0);
    // The 16-compartment model judges the gas by these coefficients.
    gas->weigh();
    if (p.ppn2 == 79.0f && p.pphe == 0.0f) {
        gas->rename("Air");
        return;
    }
    if (p.ppo2 == 100.0f) {
        gas->rename("100% O2");
        return;
    }
    char name[32];
    if (p.pphe == 0.0f)
        std::snprintf(name, sizeof name, "Nitrox %2.0f", o2);
    else
        std::snprintf(name, sizeof name, "TMX %2.0f%%O2/%2.0f%%He", o2, he);
    gas->rename(name);
}

template <class Model, int N>
void planner<Model, N>::gassetup()
{
    for (;;) {
        console::clearwindow();
        console::print("Gas Setup\r\n----------\r\n\r\n");
        for (int i = 0; i < 9; ++i)
            console::print("%c. %s\r\n", 'a' + i, m[i]->mixname);
        console::print("\r\nx. Exit\r\n\r\n");
        int mixnum = 0;
        do
            mixnum = console::readkey();
        while (!(mixnum >= 'a' && mixnum <= 'i') && mixnum != 'x');
        if (mixnum == 'x')
            return;
        console::print("\r\nOptimize (y/n)?");
        const int in2 = console::readkey();
        gaspercent chosen{};
        if (in2 == 'y' || in2 == 'Y')
            optimise(&chosen);
        else
            enterpercentages(&chosen);
        redefine(m[mixnum - 'a'], chosen);
    }
}

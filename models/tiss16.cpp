#include "models/tiss16.h"

#include <cmath>
#include <numbers>

#include "models/lanes.h"
#include "models/stopdepth.h"
#include "models/stoplimit.h"

namespace {

using lanes::pair;

constexpr float halftimes[16] = {2.65f, 7.94f, 12.2f, 18.5f, 26.5f, 37.0f, 53.0f, 79.0f,
                                 114.0f, 146.0f, 185.0f, 238.0f, 304.0f, 397.0f, 503.0f, 635.0f};
constexpr double feet_per_atm = 33.44;
// Helium diffuses faster: its half-times are the nitrogen ones divided by this.
constexpr double helium_speedup = 2.65;
constexpr float start_n2 = 0.75f;
// The last stop lasts until every compartment tolerates this ambient pressure.
constexpr double lowest_tolerated = 0.95;
// A tolerated pressure at or below 1 atm still asks for a stop at 10 ft.
constexpr double surfacing_margin = 0.05;
constexpr double graph_baseline = 0.8;

// Share of the gap to the inspired pressure that a compartment closes in `time`.
double uptake(float time, float halftime)
{
    return 1.0 - std::exp(-std::numbers::ln2 * static_cast<double>(time) / static_cast<double>(halftime));
}

float heliumhalftime(float halftime) { return static_cast<float>(static_cast<double>(halftime) / helium_speedup); }

// What depends on the half-times and the coefficients alone, the same for
// every model and every stop: worked out once, the first time it is needed.
struct constants {
    float ththe[16];
    double invb[16];      // 1 / b of nitrogen, the M-values' first term
    double minuten2[16];  // share of the gap that one minute closes
    double minutehe[16];
};

const constants& fixed()
{
    static const constants c = [] {
        constants k{};
        for (int i = 0; i < 16; ++i) {
            k.ththe[i] = heliumhalftime(halftimes[i]);
            k.invb[i] = 1.0 / static_cast<double>(fbn2[i]);
            k.minuten2[i] = uptake(1.0f, halftimes[i]);
            k.minutehe[i] = uptake(1.0f, k.ththe[i]);
        }
        return k;
    }();
    return c;
}

// Two compartments' tensions moved towards the inspired pressure, each
// rounded to the float it is stored as.
pair approach(pair tension, pair inspired, pair share) { return lanes::rounded(tension + (inspired - tension) * share); }

float inspired(int depth, float fraction)
{
    const double ambient = static_cast<double>(static_cast<float>(depth)) / feet_per_atm + 1.0;
    return static_cast<float>(ambient * static_cast<double>(fraction));
}

// A gas's a coefficients times the bias and its b coefficients, two
// compartments to a pair, as the ceiling applies them.
struct tolerance {
    pair a[8];
    pair b[8];
};

tolerance toleranceof(const mix& gas, float bias)
{
    tolerance t;
    const pair scale = lanes::both(static_cast<double>(bias));
    for (int k = 0; k < 8; ++k) {
        t.a[k] = lanes::widen(gas.fa + 2 * k) * scale;
        t.b[k] = lanes::widen(gas.fb + 2 * k);
    }
    return t;
}

// The ambient pressures that two compartments with these total tensions tolerate.
pair tolerated(pair inert, const tolerance& t, int k) { return (inert - t.a[k]) * t.b[k]; }

// The ceiling for the largest tolerated pressure, carried in double: 0.95 +
// 0.05 is exactly 1, so a clear ascent gives exactly 0 ft, and a pressure
// even a hair above 0.95 still asks for the stop at 10 ft.
float feet(double largest)
{
    if (largest <= 1.0)
        largest += surfacing_margin;
    return static_cast<float>(largest * feet_per_atm - feet_per_atm);
}

}  // namespace

tiss16::tiss16(float biaspick) : stopdepth(0), stoptime(0), lastgas(nullptr), bias(biaspick), leftceiling(0.0f)
{
    const constants& c = fixed();
    for (int i = 0; i < 16; ++i) {
        thtn2[i] = halftimes[i];
        ththe[i] = c.ththe[i];
        mval[i] = static_cast<float>(c.invb[i] + static_cast<double>(fan2[i]) * static_cast<double>(bias));
    }
    reset();
}

void tiss16::reset()
{
    for (int i = 0; i < 16; ++i) {
        n2[i] = start_n2;
        he[i] = 0.0f;
    }
}

int tiss16::load(int depth, float time, mix* gptr)
{
    lastgas = gptr;
    // A negative time (or one that is no number) would push the share past 1
    // and the tensions away from the inspired pressure without bound.
    if (!(time >= 0.0f))
        return 1;
    double sharen2[16];
    double sharehe[16];
    const double* byn2 = fixed().minuten2;
    const double* byhe = fixed().minutehe;
    if (time != 1.0f) {
        for (int i = 0; i < 16; ++i) {
            sharen2[i] = uptake(time, thtn2[i]);
            sharehe[i] = uptake(time, ththe[i]);
        }
        byn2 = sharen2;
        byhe = sharehe;
    }
    const pair ambn2 = lanes::both(static_cast<double>(inspired(depth, gptr->n2)));
    const pair ambhe = lanes::both(static_cast<double>(inspired(depth, gptr->he)));
    for (int i = 0; i < 16; i += 2) {
        lanes::narrow(n2 + i, approach(lanes::widen(n2 + i), ambn2, lanes::load(byn2 + i)));
        lanes::narrow(he + i, approach(lanes::widen(he + i), ambhe, lanes::load(byhe + i)));
    }
    gptr->use(depth, time);
    return 1;
}

float tiss16::ceiling()
{
    if (lastgas == nullptr)
        return 0.0f;
    const tolerance t = toleranceof(*lastgas, bias);
    pair largest = lanes::both(lowest_tolerated);
    for (int k = 0; k < 8; ++k)
        largest = lanes::raise(largest, tolerated(lanes::widen(n2 + 2 * k) + lanes::widen(he + 2 * k), t, k));
    return feet(lanes::larger(largest));
}

int tiss16::stop(mix* gas) { return stop(gas, ceiling()); }

int tiss16::stop(mix* gas, float entry)
{
    stoptime = 0;
    leftceiling = entry;
    stopdepth = stopdepth_for(entry);
    const double grid = stopdepth;
    if (!(grid < static_cast<double>(entry) + 10.0))
        return 1;
    // Every minute of the stop is load(stopdepth, 1.0, gas): its inspired
    // pressures, the gas's coefficients and one minute's charge, once. The
    // tensions stay in pairs of doubles, each the float it is stored as.
    const pair ambn2 = lanes::both(static_cast<double>(inspired(stopdepth, gas->n2)));
    const pair ambhe = lanes::both(static_cast<double>(inspired(stopdepth, gas->he)));
    const tolerance t = toleranceof(*gas, bias);
    const mix::minute charge = gas->oneminute(stopdepth);
    const double* minuten2 = fixed().minuten2;
    const double* minutehe = fixed().minutehe;
    pair tn2[8];
    pair the[8];
    for (int k = 0; k < 8; ++k) {
        tn2[k] = lanes::widen(n2 + 2 * k);
        the[k] = lanes::widen(he + 2 * k);
    }
    float cuft = gas->cuft;
    float dose = gas->cnsdose;
    lastgas = gas;
    // Each minute's ceiling is the one ceiling() gives on the stored tensions.
    float now = entry;
    std::int16_t minutes = 0;
    int held = 1;
    for (;;) {
        if (minutes > stoplimit_minutes) {
            held = 0;
            break;
        }
        minutes = static_cast<std::int16_t>(minutes + 1);
        pair largest = lanes::both(lowest_tolerated);
        for (int k = 0; k < 8; ++k) {
            tn2[k] = approach(tn2[k], ambn2, lanes::load(minuten2 + 2 * k));
            the[k] = approach(the[k], ambhe, lanes::load(minutehe + 2 * k));
            largest = lanes::raise(largest, tolerated(tn2[k] + the[k], t, k));
        }
        cuft = mix::add(cuft, charge.volume);
        if (charge.dosed)
            dose = mix::add(dose, charge.dose);
        // The test of the next pass, with this minute's ceiling.
        now = feet(lanes::larger(largest));
        if (!(grid < static_cast<double>(now) + 10.0))
            break;
    }
    for (int k = 0; k < 8; ++k) {
        lanes::narrow(n2 + 2 * k, tn2[k]);
        lanes::narrow(he + 2 * k, the[k]);
    }
    stoptime = minutes;
    gas->cuft = cuft;
    gas->cnsdose = dose;
    leftceiling = now;
    return held;
}

float tiss16::read(int tnumber)
{
    return static_cast<float>(static_cast<double>(n2[tnumber]) + static_cast<double>(he[tnumber]) - graph_baseline);
}

float tiss16::getmval(int tnumber) { return static_cast<float>(static_cast<double>(mval[tnumber]) - graph_baseline); }

#include "models/tiss12.h"

#include <cmath>

#include "models/lanes.h"
#include "models/stopdepth.h"
#include "models/stoplimit.h"

namespace {

using lanes::pair;

constexpr float halftimes[12] = {5.0f, 11.0f, 17.0f, 24.0f, 37.0f, 61.0f,
                                 87.0f, 125.0f, 197.0f, 271.0f, 392.0f, 480.0f};
// Total tension tolerated at the surface before the conservatism factor, ft absolute.
constexpr float mvalues[12] = {100.0f, 81.8f, 71.5f, 63.7f, 55.9f, 50.7f,
                               46.8f, 43.0f, 39.1f, 36.5f, 33.9f, 33.0f};

// The surface pressure added to the depth, ft of sea water.
constexpr double surface_feet = 33.44;
// Helium diffuses faster: its half-times are the nitrogen ones divided by this.
constexpr double helium_speedup = 2.65;
// The model's own value of ln 2, not the exact one.
constexpr double ln2 = 0.69314718;
constexpr float start_n2 = 24.75f;
// The factor scales each M-value's excess over this pressure; also the graph's baseline.
constexpr double pivot = 26.42;

// Share of the gap to the inspired pressure that a compartment closes in `time`.
double uptake(float time, double halftime)
{
    return 1.0 - std::exp(-ln2 * static_cast<double>(time) / halftime);
}

// One minute's shares of every compartment, the same for every model and
// every stop: worked out once, the first time they are needed.
struct constants {
    double n2[12];
    double he[12];
};

const constants& fixed()
{
    static const constants m = [] {
        constants k{};
        for (int i = 0; i < 12; ++i) {
            const double halftime = static_cast<double>(halftimes[i]);
            k.n2[i] = uptake(1.0f, halftime);
            k.he[i] = uptake(1.0f, halftime / helium_speedup);
        }
        return k;
    }();
    return m;
}

// Two compartments' tensions moved towards the inspired pressure, each
// rounded to the float it is stored as.
pair approach(pair tension, pair inspired, pair share) { return lanes::rounded(tension + (inspired - tension) * share); }

double inspired(int depth, float fraction)
{
    return (static_cast<double>(depth) + surface_feet) * static_cast<double>(fraction);
}

// The excesses of two compartments over their M-values.
pair excess(pair n2, pair he, pair mval) { return n2 + he - mval; }

// The ceiling from the largest excess (at least 0). Rounded once at the end,
// it is the float that a running maximum rounded at every step would give:
// rounding to a float is monotonic, so it never puts two values in the
// other order, at most makes them equal.
float ceilingof(double largest) { return static_cast<float>(largest); }

}  // namespace

tiss12::tiss12(float bias) : stopdepth(0), stoptime(0), leftceiling(0.0f)
{
    for (int i = 0; i < 12; ++i) {
        tht[i] = halftimes[i];
        mval[i] = static_cast<float>((static_cast<double>(mvalues[i]) - pivot) * static_cast<double>(bias) + pivot);
    }
    reset();
}

int tiss12::reset()
{
    for (int i = 0; i < 12; ++i) {
        n2[i] = start_n2;
        he[i] = 0.0f;
    }
    return 1;
}

int tiss12::load(int depth, float time, mix* pp)
{
    // A negative time (or one that is no number) would push the share past 1
    // and the tensions away from the inspired pressure without bound.
    if (!(time >= 0.0f))
        return 1;
    double sharen2[12];
    double sharehe[12];
    const double* byn2 = fixed().n2;
    const double* byhe = fixed().he;
    if (time != 1.0f) {
        for (int i = 0; i < 12; ++i) {
            const double halftime = static_cast<double>(tht[i]);
            sharen2[i] = uptake(time, halftime);
            sharehe[i] = uptake(time, halftime / helium_speedup);
        }
        byn2 = sharen2;
        byhe = sharehe;
    }
    const pair ambn2 = lanes::both(inspired(depth, pp->n2));
    const pair ambhe = lanes::both(inspired(depth, pp->he));
    for (int i = 0; i < 12; i += 2) {
        lanes::narrow(n2 + i, approach(lanes::widen(n2 + i), ambn2, lanes::load(byn2 + i)));
        lanes::narrow(he + i, approach(lanes::widen(he + i), ambhe, lanes::load(byhe + i)));
    }
    pp->use(depth, time);
    return 1;
}

float tiss12::ceiling()
{
    pair largest = lanes::both(0.0);
    for (int i = 0; i < 12; i += 2)
        largest = lanes::raise(largest, excess(lanes::widen(n2 + i), lanes::widen(he + i), lanes::widen(mval + i)));
    return ceilingof(lanes::larger(largest));
}

int tiss12::stop(mix* gas) { return stop(gas, ceiling()); }

int tiss12::stop(mix* gas, float entry)
{
    stoptime = 0;
    leftceiling = entry;
    stopdepth = stopdepth_for(entry);
    const double grid = stopdepth;
    if (!(grid < static_cast<double>(entry) + 10.0))
        return 1;
    // Every minute of the stop is load(stopdepth, 1.0, gas): its inspired
    // pressures and one minute's charge, once. The tensions stay in pairs of
    // doubles, each the float it is stored as.
    const pair ambn2 = lanes::both(inspired(stopdepth, gas->n2));
    const pair ambhe = lanes::both(inspired(stopdepth, gas->he));
    const mix::minute charge = gas->oneminute(stopdepth);
    const double* minuten2 = fixed().n2;
    const double* minutehe = fixed().he;
    pair tn2[6];
    pair the[6];
    pair limit[6];
    for (int k = 0; k < 6; ++k) {
        tn2[k] = lanes::widen(n2 + 2 * k);
        the[k] = lanes::widen(he + 2 * k);
        limit[k] = lanes::widen(mval + 2 * k);
    }
    float cuft = gas->cuft;
    float dose = gas->cnsdose;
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
        pair largest = lanes::both(0.0);
        for (int k = 0; k < 6; ++k) {
            tn2[k] = approach(tn2[k], ambn2, lanes::load(minuten2 + 2 * k));
            the[k] = approach(the[k], ambhe, lanes::load(minutehe + 2 * k));
            largest = lanes::raise(largest, excess(tn2[k], the[k], limit[k]));
        }
        cuft = mix::add(cuft, charge.volume);
        if (charge.dosed)
            dose = mix::add(dose, charge.dose);
        // The test of the next pass, with this minute's ceiling.
        now = ceilingof(lanes::larger(largest));
        if (!(grid < static_cast<double>(now) + 10.0))
            break;
    }
    for (int k = 0; k < 6; ++k) {
        lanes::narrow(n2 + 2 * k, tn2[k]);
        lanes::narrow(he + 2 * k, the[k]);
    }
    stoptime = minutes;
    gas->cuft = cuft;
    gas->cnsdose = dose;
    leftceiling = now;
    return held;
}

float tiss12::read(int tnumber)
{
    return static_cast<float>(static_cast<double>(n2[tnumber]) + static_cast<double>(he[tnumber]) - pivot);
}

float tiss12::getmval(int tnumber) { return static_cast<float>(static_cast<double>(mval[tnumber]) - pivot); }

#include "models/tiss12.h"

#include <cmath>

#include "models/stopdepth.h"
#include "models/stoplimit.h"

namespace {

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

float approach(float tension, double inspired, double share)
{
    const double t = static_cast<double>(tension);
    return static_cast<float>(t + (inspired - t) * share);
}

double inspired(int depth, float fraction)
{
    return (static_cast<double>(depth) + surface_feet) * static_cast<double>(fraction);
}

}  // namespace

tiss12::tiss12(float bias) : stopdepth(0), stoptime(0)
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
    const double ambn2 = inspired(depth, pp->n2);
    const double ambhe = inspired(depth, pp->he);
    for (int i = 0; i < 12; ++i) {
        const double halftime = static_cast<double>(tht[i]);
        n2[i] = approach(n2[i], ambn2, uptake(time, halftime));
        he[i] = approach(he[i], ambhe, uptake(time, halftime / helium_speedup));
    }
    pp->use(depth, time);
    return 1;
}

float tiss12::ceiling()
{
    float excess = 0.0f;
    for (int i = 0; i < 12; ++i) {
        const double d = static_cast<double>(n2[i]) + static_cast<double>(he[i]) - static_cast<double>(mval[i]);
        if (d > static_cast<double>(excess))
            excess = static_cast<float>(d);
    }
    return excess;
}

int tiss12::stop(mix* gas)
{
    stoptime = 0;
    stopdepth = stopdepth_for(ceiling());
    // Every minute of the stop is the same exposure, so its inspired
    // pressures and shares are those of load(stopdepth, 1.0, gas), once.
    const double ambn2 = inspired(stopdepth, gas->n2);
    const double ambhe = inspired(stopdepth, gas->he);
    double sharen2[12];
    double sharehe[12];
    for (int i = 0; i < 12; ++i) {
        const double halftime = static_cast<double>(tht[i]);
        sharen2[i] = uptake(1.0f, halftime);
        sharehe[i] = uptake(1.0f, halftime / helium_speedup);
    }
    while (static_cast<double>(stopdepth) < static_cast<double>(ceiling()) + 10.0) {
        if (stoptime > stoplimit_minutes)
            return 0;
        stoptime = static_cast<std::int16_t>(stoptime + 1);
        for (int i = 0; i < 12; ++i) {
            n2[i] = approach(n2[i], ambn2, sharen2[i]);
            he[i] = approach(he[i], ambhe, sharehe[i]);
        }
        gas->use(stopdepth, 1.0f);
    }
    return 1;
}

int tiss12::stagedepth() { return stopdepth; }

int tiss12::stagetime() { return stoptime; }

float tiss12::read(int tnumber)
{
    return static_cast<float>(static_cast<double>(n2[tnumber]) + static_cast<double>(he[tnumber]) - pivot);
}

float tiss12::getmval(int tnumber) { return static_cast<float>(static_cast<double>(mval[tnumber]) - pivot); }

#include "models/tiss16.h"

#include <cmath>
#include <numbers>

#include "models/stopdepth.h"
#include "models/stoplimit.h"

namespace {

constexpr float halftimes[16] = {2.65f, 7.94f, 12.2f, 18.5f, 26.5f, 37.0f, 53.0f, 79.0f,
                                 114.0f, 146.0f, 185.0f, 238.0f, 304.0f, 397.0f, 503.0f, 635.0f};
constexpr double feet_per_atm = 33.44;
// Helium diffuses faster: its half-times are the nitrogen ones divided by this.
constexpr double helium_speedup = 2.65;
constexpr float start_n2 = 0.75f;
// The last stop lasts until every compartment tolerates this ambient pressure.
constexpr float lowest_tolerated = 0.95f;
// A tolerated pressure at or below 1 atm still asks for a stop at 10 ft.
constexpr double surfacing_margin = 0.05;
constexpr double graph_baseline = 0.8;

// Share of the gap to the inspired pressure that a compartment closes in `time`.
double uptake(float time, float halftime)
{
    return 1.0 - std::exp(-std::numbers::ln2 * static_cast<double>(time) / static_cast<double>(halftime));
}

float approach(float tension, float inspired, double share)
{
    const double t = static_cast<double>(tension);
    return static_cast<float>(t + (static_cast<double>(inspired) - t) * share);
}

float inspired(int depth, float fraction)
{
    const double ambient = static_cast<double>(static_cast<float>(depth)) / feet_per_atm + 1.0;
    return static_cast<float>(ambient * static_cast<double>(fraction));
}

}  // namespace

tiss16::tiss16(float biaspick) : stopdepth(0), stoptime(0), lastgas(nullptr), bias(biaspick)
{
    for (int i = 0; i < 16; ++i) {
        thtn2[i] = halftimes[i];
        ththe[i] = static_cast<float>(static_cast<double>(halftimes[i]) / helium_speedup);
        mval[i] = static_cast<float>(1.0 / static_cast<double>(fbn2[i]) +
                                     static_cast<double>(fan2[i]) * static_cast<double>(bias));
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
    const float ambn2 = inspired(depth, gptr->n2);
    const float ambhe = inspired(depth, gptr->he);
    for (int i = 0; i < 16; ++i) {
        n2[i] = approach(n2[i], ambn2, uptake(time, thtn2[i]));
        he[i] = approach(he[i], ambhe, uptake(time, ththe[i]));
    }
    gptr->use(depth, time);
    return 1;
}

float tiss16::ceiling()
{
    if (lastgas == nullptr)
        return 0.0f;
    // Held as a float at every step: 0.95f raised by the margin rounds to
    // exactly 1 atm, so a clear ascent gives a ceiling of exactly 0 ft.
    float m = lowest_tolerated;
    for (int i = 0; i < 16; ++i) {
        const double tolerated =
            (static_cast<double>(n2[i]) + static_cast<double>(he[i]) -
             static_cast<double>(lastgas->fa[i]) * static_cast<double>(bias)) *
            static_cast<double>(lastgas->fb[i]);
        if (tolerated > static_cast<double>(m))
            m = static_cast<float>(tolerated);
    }
    if (m <= 1.0f)
        m = static_cast<float>(static_cast<double>(m) + surfacing_margin);
    return static_cast<float>(static_cast<double>(m) * feet_per_atm - feet_per_atm);
}

int tiss16::stop(mix* gas)
{
    stoptime = 0;
    stopdepth = stopdepth_for(ceiling());
    // Every minute of the stop is the same exposure, so its inspired
    // pressures and shares are those of load(stopdepth, 1.0, gas), once.
    const float ambn2 = inspired(stopdepth, gas->n2);
    const float ambhe = inspired(stopdepth, gas->he);
    double sharen2[16];
    double sharehe[16];
    for (int i = 0; i < 16; ++i) {
        sharen2[i] = uptake(1.0f, thtn2[i]);
        sharehe[i] = uptake(1.0f, ththe[i]);
    }
    while (static_cast<double>(stopdepth) < static_cast<double>(ceiling()) + 10.0) {
        if (stoptime > stoplimit_minutes)
            return 0;
        stoptime = static_cast<std::int16_t>(stoptime + 1);
        lastgas = gas;
        for (int i = 0; i < 16; ++i) {
            n2[i] = approach(n2[i], ambn2, sharen2[i]);
            he[i] = approach(he[i], ambhe, sharehe[i]);
        }
        gas->use(stopdepth, 1.0f);
    }
    return 1;
}

int tiss16::stagedepth() { return stopdepth; }

int tiss16::stagetime() { return stoptime; }

float tiss16::read(int tnumber)
{
    return static_cast<float>(static_cast<double>(n2[tnumber]) + static_cast<double>(he[tnumber]) - graph_baseline);
}

float tiss16::getmval(int tnumber) { return static_cast<float>(static_cast<double>(mval[tnumber]) - graph_baseline); }

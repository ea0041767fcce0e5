#include "models/zhl16c.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

constexpr int compartments = zhl16c::compartments;

// Share of the gap to the inspired pressure that a compartment of this
// half-time closes in `minutes`.
double share(double minutes, double halftime)
{
    return 1.0 - std::exp(-std::numbers::ln2 * minutes / halftime);
}

// One minute's shares, the same for every stop: worked out once, the first
// time a stop needs them.
struct minuteshares {
    double n2[compartments];
    double he[compartments];
};

const minuteshares& oneminute()
{
    static const minuteshares shares = [] {
        minuteshares s{};
        for (int i = 0; i < compartments; ++i) {
            s.n2[i] = share(1.0, zhl16c::n2halftime(i));
            s.he[i] = share(1.0, zhl16c::hehalftime(i));
        }
        return s;
    }();
    return shares;
}

// 1/k = half-time / ln 2 of each compartment, minutes: divided when the
// program is built, so that a travel divides by nothing.
constexpr auto timeconstants = [](const float (&halftimes)[16]) {
    std::array<double, 16> tau{};
    for (int i = 0; i < 16; ++i)
        tau[i] = static_cast<double>(halftimes[i]) / std::numbers::ln2;
    return tau;
};
constexpr std::array<double, 16> n2tau = timeconstants(zhl16c_table::n2halftime);
constexpr std::array<double, 16> hetau = timeconstants(zhl16c_table::hehalftime);

// The part of a tension after a travel of `minutes` that does not depend on
// where it started: with the inspired pressure starting at Pi and changing by
// R a minute, the Schreiner equation
//   P = Pi + R (t - 1/k) - (Pi - P0 - R/k) e^(-k t)
// is e^(-k t) P0 plus Pi + R (t - 1/k) - (Pi - R/k) e^(-k t), `left` = e^(-k t).
double arrival(double inspired, double rate, double minutes, double tau, double left)
{
    return inspired + rate * (minutes - tau) - (inspired - rate * tau) * left;
}

// A tension after that travel, as the float it is stored as.
float schreiner(float tension, double inspired, double rate, double minutes, double tau, double left)
{
    return static_cast<float>(left * static_cast<double>(tension) + arrival(inspired, rate, minutes, tau, left));
}

}  // namespace

zhl16c::zhl16c(double surfacebar, double barpermetre)
    : travelled{}, surface(surfacebar), permetre(barpermetre), held(0), left(0.0), lead(0)
{
    reset();
}

void zhl16c::reset()
{
    const float start = static_cast<float>((surface - zhl16c_table::water_vapour) * zhl16c_table::air_n2);
    for (int i = 0; i < compartments; ++i) {
        n2[i] = start;
        he[i] = 0.0f;
    }
}

void zhl16c::load(units::depth at, float minutes, const mix* gas)
{
    // A negative time would give a share below 0, moving the tensions away
    // from the inspired pressure without bound; one that is no number would
    // leave them no numbers.
    if (!(minutes >= 0.0f))
        return;
    const double time = static_cast<double>(minutes);
    const double byn2 = inspired(at, gas->n2);
    const double byhe = inspired(at, gas->he);
    for (int i = 0; i < compartments; ++i) {
        n2[i] = static_cast<float>(approach(static_cast<double>(n2[i]), byn2, share(time, n2halftime(i))));
        he[i] = static_cast<float>(approach(static_cast<double>(he[i]), byhe, share(time, hehalftime(i))));
    }
}

void zhl16c::travel(units::depth from, units::depth to, double minutes, const mix* gas)
{
    // No time, no change; the rate below divides by it. An endless one ends
    // saturated at `to`, where the equation would take 0 times infinity.
    if (!(minutes > 0.0))
        return;
    if (std::isinf(minutes)) {
        load(to, std::numeric_limits<float>::infinity(), gas);
        return;
    }
    const double n2from = inspired(from, gas->n2);
    const double hefrom = inspired(from, gas->he);
    const double n2rate = (inspired(to, gas->n2) - n2from) / minutes;
    const double herate = (inspired(to, gas->he) - hefrom) / minutes;
    remember(minutes);
    for (int i = 0; i < compartments; ++i) {
        n2[i] = schreiner(n2[i], n2from, n2rate, minutes, n2tau[i], travelled.n2[i]);
        he[i] = schreiner(he[i], hefrom, herate, minutes, hetau[i], travelled.he[i]);
    }
}

double zhl16c::ceilingwith(const double* tn2, const double* the, double gf) const
{
    double tol[compartments];
    tolerated(tn2, the, factorof(gf), tol);
    return depthof(largest(tol));
}

#if defined(__x86_64__)
double zhl16c::ceilingfours(double gf) const
{
    double tn2[compartments];
    double the[compartments];
    widenfours(n2, tn2);
    widenfours(he, the);
    return ceilingwith(tn2, the, gf);
}
#endif

double zhl16c::ceiling(double gf) const
{
#if defined(__x86_64__)
    if (lanewidth::fours())
        return ceilingfours(gf);
#endif
    double tn2[compartments];
    double the[compartments];
    widen(n2, tn2);
    widen(he, the);
    return ceilingwith(tn2, the, gf);
}

void zhl16c::planof(stopplan* plan, const mix* gas, units::depth at, double until, double gf) const
{
    const minuteshares& shares = oneminute();
    // Filled here, member by member; the travel's arrays only by travelafter.
    stopplan& s = *plan;  // cppcheck-suppress uninitvar
    s.inspired_n2 = inspired(at, gas->n2);
    s.inspired_he = inspired(at, gas->he);
    s.share_n2 = shares.n2;
    s.share_he = shares.he;
    s.gf = factorof(gf);
    // Below every ceiling, which a vacuum bounds: an `until` that is no
    // number is never cleared.
    s.clear = std::isnan(until) ? -std::numeric_limits<double>::infinity() : until;
    // A millionth of a millibar above the pressure of `clear`: far above the
    // rounding of a ceiling and of the lead's measure (parts in 10^15 of the
    // tensions), so that no minute that clears is taken for one that cannot.
    // Kept between 1 bar below a vacuum, which no ceiling reaches, and a
    // million bar, which no tension does, so that the measure stays a number.
    constexpr double hair = 1e-9;
    const double beyond = std::clamp(pressureof(s.clear) + hair, -1.0, 1e6);
    s.beyond_rest = beyond * (1.0 - s.gf);
    s.beyond_gf = beyond * s.gf;
    s.travels = false;
}

// The Schreiner equation after `minutes` from a tension t, with k = ln 2 /
// half-time and the inspired pressure starting at Pi and changing by R a
// minute: Pi + R (t' - 1/k) - (Pi - t - R/k) e^(-k t'), which is
// e^(-k t') t + Pi + R (t' - 1/k) - (Pi - R/k) e^(-k t').
void zhl16c::travelafter(stopplan* s, const mix* gas, units::depth at, units::depth to, double minutes)
{
    if (!(minutes > 0.0) || !std::isfinite(minutes))
        return;
    remember(minutes);
    s->travels = true;
    s->keep_n2 = travelled.n2;
    s->keep_he = travelled.he;
    const double n2from = inspired(at, gas->n2), hefrom = inspired(at, gas->he);
    const double n2rate = (inspired(to, gas->n2) - n2from) / minutes;
    const double herate = (inspired(to, gas->he) - hefrom) / minutes;
    for (int i = 0; i < compartments; ++i) {
        s->add_n2[i] = arrival(n2from, n2rate, minutes, n2tau[i], travelled.n2[i]);
        s->add_he[i] = arrival(hefrom, herate, minutes, hetau[i], travelled.he[i]);
    }
}

void zhl16c::remember(double minutes)
{
    if (minutes == travelled.minutes)
        return;
    travelled.minutes = minutes;
    for (int i = 0; i < compartments; ++i) {
        travelled.n2[i] = std::exp(-(std::numbers::ln2 / n2halftime(i)) * minutes);
        travelled.he[i] = std::exp(-(std::numbers::ln2 / hehalftime(i)) * minutes);
    }
}

float zhl16c::read(int i) const
{
    if (i < 0 || i >= compartments)
        return 0.0f;
    return static_cast<float>(static_cast<double>(n2[i]) + static_cast<double>(he[i]) - zhl16c_table::graph_baseline);
}

float zhl16c::getmval(int i) const
{
    if (i < 0 || i >= compartments)
        return 0.0f;
    return static_cast<float>(zhl16c_table::n2a_wide[i] + surface / zhl16c_table::n2b_wide[i] -
                              zhl16c_table::graph_baseline);
}

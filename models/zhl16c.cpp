#include "models/zhl16c.h"

#include <algorithm>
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

// A tension after `minutes` of an inspired pressure starting at `inspired`
// and changing by `rate` a minute (the Schreiner equation), k = ln 2 / half-time:
//   P = Pi + R (t - 1/k) - (Pi - P0 - R/k) e^(-k t).
float schreiner(float tension, double inspired, double rate, double minutes, double halftime)
{
    const double k = std::numbers::ln2 / halftime;
    const double start = static_cast<double>(tension);
    return static_cast<float>(inspired + rate * (minutes - 1.0 / k) -
                              (inspired - start - rate / k) * std::exp(-k * minutes));
}

}  // namespace

zhl16c::zhl16c(double surfacebar, double barpermetre)
    : surface(surfacebar), permetre(barpermetre), held(0), left(0.0), lead(0)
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
    for (int i = 0; i < compartments; ++i) {
        n2[i] = schreiner(n2[i], n2from, n2rate, minutes, n2halftime(i));
        he[i] = schreiner(he[i], hefrom, herate, minutes, hehalftime(i));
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

zhl16c::stopplan zhl16c::planof(const mix* gas, units::depth at, double until, double gf) const
{
    const minuteshares& shares = oneminute();
    stopplan s;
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
    for (int i = 0; i < compartments; ++i) {
        s.keep_n2[i] = s.keep_he[i] = 1.0;
        s.add_n2[i] = s.add_he[i] = 0.0;
    }
    return s;
}

// The Schreiner equation after `minutes` from a tension t, with k = ln 2 /
// half-time and the inspired pressure starting at Pi and changing by R a
// minute: Pi + R (t' - 1/k) - (Pi - t - R/k) e^(-k t'), which is
// e^(-k t') t + Pi + R (t' - 1/k) - (Pi - R/k) e^(-k t').
void zhl16c::travelafter(stopplan* s, const mix* gas, units::depth at, units::depth to, double minutes) const
{
    if (!(minutes > 0.0) || !std::isfinite(minutes))
        return;
    s->travels = true;
    const double n2from = inspired(at, gas->n2), hefrom = inspired(at, gas->he);
    const double n2rate = (inspired(to, gas->n2) - n2from) / minutes;
    const double herate = (inspired(to, gas->he) - hefrom) / minutes;
    const auto linear = [minutes](double halftime, double from, double rate, double* keep, double* add) {
        const double k = std::numbers::ln2 / halftime;
        const double left = std::exp(-k * minutes);
        *keep = left;
        *add = from + rate * (minutes - 1.0 / k) - (from - rate / k) * left;
    };
    for (int i = 0; i < compartments; ++i) {
        linear(n2halftime(i), n2from, n2rate, &s->keep_n2[i], &s->add_n2[i]);
        linear(hehalftime(i), hefrom, herate, &s->keep_he[i], &s->add_he[i]);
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

#include "models/zhl16c.h"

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

// A tension moved towards the inspired pressure by `part` of the gap, rounded once.
float approach(float tension, double inspired, double part)
{
    const double t = static_cast<double>(tension);
    return static_cast<float>(t + (inspired - t) * part);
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

zhl16c::zhl16c(double surfacebar, double barpermetre) : surface(surfacebar), permetre(barpermetre), held(0), left(0.0)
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

double zhl16c::inspired(units::depth at, float fraction) const
{
    const double ambient = surface + at.inmetres() * permetre;
    return (ambient - zhl16c_table::water_vapour) * static_cast<double>(fraction);
}

void zhl16c::load(units::depth at, float minutes, const mix* gas)
{
    // A negative time (or one that is no number) would push the share past
    // 1 and the tensions away from the inspired pressure without bound.
    if (!(minutes >= 0.0f))
        return;
    const double time = static_cast<double>(minutes);
    const double byn2 = inspired(at, gas->n2);
    const double byhe = inspired(at, gas->he);
    for (int i = 0; i < compartments; ++i) {
        n2[i] = approach(n2[i], byn2, share(time, n2halftime(i)));
        he[i] = approach(he[i], byhe, share(time, hehalftime(i)));
    }
}

void zhl16c::travel(units::depth from, units::depth to, double minutes, const mix* gas)
{
    // No time, no change; the rate below divides by it.
    if (!(minutes > 0.0))
        return;
    const double n2from = inspired(from, gas->n2);
    const double hefrom = inspired(from, gas->he);
    const double n2rate = (inspired(to, gas->n2) - n2from) / minutes;
    const double herate = (inspired(to, gas->he) - hefrom) / minutes;
    for (int i = 0; i < compartments; ++i) {
        n2[i] = schreiner(n2[i], n2from, n2rate, minutes, n2halftime(i));
        he[i] = schreiner(he[i], hefrom, herate, minutes, hehalftime(i));
    }
}

zhl16c::limits zhl16c::limitsof(double gf)
{
    limits t;
    const double rest = 1.0 - gf;
    for (int i = 0; i < compartments; ++i) {
        t.ga_n2[i] = gf * static_cast<double>(zhl16c_table::n2a[i]);
        t.ga_he[i] = gf * static_cast<double>(zhl16c_table::hea[i]);
        t.d_n2[i] = gf + rest * zhl16c_table::n2b_wide[i];
        t.d_he[i] = gf + rest * zhl16c_table::heb_wide[i];
    }
    return t;
}

double zhl16c::ceiling(double gf) const
{
    const limits t = limitsof(gf);
    double tol[compartments];
    for (int i = 0; i < compartments; ++i)
        tol[i] = tolerated(static_cast<double>(n2[i]), static_cast<double>(he[i]), t, i);
    return depthof(largest(tol));
}

zhl16c::stopplan zhl16c::planof(const mix* gas, units::depth at, double until, double gf) const
{
    stopplan s;
    s.inspired_n2 = inspired(at, gas->n2);
    s.inspired_he = inspired(at, gas->he);
    const minuteshares& shares = oneminute();
    for (int i = 0; i < compartments; ++i) {
        s.share_n2[i] = shares.n2[i];
        s.share_he[i] = shares.he[i];
    }
    s.tolerance = limitsof(gf);
    // Below every ceiling, which a vacuum bounds: the stop never clears.
    s.clear = std::isnan(until) ? -std::numeric_limits<double>::infinity() : until;
    return s;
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
    return static_cast<float>(static_cast<double>(zhl16c_table::n2a[i]) + surface / zhl16c_table::n2b_wide[i] -
                              zhl16c_table::graph_baseline);
}

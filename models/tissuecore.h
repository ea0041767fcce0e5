// The arithmetic that every tissue model shares, for the model core
// (tissues.h) alone: shares of a gap closed in a time, one minute's shares,
// compartments moved two at a time, and a compartment's measure against its
// limit.
#pragma once

#include <cmath>

#include "models/lanes.h"

namespace tissuecore {

using lanes::pair;

// Share of the gap to the inspired pressure that a compartment closes in `time`.
template <class Table>
double uptake(float time, double halftime)
{
    return 1.0 - std::exp(-Table::ln2 * static_cast<double>(time) / halftime);
}

// One minute's shares of every compartment, the same for every model and
// every stop: worked out once, the first time they are needed.
template <class Table>
struct minuteshares {
    double n2[Table::compartments];
    double he[Table::compartments];
};

template <class Table>
const minuteshares<Table>& oneminute()
{
    static const minuteshares<Table> shares = [] {
        minuteshares<Table> s{};
        for (int i = 0; i < Table::compartments; ++i) {
            s.n2[i] = uptake<Table>(1.0f, static_cast<double>(Table::n2halftime[i]));
            s.he[i] = uptake<Table>(1.0f, Table::hehalftime(i));
        }
        return s;
    }();
    return shares;
}

// Two compartments' tensions moved towards the inspired pressure, each
// rounded to the float it is stored as.
inline pair approach(pair tension, pair inspired, pair share) { return lanes::rounded(tension + (inspired - tension) * share); }

// What a compartment's total inert tension is measured against, two
// compartments to a pair: with the gas's coefficients, a times the bias and
// b; otherwise the compartment's M-value alone.
template <class Table>
struct tolerance {
    static constexpr int pairs = Table::compartments / 2;
    pair a[pairs];
    pair b[pairs];
};

// With a gradient factor g below 1 a compartment tolerates only g times the
// supersaturation the model allows: with the gas's coefficients the ambient
// pressure (P - g a) / (g / b - g + 1); with M-values an excess of g times
// the M-value's over the surface pressure. At g = 1 both are the model as
// it is, and it is then worked out as the model always has been. `gas` is
// the table's coefficients weighed for the gas breathed.
template <class Table>
tolerance<Table> toleranceof(const float* mval, float bias, const typename Table::coefficients& gas, double factor)
{
    tolerance<Table> t;
    const pair g = lanes::both(factor);
    const pair one = lanes::both(1.0);
    if constexpr (Table::gas_coefficients) {
        const pair scale = lanes::both(static_cast<double>(bias));
        for (int k = 0; k < t.pairs; ++k) {
            t.a[k] = lanes::widen(gas.a + 2 * k) * scale;
            t.b[k] = lanes::widen(gas.b + 2 * k);
            if (factor != 1.0) {
                t.a[k] = t.a[k] * g;
                t.b[k] = one / (g / t.b[k] - g + one);
            }
        }
    } else {
        const pair surface = lanes::both(Table::surface_pressure);
        for (int k = 0; k < t.pairs; ++k) {
            t.a[k] = lanes::widen(mval + 2 * k);
            if (factor != 1.0)
                t.a[k] = surface + (t.a[k] - surface) * g;
        }
    }
    return t;
}

// The share of a compartment's gap that remains after `minutes`: e^(-k t)
// with k = ln 2 / half-time.
template <class Table>
double remaining(double minutes, double halftime)
{
    return std::exp(-(Table::ln2 / halftime) * minutes);
}

// A compartment's tension after `minutes` of a steady change of the inspired
// pressure from `inspired` at `rate` a minute (the Schreiner equation), with
// `left` = remaining(minutes, halftime).
template <class Table>
double schreiner(float tension, double inspired, double rate, double minutes, double halftime, double left)
{
    const double k = Table::ln2 / halftime;
    return inspired + rate * (minutes - 1.0 / k) - (inspired - static_cast<double>(tension) - rate / k) * left;
}

// The measure of two compartments with these total tensions against their
// limit: the ambient pressure they tolerate, or their excess over the M-value.
template <class Table>
pair tolerated(pair inert, const tolerance<Table>& t, int k)
{
    if constexpr (Table::gas_coefficients)
        return (inert - t.a[k]) * t.b[k];
    else
        return inert - t.a[k];
}

}  // namespace tissuecore

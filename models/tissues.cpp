#include "models/tissues.h"

#include <cmath>

#include "models/lanes.h"
#include "models/stopdepth.h"
#include "models/stoplimit.h"
#include "models/table12.h"
#include "models/table16.h"

namespace {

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
pair approach(pair tension, pair inspired, pair share) { return lanes::rounded(tension + (inspired - tension) * share); }

// What a compartment's total inert tension is measured against, two
// compartments to a pair: with the gas's coefficients, a times the bias and
// b; otherwise the compartment's M-value alone.
template <class Table>
struct tolerance {
    static constexpr int pairs = Table::compartments / 2;
    pair a[pairs];
    pair b[pairs];
};

template <class Table>
tolerance<Table> toleranceof(const float* mval, float bias, const mix* gas)
{
    tolerance<Table> t;
    if constexpr (Table::gas_coefficients) {
        const pair scale = lanes::both(static_cast<double>(bias));
        for (int k = 0; k < t.pairs; ++k) {
            t.a[k] = lanes::widen(gas->fa + 2 * k) * scale;
            t.b[k] = lanes::widen(gas->fb + 2 * k);
        }
    } else {
        for (int k = 0; k < t.pairs; ++k)
            t.a[k] = lanes::widen(mval + 2 * k);
    }
    return t;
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

}  // namespace

template <class Table>
tissues<Table>::tissues(float biaspick) : stopdepth(0), stoptime(0), lastgas(nullptr), bias(biaspick), leftceiling(0.0f)
{
    for (int i = 0; i < compartments; ++i)
        mval[i] = Table::mvalue(i, bias);
    reset();
}

template <class Table>
void tissues<Table>::reset()
{
    for (int i = 0; i < compartments; ++i) {
        n2[i] = Table::start_n2;
        he[i] = 0.0f;
    }
}

template <class Table>
int tissues<Table>::load(int depth, float time, const mix* gas)
{
    lastgas = gas;
    // A negative time (or one that is no number) would push the share past 1
    // and the tensions away from the inspired pressure without bound.
    if (!(time >= 0.0f))
        return 1;
    double sharen2[compartments];
    double sharehe[compartments];
    const double* byn2 = oneminute<Table>().n2;
    const double* byhe = oneminute<Table>().he;
    if (time != 1.0f) {
        for (int i = 0; i < compartments; ++i) {
            sharen2[i] = uptake<Table>(time, n2halftime(i));
            sharehe[i] = uptake<Table>(time, hehalftime(i));
        }
        byn2 = sharen2;
        byhe = sharehe;
    }
    const pair ambn2 = lanes::both(Table::inspired(depth, gas->n2));
    const pair ambhe = lanes::both(Table::inspired(depth, gas->he));
    for (int i = 0; i < compartments; i += 2) {
        lanes::narrow(n2 + i, approach(lanes::widen(n2 + i), ambn2, lanes::load(byn2 + i)));
        lanes::narrow(he + i, approach(lanes::widen(he + i), ambhe, lanes::load(byhe + i)));
    }
    return 1;
}

template <class Table>
float tissues<Table>::ceiling() const
{
    if constexpr (Table::gas_coefficients) {
        if (lastgas == nullptr)
            return 0.0f;
    }
    const tolerance<Table> t = toleranceof<Table>(mval, bias, lastgas);
    pair largest = lanes::both(Table::lowest_tolerated);
    for (int k = 0; k < t.pairs; ++k)
        largest = lanes::raise(largest, tolerated(lanes::widen(n2 + 2 * k) + lanes::widen(he + 2 * k), t, k));
    return Table::feet(lanes::larger(largest));
}

template <class Table>
int tissues<Table>::stop(const mix* gas, float entry)
{
    stoptime = 0;
    leftceiling = entry;
    stopdepth = stopdepth_for(entry);
    const double grid = stopdepth;
    if (!(grid < static_cast<double>(entry) + stop_grid_feet))
        return 1;
    // Every minute of the stop is load(stopdepth, 1.0, gas): its inspired
    // pressures and the gas's tolerance, once. The tensions stay in pairs of
    // doubles, each the float it is stored as.
    const pair ambn2 = lanes::both(Table::inspired(stopdepth, gas->n2));
    const pair ambhe = lanes::both(Table::inspired(stopdepth, gas->he));
    const tolerance<Table> t = toleranceof<Table>(mval, bias, gas);
    const double* minuten2 = oneminute<Table>().n2;
    const double* minutehe = oneminute<Table>().he;
    constexpr int pairs = tolerance<Table>::pairs;
    pair tn2[pairs];
    pair the[pairs];
    for (int k = 0; k < pairs; ++k) {
        tn2[k] = lanes::widen(n2 + 2 * k);
        the[k] = lanes::widen(he + 2 * k);
    }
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
        pair largest = lanes::both(Table::lowest_tolerated);
        for (int k = 0; k < pairs; ++k) {
            tn2[k] = approach(tn2[k], ambn2, lanes::load(minuten2 + 2 * k));
            the[k] = approach(the[k], ambhe, lanes::load(minutehe + 2 * k));
            largest = lanes::raise(largest, tolerated(tn2[k] + the[k], t, k));
        }
        // The test of the next pass, with this minute's ceiling.
        now = Table::feet(lanes::larger(largest));
        if (!(grid < static_cast<double>(now) + stop_grid_feet))
            break;
    }
    for (int k = 0; k < pairs; ++k) {
        lanes::narrow(n2 + 2 * k, tn2[k]);
        lanes::narrow(he + 2 * k, the[k]);
    }
    stoptime = minutes;
    leftceiling = now;
    return held;
}

template <class Table>
float tissues<Table>::read(int tnumber) const
{
    return static_cast<float>(static_cast<double>(n2[tnumber]) + static_cast<double>(he[tnumber]) -
                              Table::graph_baseline);
}

template <class Table>
float tissues<Table>::getmval(int tnumber) const
{
    return static_cast<float>(static_cast<double>(mval[tnumber]) - Table::graph_baseline);
}

template class tissues<table16>;
template class tissues<table12>;

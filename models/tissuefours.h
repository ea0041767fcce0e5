// The stop's minute loop of tissues.h on fours of doubles (AVX2): the same
// arithmetic in the same order for each compartment, four compartments at a
// time instead of two, for a processor that has the wider lanes.
#pragma once

#if defined(__x86_64__)

#include <cstdint>

#include "gas/mixzhl.h"
#include "models/fours.h"
#include "models/stopdepth.h"
#include "models/stoplimit.h"
#include "models/tissuecore.h"

namespace tissuefours {

// Holds the stop of `model` at its stop depth on `gas` as tissues::stop
// does from its entry ceiling `entry` and the tolerance `t`, calling
// `minute()` once for every minute held. Returns 0 when the stop outlasted
// its limit, 1 otherwise.
template <class Table, class Model, class Minute>
FOURS_TARGET int hold(Model& model, const mix* gas, float entry, const tissuecore::tolerance<Table>& t, Minute& minute)
{
    constexpr int quads = Table::compartments / 4;
    static_assert(Table::compartments % 4 == 0, "the compartments come four at a time");
    const double grid = model.stopdepth;
    const fours::four ambn2 = fours::both(Table::inspired(model.stopdepth, gas->n2));
    const fours::four ambhe = fours::both(Table::inspired(model.stopdepth, gas->he));
    const double* minuten2 = tissuecore::oneminute<Table>().n2;
    const double* minutehe = tissuecore::oneminute<Table>().he;
    fours::four tn2[quads];
    fours::four the[quads];
    fours::four a[quads];
    fours::four b[quads];
    for (int q = 0; q < quads; ++q) {
        tn2[q] = fours::widen(model.n2 + 4 * q);
        the[q] = fours::widen(model.he + 4 * q);
        a[q] = fours::joined(t.a[2 * q], t.a[2 * q + 1]);
        if constexpr (Table::gas_coefficients)
            b[q] = fours::joined(t.b[2 * q], t.b[2 * q + 1]);
    }
    float now = entry;
    std::int16_t minutes = 0;
    int held = 1;
    for (;;) {
        if (minutes > stoplimit_minutes) {
            held = 0;
            break;
        }
        minutes = static_cast<std::int16_t>(minutes + 1);
        fours::four largest = fours::both(Table::lowest_tolerated);
        for (int q = 0; q < quads; ++q) {
            tn2[q] = fours::rounded(tn2[q] + (ambn2 - tn2[q]) * fours::load(minuten2 + 4 * q));
            the[q] = fours::rounded(the[q] + (ambhe - the[q]) * fours::load(minutehe + 4 * q));
            const fours::four inert = tn2[q] + the[q];
            if constexpr (Table::gas_coefficients)
                largest = fours::raise(largest, (inert - a[q]) * b[q]);
            else
                largest = fours::raise(largest, inert - a[q]);
        }
        minute();
        now = Table::feet(fours::larger(largest));
        if (!(grid < static_cast<double>(now) + stop_grid_feet))
            break;
    }
    for (int q = 0; q < quads; ++q) {
        fours::narrow(model.n2 + 4 * q, tn2[q]);
        fours::narrow(model.he + 4 * q, the[q]);
    }
    model.stoptime = minutes;
    model.leftceiling = now;
    return held;
}

}  // namespace tissuefours

#endif

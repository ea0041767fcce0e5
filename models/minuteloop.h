// The stop's minute loop of tissues.h, once for every width of lanes of
// doubles: pairs (lanes.h, every processor), and where the processor has
// them fours (AVX2). The same arithmetic in the same order for each
// compartment whatever the width, so the results are the same bit for bit.
#pragma once

#include <cstdint>

#include "gas/mixzhl.h"
#include "models/fours.h"
#include "models/lanes.h"
#include "models/stoplimit.h"
#include "models/tissuecore.h"

namespace minuteloop {

// Where a stop is held and until when: at `at` ft, for at least `atleast`
// minutes and until the ceiling is no deeper than `at - step` ft. The test
// is written with the step, as `at < ceiling + step`, so that a stop of the
// 10 ft grid ends on exactly the comparison it always has.
struct span {
    double at;
    double step;
    int atleast;
};

// Holds the stop of `model` on `gas` as tissues::hold does, over `held`
// with the tolerance `t`, calling
// `minute()` once for every minute held, on `Lanes` (lanes::twos or fours).
// Each tension stays the float it is stored as, and each minute's
// ceiling is the one ceiling() gives on the stored tensions. Returns 0 when
// the stop outlasted its limit, 1 otherwise. Always inlined, so that on
// wider lanes it is built for their instructions (below).
template <class Lanes, class Table, class Model, class Minute>
[[gnu::always_inline]] inline int hold(Model& model, const mix* gas, span held,
                                         const tissuecore::tolerance<Table>& t, Minute& minute)
{
    using lane = typename Lanes::lane;
    constexpr int width = Lanes::width;
    constexpr int groups = Table::compartments / width;
    static_assert(Table::compartments % width == 0, "the compartments fill the lanes");
    const lane ambn2 = Lanes::both(Table::inspired(held.at, gas->n2));
    const lane ambhe = Lanes::both(Table::inspired(held.at, gas->he));
    const double* minuten2 = tissuecore::oneminute<Table>().n2;
    const double* minutehe = tissuecore::oneminute<Table>().he;
    lane tn2[groups];
    lane the[groups];
    lane a[groups];
    lane b[groups];
    for (int q = 0; q < groups; ++q) {
        tn2[q] = Lanes::widen(model.n2 + width * q);
        the[q] = Lanes::widen(model.he + width * q);
        a[q] = Lanes::joined(t.a + width / 2 * q);
        if constexpr (Table::gas_coefficients)
            b[q] = Lanes::joined(t.b + width / 2 * q);
    }
    float now = 0.0f;
    std::int16_t minutes = 0;
    int kept = 1;
    for (;;) {
        if (minutes > stoplimit_minutes) {
            kept = 0;
            break;
        }
        minutes = static_cast<std::int16_t>(minutes + 1);
        lane largest = Lanes::both(Table::lowest_tolerated);
        for (int q = 0; q < groups; ++q) {
            tn2[q] = Lanes::rounded(tn2[q] + (ambn2 - tn2[q]) * Lanes::load(minuten2 + width * q));
            the[q] = Lanes::rounded(the[q] + (ambhe - the[q]) * Lanes::load(minutehe + width * q));
            const lane inert = tn2[q] + the[q];
            if constexpr (Table::gas_coefficients)
                largest = Lanes::raise(largest, (inert - a[q]) * b[q]);
            else
                largest = Lanes::raise(largest, inert - a[q]);
        }
        minute();
        // The test of the next pass, with this minute's ceiling.
        now = Table::feet(Lanes::larger(largest));
        if (minutes >= held.atleast && !(held.at < static_cast<double>(now) + held.step))
            break;
    }
    for (int q = 0; q < groups; ++q) {
        Lanes::narrow(model.n2 + width * q, tn2[q]);
        Lanes::narrow(model.he + width * q, the[q]);
    }
    model.stoptime = minutes;
    model.leftceiling = now;
    return kept;
}

#if defined(__x86_64__)

template <class Table, class Model, class Minute>
FOURS_TARGET int holdfours(Model& model, const mix* gas, span held, const tissuecore::tolerance<Table>& t,
                           Minute& minute)
{
    return hold<fours, Table>(model, gas, held, t, minute);
}

#endif

}  // namespace minuteloop

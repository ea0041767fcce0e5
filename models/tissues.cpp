/*
 * Moves the nitrogen and helium tensions of a table's compartments through time, at one depth or
 * along a steady change of depth, and turns them into a ceiling in feet. Both ways of loading
 * record the gas first, and the ceiling is then judged from the tensions and that gas. Where the
 * table weighs its coefficients by gas, the ceiling reads the mix again through the kept pointer,
 * so the mix must outlive it.
 */
#include "models/tissues.h"

#include "models/table12.h"
#include "models/table16.h"

using tissuecore::pair;


template <class Table>
tissues<Table>::tissues(float biaspick)
    : stopdepth(0), stoptime(0), lastgas(nullptr), bias(biaspick), leftceiling(0.0f), travelled{}
{
    // Coefficients that match the fractions they are kept for, whatever gas comes first.
    if constexpr (Table::gas_coefficients)
        weighed.weigh(0.0f, 0.0f);
    // Worked out from the bias once, here: the two must change together.
    for (int i = 0; i < compartments; ++i)
        mval[i] = Table::mvalue(i, bias);
    reset();
}

// The shares kept by travel() stay good, as they depend on minutes and half-times, not on
// tensions.
template <class Table>
void tissues<Table>::reset()
{
    for (int i = 0; i < compartments; ++i) {
        n2[i] = Table::start_n2;
        he[i] = 0.0f;
    }
}

template <class Table>
int tissues<Table>::load(double depth, float time, const mix* gas)
{
    // Recorded before the time is checked, so even a load of no time changes the gas the ceiling
    // is judged by.
    breathe(gas);
    // A negative time (or one that is no number) would push the share past 1
    // and the tensions away from the inspired pressure without bound.
    if (!(time >= 0.0f))
        return 1;
    double sharen2[compartments];
    double sharehe[compartments];
    const double* byn2 = tissuecore::oneminute<Table>().n2;
    const double* byhe = tissuecore::oneminute<Table>().he;
    if (time != 1.0f) {
        for (int i = 0; i < compartments; ++i) {
            sharen2[i] = tissuecore::uptake<Table>(time, n2halftime(i));
            sharehe[i] = tissuecore::uptake<Table>(time, hehalftime(i));
        }
        byn2 = sharen2;
        byhe = sharehe;
    }
    const pair ambn2 = lanes::both(Table::inspired(depth, gas->n2));
    const pair ambhe = lanes::both(Table::inspired(depth, gas->he));
    // Two compartments a pass, so their number must be even: 16 take 8 passes.
    for (int i = 0; i < compartments; i += 2) {
        lanes::narrow(n2 + i, tissuecore::approach(lanes::widen(n2 + i), ambn2, lanes::load(byn2 + i)));
        lanes::narrow(he + i, tissuecore::approach(lanes::widen(he + i), ambhe, lanes::load(byhe + i)));
    }
    return 1;
}

template <class Table>
void tissues<Table>::travel(double from, double to, double minutes, const mix* gas)
{
    breathe(gas);
    // Keeps zero out of the divisions below; the gas stays recorded.
    if (!(minutes > 0.0))
        return;
    const double n2from = Table::inspired(from, gas->n2);
    const double hefrom = Table::inspired(from, gas->he);
    const double n2rate = (Table::inspired(to, gas->n2) - n2from) / minutes;
    const double herate = (Table::inspired(to, gas->he) - hefrom) / minutes;
    // An ascent travels the same 10 ft between stops again and again.
    if (minutes != travelled.minutes) {
        // The minutes kept start at 0, which no time reaching here equals, so the first travel
        // fills the arrays.
        travelled.minutes = minutes;
        for (int i = 0; i < compartments; ++i) {
            travelled.n2[i] = tissuecore::remaining<Table>(minutes, n2halftime(i));
            travelled.he[i] = tissuecore::remaining<Table>(minutes, hehalftime(i));
        }
    }
    for (int i = 0; i < compartments; ++i) {
        n2[i] = static_cast<float>(
            tissuecore::schreiner<Table>(n2[i], n2from, n2rate, minutes, n2halftime(i), travelled.n2[i]));
        he[i] = static_cast<float>(
            tissuecore::schreiner<Table>(he[i], hefrom, herate, minutes, hehalftime(i), travelled.he[i]));
    }
}

template <class Table>
float tissues<Table>::ceiling(double factor) const
{
    const typename Table::coefficients* gas = &weighed;
    typename Table::coefficients reweighed;
    if constexpr (Table::gas_coefficients) {
        // No gas breathed yet leaves no fractions to weigh: the surface is allowed.
        if (lastgas == nullptr)
            return 0.0f;
        // A gas given other fractions since it was breathed (or a lastgas
        // set from outside) is weighed as it is now, for this ceiling alone.
        if (!weighed.of(lastgas->n2, lastgas->he)) {
            reweighed.weigh(lastgas->n2, lastgas->he);
            gas = &reweighed;
        }
    }
    const tissuecore::tolerance<Table> t = tissuecore::toleranceof<Table>(mval, bias, *gas, factor);
    // The compartment tolerating the most pressure decides: of 0.9 and 1.3, 1.3 sets the ceiling.
    pair largest = lanes::both(Table::lowest_tolerated);
    for (int k = 0; k < t.pairs; ++k)
        largest = lanes::raise(largest, tissuecore::tolerated(lanes::widen(n2 + 2 * k) + lanes::widen(he + 2 * k), t, k));
    return Table::feet(lanes::larger(largest));
}

template <class Table>
float tissues<Table>::read(int tnumber) const
{
    // `tnumber` must be within 0 to compartments - 1.
    return static_cast<float>(static_cast<double>(n2[tnumber]) + static_cast<double>(he[tnumber]) -
                              Table::graph_baseline);
}

template <class Table>
float tissues<Table>::getmval(int tnumber) const
{
    return static_cast<float>(static_cast<double>(mval[tnumber]) - Table::graph_baseline);
}

// The bodies above are compiled for these tables alone; another table needs its own line here to
// link.
template class tissues<table16>;
template class tissues<table12>;

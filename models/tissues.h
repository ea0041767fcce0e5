// One tissue model over a table of compartments: the inert gas tensions, their
// loading at a depth, the ceiling, and the stop held minute by minute until
// the next stop is allowed. The table (table16.h, table12.h) gives the
// half-times, the starting tension and how a compartment's limit is read.
// The model reports depths and minutes; the caller charges the gas breathed.
#pragma once

#include <cstdint>

#include "gas/mixzhl.h"
#include "models/lanewidth.h"
#include "models/stopdepth.h"
#include "models/stoplimit.h"
#include "models/tissuecore.h"
#include "models/minuteloop.h"

template <class Table>
class tissues {
public:
    static constexpr int compartments = Table::compartments;

    float n2[compartments];    // nitrogen tension, in the table's unit of pressure
    float he[compartments];    // helium tension
    float mval[compartments];  // the graph's limit of each compartment, bias applied
    std::int16_t stopdepth;    // feet
    std::int16_t stoptime;     // minutes
    const mix* lastgas;        // gas of the most recent load or stop
    // The table's coefficients weighed for the gas breathed last, as its
    // fractions were then: weighed again only when a gas of other fractions
    // is breathed, not at every ceiling and stop.
    [[no_unique_address]] typename Table::coefficients weighed;
    float bias;                // 1.0 neutral, smaller is more conservative
    float leftceiling;         // feet: what ceiling() gave once the last stop ended
    // The shares of each gap left after the last travel's minutes, kept for
    // the next travel of as many.
    struct {
        double minutes;
        double n2[compartments];
        double he[compartments];
    } travelled;

    explicit tissues(float biaspick);
    // Starting tensions; the gas loaded last stays.
    void reset();
    // Breathes `gas` at `depth` feet for `time` minutes.
    int load(double depth, float time, const mix* gas);
    // Breathes `gas` for `minutes` while the depth changes steadily from
    // `from` to `to` feet.
    void travel(double from, double to, double minutes, const mix* gas);
    // Shallowest depth the diver may reach now, feet; never negative. With a
    // gradient factor below 1 (a fraction) the model tolerates that share of
    // its supersaturation only.
    float ceiling(double factor = 1.0) const;
    // Holds the next stop, minute by minute on `gas`, until the ceiling is a
    // stop above it. Returns 0, the stop given up, when it outlasts its limit
    // (stoplimit_minutes); 1 otherwise.
    int stop(const mix* gas) { return stop(gas, ceiling()); }
    // The same, for a caller that knows the ceiling now: `entry` is what
    // ceiling() gives before the stop.
    int stop(const mix* gas, float entry) { return stop(gas, entry, 1.0, [] {}); }
    // The same, held until the ceiling with the gradient factor `factor` is a
    // stop above it, calling `minute()` once for every minute held, inside the
    // stop's own loop, so that a caller's work per minute (the engine's charge
    // of the gas breathed) takes no pass of its own.
    template <class Minute>
    int stop(const mix* gas, float entry, double factor, Minute&& minute);
    // Holds a stop at `at` feet on `gas`, minute by minute, calling
    // `minute()` for each, for at least `atleast` minutes and until the
    // ceiling with the gradient factor `factor` is no deeper than `until`
    // feet (always a minute at least); 0 when it outlasts its limit. The
    // minutes held are stagetime() and the last ceiling leftceiling.
    template <class Minute>
    int hold(const mix* gas, double at, double until, double factor, int atleast, Minute&& minute);
    int stagedepth() const { return stopdepth; }
    int stagetime() const { return stoptime; }
    // Tension and M-value of compartment `tnumber` above the graph's baseline.
    float read(int tnumber) const;
    float getmval(int tnumber) const;

    // Half-times of compartment `i`, minutes.
    static double n2halftime(int i) { return static_cast<double>(Table::n2halftime[i]); }
    static double hehalftime(int i) { return Table::hehalftime(i); }

private:
    // Breathes `gas` from now on: lastgas, and its coefficients weighed.
    void breathe(const mix* gas)
    {
        lastgas = gas;
        if constexpr (Table::gas_coefficients)
            if (!weighed.of(gas->n2, gas->he))
                weighed.weigh(gas->n2, gas->he);
    }
};

template <class Table>
template <class Minute>
int tissues<Table>::stop(const mix* gas, float entry, double factor, Minute&& minute)
{
    stoptime = 0;
    leftceiling = entry;
    stopdepth = stopdepth_for(entry);
    const double grid = stopdepth;
    if (!(grid < static_cast<double>(entry) + stop_grid_feet))
        return 1;
    return hold(gas, grid, grid - stop_grid_feet, factor, 0, minute);
}

template <class Table>
template <class Minute>
int tissues<Table>::hold(const mix* gas, double at, double until, double factor, int atleast, Minute&& minute)
{
    // Every minute of the stop is load(at, 1.0, gas): its inspired
    // pressures and the gas's tolerance, once. The tensions stay in lanes of
    // doubles, as wide as the processor has them (minuteloop.h).
    breathe(gas);
    const tissuecore::tolerance<Table> t = tissuecore::toleranceof<Table>(mval, bias, weighed, factor);
    const minuteloop::span held{at, at - until, atleast};
#if defined(__x86_64__)
    if (lanewidth::fours())
        return minuteloop::holdfours<Table>(*this, gas, held, t, minute);
#endif
    return minuteloop::hold<lanes::twos, Table>(*this, gas, held, t, minute);
}

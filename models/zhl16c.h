// Bühlmann's ZH-L16C: 16 compartments (compartment 1 as 1b) loading nitrogen
// and helium, tensions in bar absolute, in water of a given weight under a
// given surface pressure. Each compartment's a and b are the nitrogen and
// helium ones weighted by its own tensions, so the limit follows what the
// compartment holds rather than the gas breathed last; the ceiling tolerates
// a gradient factor's share of the supersaturation.
//
// Stored values are floats, arithmetic is in double, each tension rounded
// once as it is stored. The surface pressure and the pressure of a metre of
// water stay the doubles the caller gives, so that a depth and a pressure
// convert here as they do for the caller.
#pragma once

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "gas/mixzhl.h"
#include "gas/units.h"
#include "models/lanewidth.h"
#include "models/stoplimit.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace zhl16c_table {

// Bühlmann, Völlm and Nussberger, Tauchmedizin, 5th ed. (2002), the ZH-L16C
// table with compartment 1b, as its reproductions in open planners'
// documentation agree.
// Nitrogen half-times, minutes.
inline constexpr float n2halftime[16] = {5.0f,   8.0f,   12.5f,  18.5f,  27.0f,  38.3f,  54.3f,  77.0f,
                                         109.0f, 146.0f, 187.0f, 239.0f, 305.0f, 390.0f, 498.0f, 635.0f};
// Nitrogen a, bar: the C column, lower than A and B from compartment 5 on.
inline constexpr float n2a[16] = {1.1696f, 1.0000f, 0.8618f, 0.7562f, 0.6200f, 0.5043f, 0.4410f, 0.4000f,
                                  0.3750f, 0.3500f, 0.3295f, 0.3065f, 0.2835f, 0.2610f, 0.2480f, 0.2327f};
// Nitrogen b, the book's column: compartments 4 and 5 are 0.7825 and 0.8126
// there, where one peer planner has 0.7826 and 0.8125.
inline constexpr float n2b[16] = {0.5578f, 0.6514f, 0.7222f, 0.7825f, 0.8126f, 0.8434f, 0.8693f, 0.8910f,
                                  0.9092f, 0.9222f, 0.9319f, 0.9403f, 0.9477f, 0.9544f, 0.9602f, 0.9653f};
// Helium half-times, minutes, from the same table (1.88 beside 1b's 5.0).
inline constexpr float hehalftime[16] = {1.88f,  3.02f,  4.72f,  6.99f,   10.21f,  14.48f,  20.53f,  29.11f,
                                         41.20f, 55.19f, 70.69f, 90.34f, 115.29f, 147.42f, 188.24f, 240.03f};
// Helium a, bar, and b, from the same table.
inline constexpr float hea[16] = {1.6189f, 1.3830f, 1.1919f, 1.0458f, 0.9220f, 0.8205f, 0.7305f, 0.6502f,
                                  0.5950f, 0.5545f, 0.5333f, 0.5189f, 0.5181f, 0.5176f, 0.5172f, 0.5119f};
inline constexpr float heb[16] = {0.4770f, 0.5747f, 0.6527f, 0.7223f, 0.7582f, 0.7957f, 0.8279f, 0.8553f,
                                  0.8757f, 0.8903f, 0.8997f, 0.9073f, 0.9122f, 0.9171f, 0.9217f, 0.9267f};

// The a and b columns widened when the program is built, exactly: every
// ceiling reads them.
inline constexpr auto widened = [](const float (&column)[16]) {
    std::array<double, 16> wide{};
    for (int i = 0; i < 16; ++i)
        wide[i] = static_cast<double>(column[i]);
    return wide;
};
inline constexpr std::array<double, 16> n2a_wide = widened(n2a);
inline constexpr std::array<double, 16> hea_wide = widened(hea);
inline constexpr std::array<double, 16> n2b_wide = widened(n2b);
inline constexpr std::array<double, 16> heb_wide = widened(heb);

// Alveolar water vapour at 37 degrees C, bar, as Bühlmann takes it: the
// inert gas breathed is its fraction of the ambient pressure less this.
inline constexpr double water_vapour = 0.0627;
// Nitrogen in air, the fraction the surface saturates the compartments with.
inline constexpr double air_n2 = 0.79;
// The graph shows tensions and M-values above this pressure, bar: the same
// number the 16-compartment model's graph takes in atm.
inline constexpr double graph_baseline = 0.8;

}  // namespace zhl16c_table

class zhl16c {
public:
    static constexpr int compartments = 16;

    float n2[compartments];  // nitrogen tension, bar absolute
    float he[compartments];  // helium tension, bar absolute

    // `surfacebar`, the absolute pressure at the surface; `barpermetre`, what
    // a metre of the water adds to it. Starts saturated at the surface.
    zhl16c(double surfacebar, double barpermetre);

    // Saturated with air at the surface: no helium.
    void reset();
    // Breathes `gas` at `at` for `minutes` (the Haldane equation); a time
    // below zero or no number loads nothing.
    void load(units::depth at, float minutes, const mix* gas);
    // Breathes `gas` for `minutes` while the depth changes steadily from
    // `from` to `to` (the Schreiner equation); a time that is not above zero
    // loads nothing, an endless one saturates at `to`.
    void travel(units::depth from, units::depth to, double minutes, const mix* gas);
    // The shallowest depth allowed now with the gradient factor `gf` (a
    // fraction, 1 the model itself; below 0 it is 0, no number it is 1),
    // tenths of a millimetre, fractional; negative when less than the
    // surface pressure would be tolerated, down to the depth of a vacuum.
    double ceiling(double gf) const;

    // Holds a stop at `at` on `gas` one minute at a time, calling `minute()`
    // once for every minute held, until at least `atleast` minutes are held
    // (always one at least) and ceiling(gf) is at `until` or shallower
    // (tenths of a millimetre; +infinity holds `atleast` minutes, and an
    // `until` that is no number is never reached). Returns 0, the stop given
    // up, once its minutes pass stoplimit_minutes; 1 otherwise. Each minute
    // is load(at, 1, gas) to the bit.
    template <class Minute>
    int hold(const mix* gas, units::depth at, double until, double gf, int atleast, Minute&& minute);
    // The same, the ceiling judged on arriving at `to` after `travel`
    // minutes of the steady ascent there, the tensions going on as travel()
    // would take them: a stop ends once the ascent to the next can begin.
    // Then leftceiling() is that ceiling on arrival.
    template <class Minute>
    int holdbefore(const mix* gas, units::depth at, units::depth to, double travel, double until, double gf,
                   int atleast, Minute&& minute);
    // The minutes of the last hold, and the ceiling(gf) its last minute left.
    int heldminutes() const { return held; }
    double leftceiling() const { return left; }

    // Compartment `i`'s total inert tension, and the tension it tolerates at
    // the surface pressure by its nitrogen coefficients (a + surface / b),
    // both above zhl16c_table::graph_baseline; 0 for an `i` outside 0..15.
    float read(int i) const;
    float getmval(int i) const;

    // Half-times of compartment `i`, minutes; 0 outside 0..15.
    static double n2halftime(int i) { return tablevalue(zhl16c_table::n2halftime, i); }
    static double hehalftime(int i) { return tablevalue(zhl16c_table::hehalftime, i); }

private:
    // What every minute of a stop shares, worked out once a stop.
    struct stopplan {
        double inspired_n2;
        double inspired_he;
        const double* share_n2;  // one minute's shares
        const double* share_he;
        double gf;
        double clear;        // the ceiling to reach, tenths of a millimetre
        double beyond_rest;  // P (1 - g), P a hair above the pressure of `clear`
        double beyond_gf;    // P g
        // With a travel after the stop, a tension t on arrival is
        // keep t + add (the Schreiner equation, linear in t), keep the
        // model's e^(-k t) of that travel; without one none of these is read.
        bool travels;
        const double* keep_n2;
        const double* keep_he;
        double add_n2[compartments];
        double add_he[compartments];
    };
    // e^(-k t) of each compartment for the minutes of the last travel, kept
    // for the next of as many: an ascent travels the same step of the grid
    // again and again.
    struct {
        double minutes;
        double n2[compartments];
        double he[compartments];
    } travelled;
    // The shares for `minutes` of travel, worked out unless kept.
    void remember(double minutes);

    double surface;   // bar absolute
    double permetre;  // bar a metre of depth
    int held;         // minutes of the last hold
    double left;      // the ceiling the last hold left, as ceiling() gives it
    // The compartment that tolerated the most when the last stop's ceiling
    // was last worked out in full, asked first at the next stop: it decides
    // no result, only how soon a minute is known.
    int lead;

    static double tablevalue(const float* table, int i)
    {
        return i >= 0 && i < compartments ? static_cast<double>(table[i]) : 0.0;
    }
    // A gradient factor that is no number is taken as 1, the model itself,
    // and one below 0 as 0, no supersaturation at all: below it the limits'
    // divisor g + (1 - g) b could reach 0.
    static double factorof(double gf) { return std::isnan(gf) ? 1.0 : gf < 0.0 ? 0.0 : gf; }
    void planof(stopplan* s, const mix* gas, units::depth at, double until, double gf) const;
    // The plan of a stop whose ceiling is judged after `minutes` of travel to `to`.
    void travelafter(stopplan* s, const mix* gas, units::depth at, units::depth to, double minutes);

    double inspired(units::depth at, float fraction) const
    {
        const double ambient = surface + at.inmetres() * permetre;
        return (ambient - zhl16c_table::water_vapour) * static_cast<double>(fraction);
    }

    // A tension moved towards `inspired` by `share` of the gap, as the float
    // it is stored as.
    [[gnu::always_inline]] static double approach(double tension, double inspired, double share)
    {
        return static_cast<double>(static_cast<float>(tension + (inspired - tension) * share));
    }

    // A compartment of tensions n and h tolerates the ambient pressure
    //   (p - g a) b / (g + (1 - g) b),  p = n + h,
    // the same as (p - g a) / (g / b - g + 1), with a and b weighted by n
    // and h. Multiplied through by p^2 each weighted mean becomes a plain sum:
    //   (p^2 - g A) B / (p (g p + (1 - g) B)),  A = aN n + aHe h,  B = bN n + bHe h,
    // one division instead of four. An empty compartment (p = 0, nothing to
    // limit) tolerates a vacuum: its divisor is held at the least normal
    // double, which no compartment holding any gas comes near, and its
    // numerator of 0 gives that. A larger of two and no branch, so that the
    // loop over the compartments stays one of lanes.
    [[gnu::always_inline]] static double tolerated(double n, double h, double gf, int i)
    {
        const double p = n + h;
        const double a = zhl16c_table::n2a_wide[i] * n + zhl16c_table::hea_wide[i] * h;
        const double b = zhl16c_table::n2b_wide[i] * n + zhl16c_table::heb_wide[i] * h;
        const double under = p * (gf * p + (1.0 - gf) * b);
        constexpr double least = std::numeric_limits<double>::min();
        return (p * p - gf * a) * b / (under > least ? under : least);
    }
    [[gnu::always_inline]] static void tolerated(const double* n, const double* h, double gf, double* tol)
    {
        for (int i = 0; i < compartments; ++i)
            tol[i] = tolerated(n[i], h[i], gf, i);
    }

    // What each compartment of tensions `n` and `h` tolerates as a stop of
    // plan `s` judges it: on arrival after its travel, if it has one.
    [[gnu::always_inline]] static void judged(const stopplan& s, const double* n, const double* h, double* tol)
    {
        if (!s.travels) {
            tolerated(n, h, s.gf, tol);
            return;
        }
        double arriven2[compartments];
        double arrivehe[compartments];
        for (int i = 0; i < compartments; ++i) {
            arriven2[i] = s.keep_n2[i] * n[i] + s.add_n2[i];
            arrivehe[i] = s.keep_he[i] * h[i] + s.add_he[i];
        }
        tolerated(arriven2, arrivehe, s.gf, tol);
    }

    // The largest of the compartments' tolerated pressures; none asks for
    // less than a vacuum. Four running maxima, one for every fourth
    // compartment, then the largest of them.
    [[gnu::always_inline]] static double largest(const double* tol)
    {
        double top[4] = {tol[0], tol[1], tol[2], tol[3]};
        for (int q = 4; q < compartments; q += 4)
            for (int j = 0; j < 4; ++j)
                top[j] = larger(top[j], tol[q + j]);
        return larger(larger(larger(top[0], top[1]), larger(top[2], top[3])), 0.0);
    }
    [[gnu::always_inline]] static double larger(double x, double y) { return y > x ? y : x; }

    // How far compartment `i` of tensions `n` and `h` is past the pressure P
    // of the stop, without a division: it tolerates more than P when
    //   (p - g a) b > P (g + (1 - g) b),  or, times p^2,
    //   B (p (p - P (1 - g)) - g A) - P g p^2 > 0,
    // which this gives.
    static double past(const stopplan& s, double n, double h, int i)
    {
        const double p = n + h;
        const double a = zhl16c_table::n2a_wide[i] * n + zhl16c_table::hea_wide[i] * h;
        const double b = zhl16c_table::n2b_wide[i] * n + zhl16c_table::heb_wide[i] * h;
        return b * (p * (p - s.beyond_rest) - s.gf * a) - s.beyond_gf * (p * p);
    }

    // The compartment that tolerates the most.
    static int controlling(const double* tol)
    {
        int most = 0;
        for (int i = 1; i < compartments; ++i)
            if (tol[i] > tol[most])
                most = i;
        return most;
    }

    // The depth of an ambient pressure, tenths of a millimetre, and back.
    // The tenths a bar fills are divided apart, so that the division waits
    // for no pressure worked out.
    double depthof(double pressure) const
    {
        return (pressure - surface) * (static_cast<double>(units::tenths_per_metre) / permetre);
    }
    double pressureof(double tenths) const
    {
        return surface + tenths / static_cast<double>(units::tenths_per_metre) * permetre;
    }

    // The tensions widened to doubles for the lanes.
    static void widen(const float* from, double* to)
    {
        for (int i = 0; i < compartments; ++i)
            to[i] = static_cast<double>(from[i]);
    }
#if defined(__x86_64__)
    // The same on AVX2, four from each 16 bytes. The compiler's own loop
    // reads 32 bytes at once, which a copy of the model written 16 bytes at
    // a time (a struct copy, memcpy) cannot hand on from its stores: every
    // stop or ceiling after one would wait for them.
    __attribute__((target("avx2"))) static void widenfours(const float* from, double* to)
    {
        for (int i = 0; i < compartments; i += 4)
            _mm256_storeu_pd(to + i, _mm256_cvtps_pd(_mm_loadu_ps(from + i)));
    }
#endif

    // ceiling() of tensions widened, on the lanes of the target.
    [[gnu::always_inline]] inline double ceilingwith(const double* tn2, const double* the, double gf) const;
#if defined(__x86_64__)
    __attribute__((target("avx2"))) double ceilingfours(double gf) const;
#endif

    template <class Minute>
    [[gnu::always_inline]] inline int holdwith(const stopplan& s, int atleast, Minute& minute, double* tn2,
                                               double* the);
#if defined(__x86_64__)
    template <class Minute>
    __attribute__((target("avx2"))) int holdfours(const stopplan& s, int atleast, Minute& minute)
    {
        double tn2[compartments];
        double the[compartments];
        widenfours(n2, tn2);
        widenfours(he, the);
        return holdwith(s, atleast, minute, tn2, the);
    }
#endif
};

static_assert(std::is_trivially_copyable_v<zhl16c>, "the engine copies the model for samples and trial ascents");

template <class Minute>
int zhl16c::holdbefore(const mix* gas, units::depth at, units::depth to, double travel, double until, double gf,
                       int atleast, Minute&& minute)
{
    stopplan s;
    planof(&s, gas, at, until, gf);
    travelafter(&s, gas, at, to, travel);
#if defined(__x86_64__)
    if (lanewidth::fours())
        return holdfours(s, atleast, minute);
#endif
    double tn2[compartments];
    double the[compartments];
    widen(n2, tn2);
    widen(he, the);
    return holdwith(s, atleast, minute, tn2, the);
}

template <class Minute>
int zhl16c::hold(const mix* gas, units::depth at, double until, double gf, int atleast, Minute&& minute)
{
    return holdbefore(gas, at, at, 0.0, until, gf, atleast, minute);
}

// The tensions stay in doubles that hold their floats, each minute's rounded
// as load(at, 1, gas) would store it, so that a stop is its minutes' loads
// bit for bit; a plain loop over the 16 compartments, which the compiler
// gives lanes as wide as the target has.
//
// A minute cannot clear while one compartment tolerates more than a hair
// above the pressure of the ceiling to reach, and one that did so last
// minute most likely still does: that compartment, the lead, is asked first
// and alone, without a division, its tensions kept beside the lanes as the
// same arithmetic gives them. Only once it falls short is the ceiling worked
// out in full, as ceiling() does; if that does not clear, the compartment
// that tolerates the most leads.
template <class Minute>
int zhl16c::holdwith(const stopplan& s, int atleast, Minute& minute, double* tn2, double* the)
{
    int first = lead;
    double leadn2 = tn2[first];
    double leadhe = the[first];
    int minutes = 0;
    int result = 1;
    double tol[compartments];
    double now = 0.0;
    for (;;) {
        if (minutes > stoplimit_minutes) {
            result = 0;
            judged(s, tn2, the, tol);
            now = depthof(largest(tol));
            break;
        }
        ++minutes;
        // Kept a loop for the vectorizer: unrolled whole first, as a loop of
        // 16 would be, its compartments would be left one by one.
#pragma GCC unroll 4
        for (int i = 0; i < compartments; ++i) {
            tn2[i] = approach(tn2[i], s.inspired_n2, s.share_n2[i]);
            the[i] = approach(the[i], s.inspired_he, s.share_he[i]);
        }
        leadn2 = approach(leadn2, s.inspired_n2, s.share_n2[first]);
        leadhe = approach(leadhe, s.inspired_he, s.share_he[first]);
        minute();
        if (minutes < atleast)
            continue;
        if (s.travels ? past(s, s.keep_n2[first] * leadn2 + s.add_n2[first],
                             s.keep_he[first] * leadhe + s.add_he[first], first) > 0.0
                      : past(s, leadn2, leadhe, first) > 0.0)
            continue;
        judged(s, tn2, the, tol);
        now = depthof(largest(tol));
        if (now <= s.clear)
            break;
        first = controlling(tol);
        leadn2 = tn2[first];
        leadhe = the[first];
    }
    for (int i = 0; i < compartments; ++i) {
        n2[i] = static_cast<float>(tn2[i]);
        he[i] = static_cast<float>(the[i]);
    }
    lead = first;
    held = minutes;
    left = now;
    return result;
}

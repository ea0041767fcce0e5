// Quantities as typed values, each held in one internal unit, and the
// conversions between a depth and the pressure of the water above it.
//
// Depth is a length, not a pressure: how much pressure a metre of water
// makes depends on the water and on the reckoning of each part of the
// program, so the pressure is asked of a named convention. A depth is held in
// whole tenths of a millimetre, because both a whole foot (3048) and a whole
// metre (10000) are whole numbers of them: a depth typed in either unit is
// held exactly, and read back in feet it is the very number the feet-based
// models have always worked with. Pressures are absolute, in bar; volumes
// at the surface in litres; times in seconds; rates as the depth covered in a
// minute.
#pragma once

#include <cmath>
#include <compare>
#include <cstdint>

namespace units {

inline constexpr std::int32_t tenths_per_foot = 3048;
inline constexpr std::int32_t tenths_per_metre = 10000;
// Litres in a cubic foot, exactly (0.3048 m cubed).
inline constexpr double litres_per_cuft = 28.316846592;
// Bar in a standard atmosphere, exactly.
inline constexpr double bar_per_atm = 1.01325;
inline constexpr double seconds_per_minute = 60.0;

class depth {
public:
    constexpr depth() = default;
    // Whole feet or whole metres, held exactly; the range a plan takes
    // (9999 ft, 3000 m) is far inside 32 bits.
    static constexpr depth feet(int ft) { return depth(ft * tenths_per_foot); }
    static constexpr depth metres(int m) { return depth(m * tenths_per_metre); }
    static constexpr depth tenthmm(std::int32_t tenths) { return depth(tenths); }

    constexpr std::int32_t tenthmm() const { return tenths; }
    // Exactly the whole number for a depth given in whole feet: the quotient
    // of two exact doubles is rounded once, to itself.
    constexpr double infeet() const { return static_cast<double>(tenths) / tenths_per_foot; }
    constexpr double inmetres() const { return static_cast<double>(tenths) / tenths_per_metre; }

    friend constexpr bool operator==(depth, depth) = default;
    friend constexpr auto operator<=>(depth, depth) = default;

private:
    explicit constexpr depth(std::int32_t t) : tenths(t) {}
    std::int32_t tenths = 0;
};

// Absolute pressure, bar.
struct pressure {
    double bar = 0.0;
    constexpr double inatm() const { return bar / bar_per_atm; }
    static constexpr pressure atm(double a) { return pressure{a * bar_per_atm}; }
};

// Volume of gas at the surface, litres.
struct volume {
    double litres = 0.0;
    constexpr double incuft() const { return litres / litres_per_cuft; }
    static constexpr volume cuft(double c) { return volume{c * litres_per_cuft}; }
};

// A span of time, seconds.
struct duration {
    double seconds = 0.0;
    constexpr double inminutes() const { return seconds / seconds_per_minute; }
    static constexpr duration minutes(double m) { return duration{m * seconds_per_minute}; }
};

// A rate of depth change, held as the depth covered in a minute.
class rate {
public:
    constexpr rate() = default;
    static constexpr rate feetperminute(int ft) { return rate(depth::feet(ft)); }
    static constexpr rate metresperminute(int m) { return rate(depth::metres(m)); }

    constexpr bool moves() const { return perminute.tenthmm() > 0; }
    // Minutes to cover the depth between `from` and `to`: the difference over
    // the rate, both in tenths of a millimetre, so that whole feet at whole
    // feet a minute give the very quotient of the feet themselves.
    constexpr double minutesbetween(depth from, depth to) const
    {
        const std::int64_t apart = static_cast<std::int64_t>(to.tenthmm()) - from.tenthmm();
        return static_cast<double>(apart < 0 ? -apart : apart) / static_cast<double>(perminute.tenthmm());
    }

private:
    explicit constexpr rate(depth d) : perminute(d) {}
    depth perminute;
};

// How a part of the program turns a depth of water into ambient pressure:
// so many feet of water to the atmosphere, on one atmosphere at the surface.
// Each convention keeps the exact arithmetic its results were worked out
// with, so it is written once here and nowhere else.
struct water {
    double feet_per_atm;

    // Ambient pressure, atm: depth / feet_per_atm + 1.
    constexpr double atm(double feet) const { return feet / feet_per_atm + 1.0; }
    constexpr double atm(depth d) const { return atm(d.infeet()); }
    // Ambient pressure in feet of this water absolute: depth + feet_per_atm.
    constexpr double absolutefeet(double feet) const { return feet + feet_per_atm; }
    // The depth at which the ambient pressure is `atm`, ft: atm x feet_per_atm
    // - feet_per_atm, the product first, as the ceilings were worked out.
    constexpr double feet(double atm) const { return atm * feet_per_atm - feet_per_atm; }
    constexpr pressure ambient(depth d) const { return pressure::atm(atm(d)); }
};

// The water of the tissue models, the stop's gas choice (and so of the plan
// lines' PO2 in the safety notes and oxygen toxicity units) and gas setup's
// oxygen: 33.44 ft of sea water to the atmosphere.
inline constexpr water model_water{33.44};
// The water of gas use, the gas plan and the CNS dose (and of gas setup's
// nitrogen at the target depth): 33 ft to the atmosphere.
inline constexpr water gasuse_water{33.0};

// The standard gravity, m/s2, and the density of EN 13319's water, kg/l: the
// water the standard model's planners take when none is named.
inline constexpr double standard_gravity = 9.80665;
inline constexpr double en13319_density = 1.020;
// Bar that a metre of water of `density` kg/l adds: density x g / 100.
constexpr double barpermetre(double density) { return density * standard_gravity / 100.0; }

// The pressure at the surface `metres` above the sea, mbar, by the standard
// atmosphere's troposphere: 1013.25 mbar and 288.15 K at the sea, falling
// 0.0065 K a metre, with air of 0.0289644 kg/mol and R = 8.31432 J/(mol K).
inline double surfacembar(double metres)
{
    constexpr double sea_mbar = 1013.25, sea_kelvin = 288.15, lapse = 0.0065;
    constexpr double molar_mass = 0.0289644, gas_constant = 8.31432;
    const double exponent = standard_gravity * molar_mass / (gas_constant * lapse);
    return sea_mbar * std::pow(1.0 - lapse * metres / sea_kelvin, exponent);
}

// The water a dive is in and the pressure at its surface. By default the
// models' water at one atmosphere: 1.01325 bar to 33.44 ft.
struct site {
    double surfacebar = bar_per_atm;
    double barpermetre = bar_per_atm / (model_water.feet_per_atm * tenths_per_foot / tenths_per_metre);
};

}  // namespace units

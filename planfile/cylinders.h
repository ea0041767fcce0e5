// The gas a plan file says the diver carries: a cylinder set per gas slot,
// the share of each gas kept back, and the rule of the bottom gas's minimum
// gas; read from the words of the `cylinder`, `reserve` and `mingas`
// directives.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace planfile {

enum class pressureunit { bar, psi };

// Litres of one cubic foot, and psi of one bar.
inline constexpr double litres_per_cuft = 28.316846592;
inline constexpr double psi_per_bar = 14.5037738;

// The bounds a cylinder's figures are read within.
inline constexpr int most_cylinders = 99;
inline constexpr double highest_fill_bar = 500.0;
inline constexpr double highest_fill_psi = 7250.0;
inline constexpr double highest_rated_share = 1.5;  // a fill over its rated pressure
inline constexpr double largest_cuft = 1000.0;      // rated volume of one cylinder
inline constexpr double largest_litres = 200.0;     // water volume of one cylinder

// N cylinders of one size, all filled with the gas of `slot`. An imperial
// cylinder is given by what it holds at its rated pressure, a metric one by
// its water volume; its pressures are shown in the unit it was given in.
struct cylinder {
    int slot = 0;
    int count = 1;
    pressureunit unit = pressureunit::bar;
    double litres = 0.0;  // bar: water volume of one cylinder
    double cuft = 0.0;    // psi: rated volume of air of one cylinder
    double rated = 0.0;   // psi: rated pressure
    double fill = 0.0;    // fill pressure, in `unit`
    std::string size;     // as the gas plan names it: "2x77.4cuft@3000psi", "2x12l 232bar"
    int line = 0;         // the directive
    // The slot's gas as the plan ends, which the cylinders hold.
    std::string gas;
    double o2 = 0.0, he = 0.0;  // fractions, 0..1
};

enum class reservekind { none, thirds, halves };

// Minimum gas of the bottom gas: `factor` times the gas of `minutes` at the
// deepest depth and of the ascent.
struct mingasrule {
    double factor = 4.0;
    double minutes = 4.0;
};

// One `cylinder`, `reserve` or `mingas` directive.
struct gasdirective {
    enum class kind { cylinder, reserve, mingas } what = kind::cylinder;
    cylinder set;
    reservekind reserve = reservekind::none;
    mingasrule rule;
};

// The gas plan's settings in force: a later `cylinder S` replaces the one of
// slot S, the last `reserve` and `mingas` hold.
struct gassetup {
    std::array<std::optional<cylinder>, 9> cylinders;
    reservekind reserve = reservekind::none;
    mingasrule rule;

    void apply(const gasdirective& d);
    bool any() const;
};

// Whether `name` is one of the gas plan's directives.
bool gasdirectivename(std::string_view name);

// The directive of `words` (its name first) given on `line`, or false with
// the one-line reason in `error`.
bool readgasdirective(const std::vector<std::string_view>& words, int line, gasdirective* out, std::string* error);

// "thirds", "halves", or empty for no reserve.
const char* reservename(reservekind r);

}  // namespace planfile

// The gas a plan file says the diver carries: a cylinder set per gas slot,
// the share of each gas kept back, and the rule of the bottom gas's minimum
// gas, as the `cylinder`, `reserve` and `mingas` directives give them.
#pragma once

#include <array>
#include <optional>
#include <string>

namespace planning {

enum class pressureunit { bar, psi };

// Psi of one bar.
inline constexpr double psi_per_bar = 14.5037738;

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

// "thirds", "halves", or empty for no reserve.
const char* reservename(reservekind r);

// "psi" or "bar".
const char* unitname(pressureunit unit);

}  // namespace planning

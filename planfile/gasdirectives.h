// Reading the gas plan's directives, `cylinder`, `reserve` and `mingas`, from
// the words of their lines.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "planning/cylinders.h"

namespace planfile {

// The bounds a cylinder's figures are read within.
inline constexpr int most_cylinders = 99;
inline constexpr double highest_fill_bar = 500.0;
inline constexpr double highest_fill_psi = 7250.0;
inline constexpr double highest_rated_share = 1.5;  // a fill over its rated pressure
inline constexpr double largest_cuft = 1000.0;      // rated volume of one cylinder
inline constexpr double largest_litres = 200.0;     // water volume of one cylinder

// Whether `name` is one of the gas plan's directives.
bool gasdirectivename(std::string_view name);

// The directive of `words` (its name first) given on `line`, or false with
// the one-line reason in `error`.
bool readgasdirective(const std::vector<std::string_view>& words, int line, planning::gasdirective* out,
                      std::string* error);

}  // namespace planfile

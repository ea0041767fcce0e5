// Numbers as the plan-file outputs write them, in the C locale whatever the
// user's.
#pragma once

#include <string>
#include <string_view>

namespace tabletext {

// The shortest decimal that reads back as the same double or float: 77.4,
// 0.16, 3000; for a float 0.21 rather than the 0.20999999344348907 of the
// double it holds.
std::string shortest(double value);
std::string shortest(float value);

// The same written into `room`, for a writer that reuses its buffers; the
// text lives as long as `room`.
struct numberroom {
    char text[32];
};
std::string_view shortest(double value, numberroom* room);
std::string_view shortest(float value, numberroom* room);

// A float as the double of its shortest decimal: 0.21, not 0.2099999934.
double decimalof(float value);

// `value` in fixed notation with `decimals` decimals.
std::string fixed(double value, int decimals);

// The same written into `room`. Any double with 17 decimals fits: 309
// integer digits at most, the sign and the point; so does any double in
// plain notation, whose smallest takes 324 decimals and no more digits.
struct fixedroom {
    char text[352];
};
std::string_view fixed(double value, int decimals, fixedroom* room);

// The shortest decimal that reads back as the same double or float, in
// plain decimal notation, never with an exponent: 20000000, not 2e+07;
// 0.0001, not 1e-04. As XML Schema's decimal and double both read it.
std::string plain(double value);
std::string plain(float value);

// Fixed notation, halves rounded away from zero and without a minus sign for
// a value that rounds to zero.
std::string roundedfixed(double value, int decimals);

}  // namespace tabletext

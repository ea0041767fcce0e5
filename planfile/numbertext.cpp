/*
 * Formats floats and doubles as text with std::to_chars, so the result does not depend on the
 * locale.
 */
#include "planfile/numbertext.h"

#include <charconv>

namespace planfile {

std::string shortest(double value)
{
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, value);
    return std::string(text, written.ptr);
}

std::string shortest(float value)
{
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, value);
    return std::string(text, written.ptr);
}

// Goes through the float's shortest text, so 0.1f becomes the double 0.1; a plain widening would
// carry the float's rounding along and give about 0.10000000149.
double decimalof(float value)
{
    const std::string text = shortest(value);
    double parsed = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), parsed);
    return parsed;
}

std::string fixed(double value, int decimals)
{
    // Any double with 17 decimals: 309 integer digits at most, the sign and the point.
    char text[352];
    const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    return std::string(text, written.ptr);
}

}  // namespace planfile

/*
 * Turns numbers into text with std::to_chars, which ignores the locale. The forms that take a room
 * write into the caller's buffer and return a view of it; those returning a string use a room of
 * their own and copy out of it.
 */
#include "tabletext/numbertext.h"

#include <charconv>
#include <cmath>

namespace tabletext {

std::string_view shortest(double value, numberroom* room)
{
    const auto written = std::to_chars(room->text, room->text + sizeof room->text, value);
    return std::string_view(room->text, static_cast<std::size_t>(written.ptr - room->text));
}

std::string_view shortest(float value, numberroom* room)
{
    const auto written = std::to_chars(room->text, room->text + sizeof room->text, value);
    return std::string_view(room->text, static_cast<std::size_t>(written.ptr - room->text));
}

// The text is copied into the string before the local room goes out of scope.
std::string shortest(double value)
{
    numberroom room;
    return std::string(shortest(value, &room));
}

std::string shortest(float value)
{
    numberroom room;
    return std::string(shortest(value, &room));
}

// Goes by way of the text, because widening the float directly would keep its binary error.
double decimalof(float value)
{
    numberroom room;
    const std::string_view text = shortest(value, &room);
    double parsed = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), parsed);
    return parsed;
}

std::string_view fixed(double value, int decimals, fixedroom* room)
{
    const auto written =
        std::to_chars(room->text, room->text + sizeof room->text, value, std::chars_format::fixed, decimals);
    return std::string_view(room->text, static_cast<std::size_t>(written.ptr - room->text));
}

std::string fixed(double value, int decimals)
{
    fixedroom room;
    return std::string(fixed(value, decimals, &room));
}

namespace {

// Keeps the argument's own type, so that a float gets a float's shortest digits.
template <class Number>
std::string plainof(Number value)
{
    fixedroom room;
    const auto written = std::to_chars(room.text, room.text + sizeof room.text, value, std::chars_format::fixed);
    return std::string(room.text, written.ptr);
}

}  // namespace

std::string plain(double value) { return plainof(value); }

std::string plain(float value) { return plainof(value); }

// Rounds before printing, since fixed alone takes exact halves to even: 0.125 to two decimals
// becomes 12.5, then 13, and prints as 0.13, not 0.12.
std::string roundedfixed(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    double shown = std::round(value * scale) / scale;
    // Negative zero equals 0.0, so this replaces it with positive zero: -0.004 to two decimals
    // prints as 0.00, not -0.00.
    if (shown == 0.0)
        shown = 0.0;
    return fixed(shown, decimals);
}

}  // namespace tabletext

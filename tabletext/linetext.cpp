#include "tabletext/linetext.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <system_error>

namespace {

// A finite double has at most 309 digits before the point; its sign, the
// point and up to nine decimals besides.
constexpr std::size_t most_chars = 309 + 2 + 9;
constexpr double two_to_53 = 9007199254740992.0;

}  // namespace

void linetext::put(const char* begin, const char* end)
{
    const std::size_t room = static_cast<std::size_t>(last - out);
    std::size_t length = static_cast<std::size_t>(end - begin);
    if (length > room)
        length = room;
    std::memcpy(out, begin, length);
    out += length;
    *out = '\0';
}

void linetext::spaces(int count)
{
    for (; count > 0 && out < last; --count)
        *out++ = ' ';
    *out = '\0';
}

linetext& linetext::word(const char* text)
{
    put(text, text + std::strlen(text));
    return *this;
}

linetext& linetext::padded(const char* text, int width)
{
    const std::size_t length = std::strlen(text);
    if (length < static_cast<std::size_t>(width < 0 ? 0 : width))
        spaces(width - static_cast<int>(length));
    put(text, text + length);
    return *this;
}

linetext& linetext::number(long value)
{
    char digits[24];
    const std::to_chars_result r = std::to_chars(digits, digits + sizeof digits, value);
    put(digits, r.ptr);
    return *this;
}

linetext& linetext::fixed(double value, int decimals, int width)
{
    char digits[most_chars];
    std::to_chars_result r;
    if (decimals == 0 && std::fabs(value) < two_to_53) {
        // A whole number below 2^53 is held exactly, and rounding to it in
        // the default mode takes halves to even as printf does; the sign
        // stays, -0 too.
        const double whole = std::nearbyint(value);
        char* const first = std::signbit(whole) ? digits + 1 : digits;
        digits[0] = '-';
        r = std::to_chars(first, digits + sizeof digits, static_cast<long long>(std::fabs(whole)));
    } else {
        r = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, decimals);
    }
    // Only more decimals than the buffer holds leave nothing written.
    const char* const end = r.ec == std::errc() ? r.ptr : digits;
    spaces(width - static_cast<int>(end - digits));
    put(digits, end);
    return *this;
}

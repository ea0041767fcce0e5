#include "engine/fixedtext.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace {

// A finite double has at most 309 digits before the point; one more for tenths.
constexpr int most_digits = 310;

// Writes the digits of `n` ending at `end`; returns where they begin.
char* putdigits(char* end, std::uint64_t n)
{
    do {
        *--end = static_cast<char>('0' + n % 10u);
        n /= 10u;
    } while (n != 0u);
    return end;
}

// Writes the digits of m * 2^shift ending at `end`, m below 2^53 and shift at
// most 971 (the largest double): the number in 32-bit limbs, divided by 10^9
// over and over; returns where they begin.
char* putbigdigits(char* end, std::uint64_t m, int shift)
{
    // m spans at most 53 + 31 bits from limb `at` (30 at most) on: three limbs.
    std::uint32_t limbs[33] = {};
    const int at = shift / 32, bit = shift % 32;
    const std::uint64_t low = m << bit, high = bit == 0 ? 0u : m >> (64 - bit);
    limbs[at] = static_cast<std::uint32_t>(low);
    limbs[at + 1] = static_cast<std::uint32_t>(low >> 32);
    limbs[at + 2] = static_cast<std::uint32_t>(high);
    int used = at + 3;
    while (used > 0 && limbs[used - 1] == 0u)
        --used;
    while (used > 0) {
        std::uint64_t remainder = 0;
        for (int i = used - 1; i >= 0; --i) {
            const std::uint64_t part = (remainder << 32) | limbs[i];
            limbs[i] = static_cast<std::uint32_t>(part / 1000000000u);
            remainder = part % 1000000000u;
        }
        while (used > 0 && limbs[used - 1] == 0u)
            --used;
        // Every group but the leading one has all nine digits.
        char* begin = putdigits(end, remainder);
        if (used == 0)
            return begin;
        while (end - begin < 9)
            *--begin = '0';
        end -= 9;
    }
    return end;
}

// The parts of a double: magnitude = m * 2^exponent exactly.
struct binary {
    bool negative;
    int field;  // the biased exponent; 2047 for infinities and NaNs
    std::uint64_t fraction;
};

binary split(double value)
{
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
    return {(bits >> 63) != 0u, static_cast<int>((bits >> 52) & 0x7ffu), bits & ((std::uint64_t{1} << 52) - 1u)};
}

// Writes the digits of a finite magnitude, times 10 when `tenths`, rounded
// to a whole number halves to even, ending at `end`; returns where they begin.
char* putrounded(char* end, const binary& b, bool tenths)
{
    const std::uint64_t m = b.field == 0 ? b.fraction : b.fraction | (std::uint64_t{1} << 52);
    const int exponent = (b.field == 0 ? 1 : b.field) - 1075;
    if (exponent >= 0) {
        // A whole number; its tenth is 0.
        if (tenths)
            *--end = '0';
        return exponent <= 10 ? putdigits(end, m << exponent) : putbigdigits(end, m, exponent);
    }
    // scaled / 2^drop with scaled below 2^57: past 57 places the value is
    // below a half and rounds to 0.
    const std::uint64_t scaled = tenths ? m * 10u : m;
    const int drop = -exponent;
    if (drop > 57)
        return putdigits(end, 0u);
    std::uint64_t whole = scaled >> drop;
    const std::uint64_t rest = scaled & ((std::uint64_t{1} << drop) - 1u);
    const std::uint64_t half = std::uint64_t{1} << (drop - 1);
    if (rest > half || (rest == half && (whole & 1u) != 0u))
        ++whole;
    return putdigits(end, whole);
}

}  // namespace

void fixedtext::spaces(int count)
{
    for (; count > 0; --count)
        put(' ');
}

fixedtext& fixedtext::word(const char* text)
{
    while (*text != '\0')
        put(*text++);
    return *this;
}

fixedtext& fixedtext::padded(const char* text, int width)
{
    const std::size_t length = std::strlen(text);
    if (length < static_cast<std::size_t>(width < 0 ? 0 : width))
        spaces(width - static_cast<int>(length));
    return word(text);
}

fixedtext& fixedtext::number(long value)
{
    // The magnitude in unsigned arithmetic, so the most negative value has one too.
    unsigned long magnitude = static_cast<unsigned long>(value);
    if (value < 0) {
        magnitude = 0u - magnitude;
        put('-');
    }
    char digits[24];
    char* const end = digits + sizeof digits;
    char* begin = end;
    do {
        *--begin = static_cast<char>('0' + magnitude % 10u);
        magnitude /= 10u;
    } while (magnitude != 0u);
    while (begin < end)
        put(*begin++);
    return *this;
}

fixedtext& fixedtext::fixedpoint(double value, int width, bool tenths)
{
    const binary b = split(value);
    char digits[most_digits + 1];
    char* const end = digits + sizeof digits;
    const char* begin;
    if (b.field == 2047) {
        std::memcpy(end - 3, b.fraction == 0u ? "inf" : "nan", 3);
        begin = end - 3;
        tenths = false;
    } else {
        char* first = putrounded(end, b, tenths);
        // A tenth alone gets its 0 before the point.
        if (tenths && end - first < 2)
            *--first = '0';
        begin = first;
    }
    const int length = static_cast<int>(end - begin) + (tenths ? 1 : 0) + (b.negative ? 1 : 0);
    spaces(width - length);
    if (b.negative)
        put('-');
    for (; begin < end; ++begin) {
        if (tenths && begin == end - 1)
            put('.');
        put(*begin);
    }
    return *this;
}

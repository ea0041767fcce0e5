#include "engine/planstore.h"

#include <cstddef>
#include <cstring>

void storeline(char* line, const char* text)
{
    std::size_t length = 0;
    while (length < plan_width - 1 && text[length] != '\0')
        ++length;
    std::memcpy(line, text, length);
    line[length] = '\0';
}

namespace {

// Writes `value` in decimal at `out`, a minus sign before it if negative and
// spaces before that up to `width` characters; returns the end. At most 11
// characters when `width` is at most 11.
char* putnumber(char* out, std::int32_t value, int width)
{
    // The magnitude in unsigned arithmetic, so the most negative value has one too.
    std::uint32_t magnitude = static_cast<std::uint32_t>(value);
    if (value < 0)
        magnitude = 0u - magnitude;
    char digits[10];  // 4294967295 at most
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10u);
        magnitude /= 10u;
    } while (magnitude != 0u);
    for (int used = count + (value < 0 ? 1 : 0); used < width; ++used)
        *out++ = ' ';
    if (value < 0)
        *out++ = '-';
    while (count > 0)
        *out++ = digits[--count];
    return out;
}

// Writes the characters of `word` (a literal) at `out`; returns the end.
template <std::size_t size>
char* putword(char* out, const char (&word)[size])
{
    std::memcpy(out, word, size - 1);
    return out + (size - 1);
}

}  // namespace

int planlinetext(char line[plan_width], int depth, std::int32_t runtime, const char* gas)
{
    // The two numbers (11 characters each at most) and the words always fit;
    // only the gas name may be cut.
    static_assert(11 + sizeof "ft / " - 1 + 11 + sizeof "min " - 1 <= plan_width - 1);
    char* out = putnumber(line, static_cast<std::int32_t>(depth), 3);
    out = putword(out, "ft / ");
    out = putnumber(out, runtime, 2);
    out = putword(out, "min ");
    char* const last = line + (plan_width - 1);
    while (out < last && *gas != '\0')
        *out++ = *gas++;
    *out = '\0';
    return static_cast<int>(out - line);
}

// A line of text put together piece by piece in a caller's buffer, without
// printf: words, a long as "%ld", a string right-aligned as "%Ws" and a double
// in fixed notation as "%W.0f" or "%W.1f" in the C locale write the same
// characters printf writes. Like snprintf it keeps the first size - 1
// characters and always ends the text with a NUL; nothing is allocated.
#pragma once

#include <cstddef>

class fixedtext {
public:
    // `size` is that of `buffer`, at least 1.
    fixedtext(char* buffer, std::size_t size) : out(buffer), last(buffer + size - 1) { *out = '\0'; }

    fixedtext& word(const char* text);
    // `text` after spaces up to `width` characters, as "%*s".
    fixedtext& padded(const char* text, int width);
    fixedtext& number(long value);
    // `value` rounded to `decimals` (0 or 1) places as printf rounds it: the
    // exact binary value, halves to even. Spaces before it up to `width`
    // characters; a minus sign for a negative value (and -0, and a NaN with
    // its sign bit set), "inf" and "nan" for those.
    template <int decimals>
    fixedtext& fixed(double value, int width)
    {
        static_assert(decimals == 0 || decimals == 1);
        return fixedpoint(value, width, decimals == 1);
    }

private:
    char* out;
    char* last;

    void put(char c)
    {
        if (out < last)
            *out++ = c;
        *out = '\0';
    }
    void spaces(int count);
    fixedtext& fixedpoint(double value, int width, bool tenths);
};

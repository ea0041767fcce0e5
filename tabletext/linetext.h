// A line of text put together piece by piece in a caller's buffer: words, a
// long as "%ld", a string right-aligned as "%*s" and a double in fixed
// notation as "%W.Df" writes them in the C locale. Like snprintf it keeps
// the first size - 1 characters and always ends the text with a NUL;
// nothing is allocated.
#pragma once

#include <cstddef>

class linetext {
public:
    // `size` is that of `buffer`, at least 1.
    linetext(char* buffer, std::size_t size) : out(buffer), last(buffer + size - 1) { *out = '\0'; }

    linetext& word(const char* text);
    // `text` after spaces up to `width` characters.
    linetext& padded(const char* text, int width);
    linetext& number(long value);
    // `value` rounded to `decimals` (0..9) places as printf rounds it (the exact
    // binary value, halves to even), after spaces up to `width` characters;
    // a sign for a negative value, -0 and a NaN with its sign bit set,
    // "inf" and "nan" for those.
    linetext& fixed(double value, int decimals, int width);

private:
    char* out;
    char* last;

    void put(const char* begin, const char* end);
    void spaces(int count);
};

#include "numbers.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace console {

bool parsefloat(const char* text, float* value)
{
    const char* begin = text;
    while (*begin == ' ' || *begin == '\t')
        ++begin;
    // from_chars never looks at the locale, but it takes no leading plus sign.
    if (*begin == '+' && begin[1] != '-')
        ++begin;
    const char* finish = begin + std::strlen(begin);
    float parsed = 0.0f;
    const auto [where, error] = std::from_chars(begin, finish, parsed, std::chars_format::general);
    if (error != std::errc() || where == begin || !std::isfinite(parsed))
        return false;
    *value = parsed;
    return true;
}

}  // namespace console

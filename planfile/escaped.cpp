#include "planfile/escaped.h"

#include <cstddef>

namespace planfile {

namespace {

// One byte as C writes it in a string: "\xNN", or its short escape.
void escapebyte(unsigned char byte, std::string* shown)
{
    constexpr const char* hex = "0123456789abcdef";
    switch (byte) {
    case '\\': *shown += "\\\\"; break;
    case '\n': *shown += "\\n"; break;
    case '\t': *shown += "\\t"; break;
    case '\r': *shown += "\\r"; break;
    default:
        *shown += "\\x";
        *shown += hex[byte >> 4];
        *shown += hex[byte & 0xf];
    }
}

bool control(unsigned char byte) { return byte < 0x20 || byte == 0x7f || byte == '\\'; }

bool continuation(unsigned char byte) { return (byte & 0xc0) == 0x80; }

// The length of the valid UTF-8 character at the start of `text`, 0 when
// its first byte starts none: overlong forms, surrogates and code points
// above U+10FFFF are not characters.
std::size_t character(std::string_view text)
{
    const auto at = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = at(0);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xbf;  // the second byte's range
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        low = lead == 0xe0 ? 0xa0 : 0x80;
        high = lead == 0xed ? 0x9f : 0xbf;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        low = lead == 0xf0 ? 0x90 : 0x80;
        high = lead == 0xf4 ? 0x8f : 0xbf;
    } else {
        return 0;
    }
    if (text.size() < length || at(1) < low || at(1) > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (!continuation(at(i)))
            return 0;
    return length;
}

}  // namespace

std::string escaped(std::string_view name)
{
    std::string shown;
    for (const char c : name) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (control(byte))
            escapebyte(byte, &shown);
        else
            shown += c;
    }
    return shown;
}

std::string quoted(std::string_view word)
{
    constexpr std::size_t longest = 24;
    std::string shown = "\"";
    std::size_t i = 0;
    while (i < word.size()) {
        const std::size_t length = character(word.substr(i));
        const std::size_t taken = length == 0 ? 1 : length;
        if (i + taken > longest)
            break;
        const unsigned char lead = static_cast<unsigned char>(word[i]);
        // U+0080 to U+009F, which a terminal may take as controls.
        const bool c1 = length == 2 && lead == 0xc2 && static_cast<unsigned char>(word[i + 1]) < 0xa0;
        if (length == 0 || c1 || control(lead))
            for (std::size_t b = i; b < i + taken; ++b)
                escapebyte(static_cast<unsigned char>(word[b]), &shown);
        else
            shown.append(word.substr(i, taken));
        i += taken;
    }
    if (i < word.size())
        shown += "...";
    return shown + "\"";
}

}  // namespace planfile

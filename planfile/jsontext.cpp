#include "planfile/jsontext.h"

#include <charconv>
#include <cmath>

#include <nlohmann/json.hpp>

namespace planfile {

namespace {

// The length of the UTF-8 sequence that `lead` starts, with the range its
// second byte must lie in; 0 for a byte that starts none (a continuation
// byte, an overlong C0 or C1, F5 to FF). E0 and F0 refuse overlong forms,
// ED the surrogates and F4 what lies past U+10FFFF.
struct sequence {
    int length = 0;
    unsigned char low = 0x80, high = 0xbf;
};

sequence sequenceof(unsigned char lead)
{
    if (lead >= 0xc2 && lead <= 0xdf)
        return {2};
    if (lead == 0xe0)
        return {3, 0xa0, 0xbf};
    if (lead == 0xed)
        return {3, 0x80, 0x9f};
    if (lead >= 0xe1 && lead <= 0xef)
        return {3};
    if (lead == 0xf0)
        return {4, 0x90, 0xbf};
    if (lead >= 0xf1 && lead <= 0xf3)
        return {4};
    if (lead == 0xf4)
        return {4, 0x80, 0x8f};
    return {};
}

constexpr std::string_view replacement = "\xef\xbf\xbd";

}  // namespace

void appendjsonstring(std::string* out, std::string_view text)
{
    constexpr const char* hex = "0123456789abcdef";
    *out += '"';
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            switch (byte) {
            case '"': out->append("\\\""); break;
            case '\\': out->append("\\\\"); break;
            case '\b': out->append("\\b"); break;
            case '\t': out->append("\\t"); break;
            case '\n': out->append("\\n"); break;
            case '\f': out->append("\\f"); break;
            case '\r': out->append("\\r"); break;
            default:
                if (byte < 0x20) {
                    const char escape[] = {'\\', 'u', '0', '0', hex[byte >> 4], hex[byte & 0xf]};
                    out->append(escape, sizeof escape);
                } else {
                    *out += static_cast<char>(byte);
                }
            }
            ++i;
            continue;
        }
        const sequence s = sequenceof(byte);
        if (s.length == 0) {
            out->append(replacement);
            ++i;
            continue;
        }
        // A sequence cut short is replaced whole, and the byte that cut it
        // is read again as the start of what follows.
        std::size_t next = i + 1;
        unsigned char low = s.low, high = s.high;
        bool whole = true;
        for (int k = 1; k < s.length; ++k, ++next) {
            if (next >= text.size()) {
                whole = false;
                break;
            }
            const unsigned char continued = static_cast<unsigned char>(text[next]);
            if (continued < low || continued > high) {
                whole = false;
                break;
            }
            low = 0x80;
            high = 0xbf;
        }
        if (whole)
            out->append(text.substr(i, next - i));
        else
            out->append(replacement);
        i = next;
    }
    *out += '"';
}

void appendjsonnumber(std::string* out, double value)
{
    if (!std::isfinite(value)) {
        out->append("null");
        return;
    }
    // The dump's own shortest digits, which differ from std::to_chars's in
    // form (0.0, 1e+20) and may in the digits themselves.
    char digits[64];
    const char* end = nlohmann::detail::to_chars(digits, digits + sizeof digits, value);
    out->append(digits, static_cast<std::size_t>(end - digits));
}

void jsonwriter::newline(int depth)
{
    *out += '\n';
    out->append(static_cast<std::size_t>(2 * depth), ' ');
}

void jsonwriter::open(char bracket)
{
    *out += bracket;
    if (opened < deepest)
        filled[opened] = false;
    ++opened;
}

void jsonwriter::close(char bracket)
{
    --opened;
    if (opened >= 0 && opened < deepest && filled[opened])
        newline(level + opened);
    *out += bracket;
}

void jsonwriter::item()
{
    const int at = opened - 1;
    if (at >= 0 && at < deepest) {
        if (filled[at])
            *out += ',';
        filled[at] = true;
    }
    newline(level + opened);
}

void jsonwriter::key(std::string_view name)
{
    item();
    appendjsonstring(out, name);
    out->append(": ");
}

void jsonwriter::number(int value)
{
    char digits[16];
    const auto written = std::to_chars(digits, digits + sizeof digits, value);
    out->append(digits, written.ptr);
}

void jsonwriter::raw(std::string_view json)
{
    const int depth = level + opened;
    for (const char c : json) {
        *out += c;
        if (c == '\n')
            out->append(static_cast<std::size_t>(2 * depth), ' ');
    }
}

}  // namespace planfile

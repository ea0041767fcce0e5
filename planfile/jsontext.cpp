#include "planfile/jsontext.h"

#include <bit>
#include <charconv>
#include <cstring>
#include <cmath>

#include <nlohmann/json.hpp>

#include "planfile/numbertext.h"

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

bool plainbyte(unsigned char byte) { return byte >= 0x20 && byte < 0x80 && byte != '"' && byte != '\\'; }

}  // namespace

void appendjsonstring(std::string* out, std::string_view text)
{
    constexpr const char* hex = "0123456789abcdef";
    *out += '"';
    std::size_t i = 0;
    while (i < text.size()) {
        // A run of printable ASCII that needs no escape goes at once.
        std::size_t plain = i;
        while (plain < text.size() && plainbyte(static_cast<unsigned char>(text[plain])))
            ++plain;
        if (plain > i) {
            out->append(text.data() + i, plain - i);
            i = plain;
            continue;
        }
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

namespace {

// The dump's own shortest digits, which differ from std::to_chars's in form
// (0.0, 1e+20) and may in the digits themselves; null when not finite. The
// number of chars written.
std::size_t jsondigits(char (&digits)[64], double value)
{
    if (!std::isfinite(value)) {
        std::memcpy(digits, "null", 4);
        return 4;
    }
    const char* end = nlohmann::detail::to_chars(digits, digits + sizeof digits, value);
    return static_cast<std::size_t>(end - digits);
}

}  // namespace

void appendjsonnumber(std::string* out, double value)
{
    char digits[64];
    out->append(digits, jsondigits(digits, value));
}

// A line end and the indentation of `depth`, after a comma when `comma`, in
// one append.
void linebreak(std::string* out, int depth, bool comma)
{
    static constexpr std::string_view breaks = ",\n                                                                ";
    const std::size_t spaces = static_cast<std::size_t>(2 * depth);
    if (spaces + 2 > breaks.size()) {
        out->append(comma ? ",\n" : "\n");
        out->append(spaces, ' ');
        return;
    }
    out->append(breaks.substr(comma ? 0 : 1, spaces + (comma ? 2 : 1)));
}

void jsonwriter::newline(int depth) { linebreak(out, depth, false); }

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

void jsonwriter::item() { linebreak(out, level + opened, nextfilled()); }

bool jsonwriter::nextfilled()
{
    const int at = opened - 1;
    if (at < 0 || at >= deepest)
        return false;
    const bool before = filled[at];
    filled[at] = true;
    return before;
}

void jsonwriter::key(std::string_view name)
{
    // The comma, line end, indentation and name in one append.
    const bool comma = nextfilled();
    const std::size_t spaces = static_cast<std::size_t>(2 * (level + opened));
    char line[128];
    std::size_t length = 0;
    if (spaces + name.size() + 6 > sizeof line) {
        linebreak(out, level + opened, comma);
    } else {
        if (comma)
            line[length++] = ',';
        line[length++] = '\n';
        std::memset(line + length, ' ', spaces);
        length += spaces;
    }
    line[length++] = '"';
    if (length + name.size() + 3 > sizeof line) {
        out->append(line, length);
        out->append(name);
        out->append("\": ");
        return;
    }
    name.copy(line + length, name.size());
    length += name.size();
    std::memcpy(line + length, "\": ", 3);
    out->append(line, length + 3);
}

void jsonwriter::decimal(float value)
{
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
    for (std::size_t i = 0; i < known; ++i)
        if (memo[i].bits == bits) {
            out->append(memo[i].digits, memo[i].length);
            return;
        }
    decimaldigits& d = memo[known < memos ? known++ : nextmemo++ % memos];
    d.bits = bits;
    d.length = jsondigits(d.digits, decimalof(value));
    out->append(d.digits, d.length);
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

#include "writers/jsontext.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "tabletext/numbertext.h"

namespace writers {

using namespace tabletext;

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

// Eight bytes at a time while they last: a word holds none but plain bytes
// when none is below 0x20 or above 0x7f and none is a quote or a backslash.
std::size_t jsonplainrun(std::string_view text)
{
    constexpr std::uint64_t ones = 0x0101010101010101u, highs = 0x8080808080808080u;
    const auto zerobyte = [](std::uint64_t v) { return (v - ones) & ~v & highs; };
    const auto plainword = [&](std::size_t at) {
        std::uint64_t word = 0;
        std::memcpy(&word, text.data() + at, 8);
        return ((word & highs) | ((word - 0x20 * ones) & ~word & highs) | zerobyte(word ^ ('"' * ones)) |
                zerobyte(word ^ ('\\' * ones))) == 0;
    };
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8)
        if (!plainword(i))
            break;
    // The last bytes of a long string as one word that overlaps the one before.
    if (i + 8 > text.size() && text.size() >= 8 && plainword(text.size() - 8))
        return text.size();
    while (i < text.size() && plainbyte(static_cast<unsigned char>(text[i])))
        ++i;
    return i;
}

void appendjsonstring(std::string* out, std::string_view text)
{
    constexpr const char* hex = "0123456789abcdef";
    std::size_t i = jsonplainrun(text);
    // Most strings need no escape: they go with their quotes in one append.
    if (i == text.size() && text.size() <= 256) {
        char quoted[258];
        quoted[0] = '"';
        text.copy(quoted + 1, text.size());
        quoted[text.size() + 1] = '"';
        out->append(quoted, text.size() + 2);
        return;
    }
    *out += '"';
    out->append(text.data(), i);
    while (i < text.size()) {
        // A run of printable ASCII that needs no escape goes at once.
        const std::size_t plain = i + jsonplainrun(text.substr(i));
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

std::size_t jsondigits(char (&digits)[64], double value)
{
    if (!std::isfinite(value)) {
        std::memcpy(digits, "null", 4);
        return 4;
    }
    // The shortest form of a double takes at most 24 chars; two more for ".0".
    char* end = std::to_chars(digits, digits + sizeof digits - 2, value).ptr;
    if (std::any_of(digits, end, [](char c) { return c == '.' || c == 'e'; }))
        return static_cast<std::size_t>(end - digits);
    // Written whole in more than 15 digits, a double's digits are its exact
    // value's, not its shortest: such a one goes in an exponent, as the dump
    // writes it.
    if (end - digits > (value < 0 ? 16 : 15))
        return static_cast<std::size_t>(
            std::to_chars(digits, digits + sizeof digits, value, std::chars_format::scientific).ptr - digits);
    *end++ = '.';
    *end++ = '0';
    return static_cast<std::size_t>(end - digits);
}

void appendjsonnumber(std::string* out, double value)
{
    char digits[64];
    out->append(digits, jsondigits(digits, value));
}

std::string_view jsonwriter::decimaltext(float value)
{
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
    for (std::size_t i = 0; i < known; ++i)
        if (memo[i].bits == bits)
            return std::string_view(memo[i].digits, memo[i].length);
    decimaldigits& d = memo[known < memos ? known++ : nextmemo++ % memos];
    d.bits = bits;
    d.length = jsondigits(d.digits, decimalof(value));
    return std::string_view(d.digits, d.length);
}

void jsonwriter::stringitem(std::string_view text)
{
    // A plain string goes with its comma, line end, indentation and quotes
    // in one append.
    constexpr std::size_t longest = 256;
    if (text.size() > longest || jsonplainrun(text) != text.size()) {
        item();
        appendjsonstring(out, text);
        return;
    }
    char line[2 + indentroom + longest + 2];
    std::size_t length = 0;
    line[length] = ',';
    length += nextfilled() ? 1 : 0;
    line[length++] = '\n';
    const std::size_t spaces = indent();
    std::memcpy(line + length, blanks, spaces);
    length += spaces;
    line[length++] = '"';
    text.copy(line + length, text.size());
    length += text.size();
    line[length++] = '"';
    out->append(line, length);
}

}  // namespace writers

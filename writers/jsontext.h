// JSON written by hand into a reused buffer, laid out as nlohmann's dump(2)
// lays out the same values with error_handler_t::replace: members on lines
// of their own indented two spaces a level, empty containers as {} and [],
// strings escaped as the dump escapes them. Numbers are in their shortest
// digits, which the dump's are not always (2.414798, not 2.4147979999999998).
#pragma once

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace writers {

// `text` as a JSON string with its quotes: the quote, the backslash and
// control bytes escaped, UTF-8 kept, and each malformed sequence replaced by
// U+FFFD as the dump replaces it.
void appendjsonstring(std::string* out, std::string_view text);

// A double in the shortest digits that read back as it (std::to_chars), a
// whole one with ".0" so that it reads as a decimal (0.0, 0.16, 3000.0,
// 1e+20); null when not finite.
void appendjsonnumber(std::string* out, double value);
// The same into `digits`; the number of chars written.
std::size_t jsondigits(char (&digits)[64], double value);

// The length of the run of bytes at the start of `text` that a JSON string
// holds as they are: printable ASCII but the quote and the backslash.
std::size_t jsonplainrun(std::string_view text);

// The layout of one value and what it holds, written as it goes. `depth` is
// the nesting of the value in its document: its members are indented by
// depth + 1 levels. The calls that every member makes are inline.
class jsonwriter {
public:
    jsonwriter(std::string* into, int depth) { start(into, depth); }

    // A new value into `into`; the digits of decimals stay known.
    void start(std::string* into, int depth)
    {
        out = into;
        level = depth;
        opened = 0;
    }

    // A container opens, `{` or `[`, and closes, `}` or `]`.
    void open(char bracket)
    {
        *out += bracket;
        if (opened < deepest)
            filled[opened] = false;
        ++opened;
    }
    void close(char bracket)
    {
        --opened;
        if (opened >= 0 && opened < deepest && filled[opened])
            linebreak(false, level + opened);
        *out += bracket;
    }

    // The next member of an object, up to its value; its name is the
    // writer's own, plain ASCII that needs no escape. The comma, line end,
    // indentation and name go in one append.
    void key(std::string_view name)
    {
        const bool comma = nextfilled();
        const std::size_t spaces = indentof(level + opened);
        char text[2 + indentroom + 64];
        if (name.size() + 4 > 64) {
            linebreak(comma, level + opened);
            *out += '"';
            out->append(name);
            out->append("\": ");
            return;
        }
        std::size_t length = 0;
        text[length] = ',';
        length += comma ? 1 : 0;
        text[length++] = '\n';
        std::memcpy(text + length, blanks, spaces);
        length += spaces;
        text[length++] = '"';
        std::memcpy(text + length, name.data(), name.size());
        length += name.size();
        std::memcpy(text + length, "\": ", 3);
        out->append(text, length + 3);
    }
    // The next element of an array, up to its value.
    void item() { linebreak(nextfilled(), level + opened); }

    void string(std::string_view text) { appendjsonstring(out, text); }
    // The next element of an array, a string: as item() then string().
    void stringitem(std::string_view text);
    void number(int value)
    {
        char digits[16];
        const auto written = std::to_chars(digits, digits + sizeof digits, value);
        out->append(digits, static_cast<std::size_t>(written.ptr - digits));
    }
    void number(double value) { appendjsonnumber(out, value); }
    // A float as the double of its shortest decimal (0.21, not 0.2099999934),
    // the digits of the last few values kept, as a plan's gases repeat theirs.
    void decimal(float value) { out->append(decimaltext(value)); }
    std::string_view decimaltext(float value);

    // A member of an object, its key and then its value: a float as
    // decimal() writes it, a double as number().
    void member(std::string_view name, int value) { key(name); number(value); }
    void member(std::string_view name, double value) { key(name); number(value); }
    void member(std::string_view name, float value) { key(name); decimal(value); }
    void member(std::string_view name, bool value) { key(name); boolean(value); }
    void member(std::string_view name, std::string_view value) { key(name); string(value); }
    // Not to be taken for a bool.
    void member(std::string_view name, const char* value) { member(name, std::string_view(value)); }

    // The number of spaces that indent the members or elements of the
    // innermost open container.
    std::size_t indent() const { return indentof(level + opened); }
    void boolean(bool value) { out->append(value ? "true" : "false"); }
    void null() { out->append("null"); }

private:
    static constexpr int deepest = 16;
    // Indentation beyond this many spaces is cut; no document nests so deep.
    static constexpr std::size_t indentroom = 2 * deepest;
    static constexpr char blanks[indentroom + 1] = "                                ";
    std::string* out = nullptr;
    int level = 0;
    int opened = 0;             // containers open in this writer
    bool filled[deepest] = {};  // whether each open container has a member yet
    struct decimaldigits {
        std::uint32_t bits = 0;  // the float, as bits
        char digits[64] = {};
        std::size_t length = 0;
    };
    static constexpr std::size_t memos = 16;
    decimaldigits memo[memos];
    std::size_t known = 0;     // memos filled
    std::size_t nextmemo = 0;  // the next to give up, once all are filled

    static std::size_t indentof(int depth)
    {
        return depth <= 0 ? 0 : std::min(static_cast<std::size_t>(2 * depth), indentroom);
    }

    // Whether the innermost open container has a member already; it has one now.
    bool nextfilled()
    {
        const int at = opened - 1;
        if (at < 0 || at >= deepest)
            return false;
        const bool before = filled[at];
        filled[at] = true;
        return before;
    }

    // A line end and the indentation of `depth`, after a comma when `comma`.
    void linebreak(bool comma, int depth)
    {
        char text[2 + indentroom];
        std::size_t length = 0;
        text[length] = ',';
        length += comma ? 1 : 0;
        text[length++] = '\n';
        const std::size_t spaces = indentof(depth);
        std::memcpy(text + length, blanks, spaces);
        out->append(text, length + spaces);
    }
};

}  // namespace writers

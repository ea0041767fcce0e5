// JSON written by hand into a reused buffer, byte for byte as nlohmann's
// dump(2) writes the same values with error_handler_t::replace: members on
// lines of their own indented two spaces a level, empty containers as {} and
// [], strings escaped as the dump escapes them, numbers in its digits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace planfile {

// `text` as a JSON string with its quotes: the quote, the backslash and
// control bytes escaped, UTF-8 kept, and each malformed sequence replaced by
// U+FFFD as the dump replaces it.
void appendjsonstring(std::string* out, std::string_view text);

// A double in the dump's digits (0.0, 0.16, 1e+20); null when not finite.
void appendjsonnumber(std::string* out, double value);

// The layout of one value and what it holds, written as it goes. `depth` is
// the nesting of the value in its document: its members are indented by
// depth + 1 levels.
class jsonwriter {
public:
    jsonwriter(std::string* into, int depth) : out(into), level(depth) {}

    // A container opens, `{` or `[`, and closes, `}` or `]`.
    void open(char bracket);
    void close(char bracket);

    // The next member of an object, up to its value; its name is the
    // writer's own, plain ASCII that needs no escape.
    void key(std::string_view name);
    // The next element of an array, up to its value.
    void item();

    void string(std::string_view text) { appendjsonstring(out, text); }
    void number(int value);
    void number(double value) { appendjsonnumber(out, value); }
    // A float as the double of its shortest decimal (0.21, not 0.2099999934),
    // the digits of the last few values kept, as a plan's gases repeat theirs.
    void decimal(float value);
    void boolean(bool value) { out->append(value ? "true" : "false"); }
    void null() { out->append("null"); }

    // Text that is already JSON, written at the current place: each of its
    // line ends indented by the current level.
    void raw(std::string_view json);

private:
    static constexpr int deepest = 16;
    std::string* out;
    int level;
    int opened = 0;             // containers open in this writer
    bool filled[deepest] = {};  // whether each open container has a member yet
    struct decimaldigits {
        std::uint32_t bits = 0;  // the float, as bits
        char digits[64];
        std::size_t length = 0;
    };
    static constexpr std::size_t memos = 8;
    decimaldigits memo[memos];
    std::size_t known = 0;     // memos filled
    std::size_t nextmemo = 0;  // the next to give up, once all are filled

    // Whether the innermost open container has a member already; it has one now.
    bool nextfilled();

    void newline(int depth);
};

}  // namespace planfile

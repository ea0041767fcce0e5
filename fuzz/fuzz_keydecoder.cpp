// Feeds the key decoder any bytes at any times. The input is the keyboard's
// bytes, all arriving at once, except that 0xfe and a byte g make time pass:
// g & 0x7f milliseconds (0x7f a long pause), the top bit then handling a
// resize or resume; 0xfe 0xfe is the byte 0xfe itself. The first byte of the
// input chooses the wait.
//
// Checked on every input: the characters handed out are exactly the bytes
// that belong to no sequence (and the keypad keys' characters), as an
// independent reading of the whole stream finds them; and no sequence is
// kept waiting once its wait has run out.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "console/keydecoder.h"

namespace {

using keydecoder::kind;
using keydecoder::milliseconds;

constexpr unsigned char esc = 0x1b;
constexpr unsigned char time_mark = 0xfe;
constexpr int waits[] = {100, 0, 1, 5000};
constexpr milliseconds long_pause = 1000000;

void check(bool holds)
{
    if (!holds)
        std::abort();
}

struct event {
    unsigned char byte;
    // Whether the wait of a sequence this byte would continue ran out
    // before it arrived, counting from the byte before or a later restart.
    bool cut_before;
};

// The keys' characters in one stream of bytes, each run of them read as a
// whole: sequences are told by looking ahead, never by a state kept byte
// by byte. A sequence never reaches past a cut.
class reading {
public:
    explicit reading(const std::vector<event>& events) : e(events) {}

    std::vector<int> characters()
    {
        std::size_t at = 0;
        while (at < e.size()) {
            if (e[at].byte != esc) {
                found.push_back(e[at].byte);
                ++at;
            } else {
                at = sequence(at + 1);
            }
        }
        return found;
    }

private:
    // Whether the byte at `at` is there and continues a sequence.
    bool continues(std::size_t at) const { return at < e.size() && !e[at].cut_before; }
    static bool parameter(unsigned char b) { return b >= 0x20 && b <= 0x3f; }

    // The position after the sequence whose ESC came just before `at`.
    std::size_t sequence(std::size_t at)
    {
        while (continues(at) && e[at].byte == esc)
            ++at;
        if (!continues(at))
            return at;
        const unsigned char first = e[at].byte;
        ++at;
        if (first == '[')
            return control(at);
        if (first == 'O')
            return single_shift(at);
        if (first == ']' || first == 'P' || first == '_' || first == '^' || first == 'X')
            return string(at);
        return at;
    }

    std::size_t control(std::size_t at)
    {
        if (!continues(at))
            return at;
        if (e[at].byte == '[') {
            ++at;
            if (!continues(at) || e[at].byte == esc)
                return at;
            return at + 1;
        }
        if (e[at].byte == 'M') {
            std::size_t after = at + 1;
            for (int i = 0; i < 3 && continues(after); ++i)
                ++after;
            return after;
        }
        while (continues(at) && parameter(e[at].byte))
            ++at;
        if (!continues(at) || e[at].byte == esc)
            return at;
        return at + 1;
    }

    std::size_t single_shift(std::size_t at)
    {
        while (continues(at) && parameter(e[at].byte))
            ++at;
        if (!continues(at) || e[at].byte == esc)
            return at;
        static const char keypad[][2] = {{'p', '0'}, {'q', '1'}, {'r', '2'}, {'s', '3'}, {'t', '4'},
                                         {'u', '5'}, {'v', '6'}, {'w', '7'}, {'x', '8'}, {'y', '9'},
                                         {'n', '.'}, {'k', '+'}, {'m', '-'}, {'j', '*'}, {'o', '/'},
                                         {'M', '\r'}};
        for (const auto& k : keypad)
            if (e[at].byte == static_cast<unsigned char>(k[0]))
                found.push_back(k[1]);
        return at + 1;
    }

    std::size_t string(std::size_t at)
    {
        for (; continues(at); ++at) {
            if (e[at].byte == 0x07)
                return at + 1;
            if (e[at].byte == esc) {
                if (continues(at + 1) && e[at + 1].byte == '\\')
                    return at + 2;
                // ESC and anything else begins a sequence of its own.
                return at;
            }
        }
        return at;
    }

    const std::vector<event>& e;
    std::vector<int> found;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const int wait = waits[data[0] & 3];
    keydecoder::decoder decoder(wait);
    std::vector<int> given;
    std::vector<event> events;

    milliseconds now = 0;
    // When the wait of a begun sequence started: its last byte, or a restart.
    milliseconds waiting_since = 0;
    // The same as the independent reading sees it, for the next byte.
    milliseconds since = 0;
    bool cut = false;

    const auto expire = [&] {
        const keydecoder::key k = decoder.expire(now);
        check(k.what != kind::character);
        if (decoder.pending()) {
            check(now - waiting_since < wait);
            check(decoder.left(now) == wait - static_cast<int>(now - waiting_since));
        }
        if (now - since >= wait)
            cut = true;
    };

    for (std::size_t i = 1; i < size; ++i) {
        unsigned char byte = data[i];
        if (byte == time_mark && i + 1 < size && data[i + 1] != time_mark) {
            const unsigned char g = data[++i];
            now += (g & 0x7f) == 0x7f ? long_pause : g & 0x7f;
            expire();
            if ((g & 0x80) != 0) {
                decoder.restart(now);
                if (decoder.pending())
                    waiting_since = now;
                if (!cut)
                    since = now;
            }
            continue;
        }
        if (byte == time_mark && i + 1 < size)
            ++i;
        byte = data[i];
        expire();
        events.push_back({byte, cut});
        const keydecoder::key k = decoder.feed(byte, now);
        if (k.what == kind::character)
            given.push_back(k.code);
        waiting_since = now;
        since = now;
        cut = false;
    }
    now += wait;
    expire();
    check(!decoder.pending());

    check(given == reading(events).characters());
    return 0;
}

// The key decoder: byte streams as a terminal sends them, split across reads
// and spread over time, and the keys they give.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/keydecoder.h"

namespace {

using keydecoder::key;
using keydecoder::kind;
using keydecoder::milliseconds;

// Bytes that arrive together at `at`; `restart` stands for a resize or a
// resume handled just before they arrive.
struct read {
    // May be empty: such a read delivers no key and serves to place a restart at its own time.
    std::string bytes;
    milliseconds at;
    bool restart = false;
};

key ch(int c) { return {kind::character, c}; }
// A function key is known by the final byte of its sequence alone. Parameters are dropped, so Left
// and Ctrl+Left both come out as fn('D').
key fn(int final) { return {kind::function, final}; }
key alt(int c) { return {kind::alt, c}; }
// A terminal's string reply gives one key holding the byte after ESC, such as P or ]. The text of
// the reply is not passed on.
key str(int introducer) { return {kind::string, introducer}; }
const key esc{kind::escape, 0x1b};
const key mouse{kind::mouse, 0};
const key paste_begin{kind::paste_begin, 0};
const key paste_end{kind::paste_end, 0};

// Feeds the reads as the terminal backend does: a wait that has run out is
// ended before the next byte, and at `end` once the reads are over.
std::vector<key> decode(const std::vector<read>& reads, milliseconds end)
{
    keydecoder::decoder decoder;
    std::vector<key> keys;
    // The decoder answers with at most one key per call and with kind none while a sequence is
    // incomplete. Those empty answers are dropped here so that the lists hold real keys.
    const auto take = [&keys](key k) {
        if (k.what != kind::none)
            keys.push_back(k);
    };
    for (const read& r : reads) {
        // The restart has to come before expire. With ESC P pending since 0 ms and a restart at
        // 5000, expire would otherwise find the wait long over and throw the string away.
        if (r.restart)
            decoder.restart(r.at);
        // Silence is settled before the new bytes are fed. For ESC at 0 and x at 100 this yields
        // Esc and then x; feeding first would join them into Alt+x.
        take(decoder.expire(r.at));
        // Where char is signed, a byte such as 0xc3 would be negative, so it is converted to
        // unsigned before it becomes a key code.
        for (const char byte : r.bytes)
            take(decoder.feed(static_cast<unsigned char>(byte), r.at));
    }
    // Without this last call a sequence still pending when the reads run out, such as a single
    // ESC, would not be reported.
    take(decoder.expire(end));
    return keys;
}

// Turning the lists into text lets one comparison cover length, order, kind and code, and a
// failure prints both lists in readable form.
std::string describe(const std::vector<key>& keys)
{
    std::string text;
    for (const key& k : keys)
        text += " (" + std::to_string(static_cast<int>(k.what)) + "," + std::to_string(k.code) + ")";
    return text;
}

// The end is the time of the final expire, which matters where the stream stops in mid-sequence: a
// lone ESC gives nothing at 99 ms and Esc at 100.
struct decodecase {
    const char* what;
    std::vector<read> reads;
    milliseconds end;
    std::vector<key> keys;
};

// A sequence sent at once is read at 0 ms; the wait for the rest of a
// sequence is 100 ms from its last byte.
const decodecase cases[] = {
    {"plain characters", {{"La1", 0}}, 1000, {ch('L'), ch('a'), ch('1')}},
    {"control characters are keys", {{"\r\n\x7f\x0c\t", 0}}, 1000,
     {ch(13), ch(10), ch(127), ch(12), ch(9)}},
    {"UTF-8 bytes are keys", {{"\xc3\xa9\xe2\x82\xac", 0}}, 1000,
     {ch(0xc3), ch(0xa9), ch(0xe2), ch(0x82), ch(0xac)}},
    {"Esc alone, known by the silence after it", {{"\x1b", 0}}, 100, {esc}},
    {"Esc still waited for at 99 ms", {{"\x1b", 0}}, 99, {}},
    {"a key 99 ms after Esc is Alt and the key", {{"\x1b", 0}, {"x", 99}}, 1000, {alt('x')}},
    {"a key 100 ms after Esc is a key", {{"\x1b", 0}, {"x", 100}}, 1000, {esc, ch('x')}},
    {"two Escs apart", {{"\x1b", 0}, {"\x1b", 150}}, 1000, {esc, esc}},
    {"Alt+letter", {{"\x1b" "d\x1bq", 0}}, 1000, {alt('d'), alt('q')}},
    {"Alt+Enter", {{"\x1b\r", 0}}, 1000, {alt('\r')}},
    {"F1 as SS3", {{"\x1bOP", 0}}, 1000, {fn('P')}},
    {"F2 split after ESC", {{"\x1b", 0}, {"OQ", 60}}, 1000, {fn('Q')}},
    {"F2 split after ESC O", {{"\x1bO", 0}, {"Q", 99}}, 1000, {fn('Q')}},
    {"each byte waits 100 ms from the last", {{"\x1b", 0}, {"[", 99}, {"A", 198}}, 1000, {fn('A')}},
    {"arrows", {{"\x1b[A\x1b[B\x1b[C\x1b[D", 0}}, 1000, {fn('A'), fn('B'), fn('C'), fn('D')}},
    {"Ctrl+Left with parameters", {{"\x1b[1;5D", 0}}, 1000, {fn('D')}},
    {"Shift+F1 with parameters", {{"\x1b[1;2P", 0}}, 1000, {fn('P')}},
    {"F1 numbered", {{"\x1b[11~", 0}}, 1000, {fn('~')}},
    {"an intermediate byte", {{"\x1b[2 q", 0}}, 1000, {fn('q')}},
    {"an unknown control sequence", {{"\x1b[99;1h", 0}}, 1000, {fn('h')}},
    {"a private marker", {{"\x1b[?1;2c", 0}}, 1000, {fn('c')}},
    {"an unknown single shift with a parameter", {{"\x1bO2f", 0}}, 1000, {fn('f')}},
    {"rxvt's Ctrl+Up", {{"\x1bOa", 0}}, 1000, {fn('a')}},
    {"Alt+Up", {{"\x1b\x1b[A", 0}}, 1000, {fn('A')}},
    {"Linux console F1 and F5", {{"\x1b[[A\x1b[[E", 0}}, 1000, {fn('A'), fn('E')}},
    {"Linux console F1 split", {{"\x1b[", 0}, {"[", 50}, {"A", 100}}, 1000, {fn('A')}},
    {"application keypad digits", {{"\x1bOp\x1bOq\x1bOy\x1bOn", 0}}, 1000,
     {ch('0'), ch('1'), ch('9'), ch('.')}},
    {"application keypad digits 2 to 8", {{"\x1bOr\x1bOs\x1bOt\x1bOu\x1bOv\x1bOw\x1bOx", 0}}, 1000,
     {ch('2'), ch('3'), ch('4'), ch('5'), ch('6'), ch('7'), ch('8')}},
    {"application keypad operators and Enter", {{"\x1bOk\x1bOm\x1bOj\x1bOo\x1bOM", 0}}, 1000,
     {ch('+'), ch('-'), ch('*'), ch('/'), ch('\r')}},
    {"a classic mouse click whose bytes are letters", {{"\x1b[M f!x", 0}}, 1000, {mouse, ch('x')}},
    {"a classic mouse report split", {{"\x1b[M", 0}, {" ", 40}, {"d", 80}, {"!", 120}}, 1000, {mouse}},
    {"a classic mouse report holding ESC and digits", {{"\x1b[M\x1b" "12", 0}}, 1000, {mouse}},
    {"an SGR mouse press and release", {{"\x1b[<0;70;5M\x1b[<0;70;5m", 0}}, 1000, {mouse, mouse}},
    {"bracketed paste", {{"\x1b[200~ab\x1b[201~", 0}}, 1000, {paste_begin, ch('a'), ch('b'), paste_end}},
    {"other numbers with ~ are function keys", {{"\x1b[2000~\x1b[20~\x1b[<200~", 0}}, 1000,
     {fn('~'), fn('~'), fn('~')}},
    {"a DCS reply", {{"\x1bP1$r0m\x1b\\", 0}}, 1000, {str('P')}},
    {"an OSC reply ended by ST", {{"\x1b]11;rgb:0000/0000/0000\x1b\\", 0}}, 1000, {str(']')}},
    {"an OSC reply ended by BEL", {{"\x1b]11;rgb:0000/0000/0000\x07", 0}}, 1000, {str(']')}},
    {"an OSC reply split across reads",
     {{"\x1b", 0}, {"]11;rg", 60}, {"b:0000/00", 120}, {"00/0000\x1b", 180}, {"\\", 240}}, 1000, {str(']')}},
    {"APC, PM and SOS strings", {{"\x1b_Gi=1;OK\x1b\\\x1b^pm text\x07\x1bXsos\x1b\\", 0}}, 1000,
     {str('_'), str('^'), str('X')}},
    {"a string holding bytes of every kind", {{"\x1b]2;\xc3\xa9[A\x1bOQ", 0}}, 1000, {fn('Q')}},
    {"a string's text is no key, then keys follow", {{"\x1bP+q544e\x1b\\Q", 0}}, 1000, {str('P'), ch('Q')}},
    {"a string cut short gives nothing", {{"\x1b]11;rgb", 0}, {"Q", 100}}, 1000, {ch('Q')}},
    {"ESC and a letter inside a string abandons it", {{"\x1b]11;\x1bq", 0}}, 1000, {alt('q')}},
    {"Alt+] alone", {{"\x1b]", 0}}, 1000, {alt(']')}},
    {"Alt+[ alone", {{"\x1b[", 0}}, 1000, {alt('[')}},
    {"Alt+O alone", {{"\x1bO", 0}}, 1000, {alt('O')}},
    {"Alt+[ then Up", {{"\x1b[\x1b[A", 0}}, 1000, {alt('['), fn('A')}},
    {"a control sequence cut short by silence", {{"\x1b[1;", 0}, {"5D", 100}}, 1000, {ch('5'), ch('D')}},
    {"a control sequence cut short by ESC", {{"\x1b[1;\x1b[B", 0}}, 1000, {fn('B')}},
    {"a control byte ends a control sequence and goes with it", {{"\x1b[1\x01x", 0}}, 1000, {ch('x')}},
    {"ESC after ESC O begins a sequence", {{"\x1bO\x1b[A", 0}}, 1000, {alt('O'), fn('A')}},
    {"ESC after a parameter of ESC O begins a sequence", {{"\x1bO2\x1b[A", 0}}, 1000, {fn('A')}},
    {"ESC after ESC [ [ begins a sequence", {{"\x1b[[\x1b[A", 0}}, 1000, {fn('A')}},
    {"two Escs together are one", {{"\x1b\x1b", 0}}, 1000, {esc}},
    {"ESC ESC in a string abandons it", {{"\x1b]2;x\x1b\x1b[A", 0}}, 1000, {fn('A')}},
    {"a resize restarts the wait", {{"\x1b", 0}, {"", 90, true}, {"OQ", 180}}, 1000, {fn('Q')}},
    {"a resume restarts the wait in a string", {{"\x1bP1$r", 0}, {"", 5000, true}, {"0m\x1b\\", 5090}},
     10000, {str('P')}},
    {"without a restart the same bytes are keys", {{"\x1b", 0}, {"OQ", 180}}, 1000, {esc, ch('O'), ch('Q')}},
};

// Some rules the table pins down: keypad keys sent as ESC O and a letter give the character 0x40
// below it, so p, 0x70, is the digit 0 and M is Enter. A classic mouse report swallows the three
// bytes after ESC [ M whatever they are, even an ESC. A string cut short by silence gives nothing,
// while ESC and one opening byte followed by silence is Alt and that byte.
TEST(KeyDecoder, StreamsGiveTheirKeys)
{
    // EXPECT lets the loop go on after a mismatch, so one run shows each failing stream by its
    // description.
    for (const decodecase& c : cases) {
        const std::vector<key> keys = decode(c.reads, c.end);
        EXPECT_EQ(describe(keys), describe(c.keys)) << c.what;
    }
}

// Every split of a sequence into two reads, the second 99 ms after the
// first, gives the same keys as the sequence read at once.
TEST(KeyDecoder, EverySplitGivesTheSameKeys)
{
    // These streams chain several kinds of sequence, so a split may fall inside one of them or
    // exactly between two.
    const struct {
        const char* bytes;
        std::vector<key> keys;
    } streams[] = {
        {"\x1bP1$r0m\x1b\\L", {str('P'), ch('L')}},
        {"\x1b]11;rgb:0000/0000/0000\x1b\\g", {str(']'), ch('g')}},
        {"\x1b[<0;70;5M\x1b[M f!\x1b[200~x\x1b[201~", {mouse, mouse, paste_begin, ch('x'), paste_end}},
        {"\x1b\x1b[1;5D\x1bOM\x1b[[B\x1b" "d", {fn('D'), ch('\r'), fn('B'), alt('d')}},
    };
    for (const auto& s : streams) {
        const std::string bytes = s.bytes;
        // Starting at 1 and stopping before the size keeps both halves non-empty. The gap of 99 ms
        // is the longest whole number of milliseconds that does not end the wait.
        for (std::size_t split = 1; split < bytes.size(); ++split) {
            const std::vector<key> keys = decode({{bytes.substr(0, split), 0}, {bytes.substr(split), 99}}, 1000);
            EXPECT_EQ(describe(keys), describe(s.keys)) << s.bytes << " split at " << split;
        }
    }
}

TEST(KeyDecoder, WaitLeftCountsFromTheLastByte)
{
    keydecoder::decoder decoder;
    // With no sequence begun there is nothing to wait for, so the time left is 0 and not the full
    // 100.
    EXPECT_EQ(decoder.left(0), 0);
    EXPECT_FALSE(decoder.pending());
    decoder.feed(0x1b, 10);
    EXPECT_TRUE(decoder.pending());
    EXPECT_EQ(decoder.left(10), 100);
    // The ESC came at 10, so the wait runs to 110 and 50 ms remain at 60.
    EXPECT_EQ(decoder.left(60), 50);
    // The new byte starts the wait afresh: it now ends at 160, not at 110.
    decoder.feed('[', 60);
    EXPECT_EQ(decoder.left(60), 100);
    EXPECT_EQ(decoder.left(159), 1);
    EXPECT_EQ(decoder.left(160), 0);
    // A clock that went back leaves the whole wait.
    EXPECT_EQ(decoder.left(0), 100);
    // At 159 the wait has 1 ms to run, and an empty key means nothing is decided yet. One
    // millisecond later ESC and [ are settled as Alt+[, and the decoder is ready for a new
    // sequence.
    EXPECT_EQ(decoder.expire(159), key{});
    EXPECT_EQ(decoder.expire(160), alt('['));
    EXPECT_FALSE(decoder.pending());
}

TEST(KeyDecoder, WaitIsChosenAtConstruction)
{
    // A wait of 1000 ms moves both limits: at 999 the ESC is still open, and the O fed then
    // extends the wait to 1999, so the Q at 1998 still completes the sequence as F2.
    keydecoder::decoder decoder(1000);
    decoder.feed(0x1b, 0);
    EXPECT_EQ(decoder.left(400), 600);
    EXPECT_EQ(decoder.expire(999), key{});
    EXPECT_EQ(decoder.feed('O', 999), key{});
    EXPECT_EQ(decoder.feed('Q', 1998), fn('Q'));
}

}  // namespace

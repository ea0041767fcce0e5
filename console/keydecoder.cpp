#include "keydecoder.h"

namespace keydecoder {

namespace {

constexpr unsigned char escape_byte = 0x1b;
constexpr unsigned char bell = 0x07;

// Parameter bytes (digits, ; : and the private markers < = > ?) and
// intermediate bytes (space to /) of a control sequence.
bool parameter_byte(unsigned char byte) { return byte >= 0x20 && byte <= 0x3f; }
bool final_byte(unsigned char byte) { return byte >= 0x40 && byte <= 0x7e; }
// ESC ] (OSC), ESC P (DCS), ESC _ (APC), ESC ^ (PM) and ESC X (SOS) begin a
// string that runs to BEL or ESC \. Terminals send them as replies.
bool string_introducer(unsigned char byte)
{
    return byte == ']' || byte == 'P' || byte == '_' || byte == '^' || byte == 'X';
}

// The application keypad (ESC O and a letter) stands for the keypad's own
// characters; it is what a terminal left in that mode sends for them.
int keypad_character(unsigned char ending)
{
    static constexpr char finals[] = "pqrstuvwxynkmjoM";
    static constexpr char characters[] = "0123456789.+-*/\r";
    for (int i = 0; finals[i] != '\0'; ++i)
        if (static_cast<unsigned char>(finals[i]) == ending)
            return characters[i];
    return -1;
}

// The bracketed paste markers, ESC [ 200 ~ and ESC [ 201 ~.
constexpr int paste_begin_number = 200;
constexpr int paste_end_number = 201;
// Numbers are kept only as far as they tell those apart.
constexpr int number_limit = 10000;

}  // namespace

key decoder::start_escape(milliseconds now)
{
    state = at::escape;
    last = now;
    return {};
}

key decoder::after_escape(unsigned char byte)
{
    // ESC ESC is Alt with a sequence after it: the sequence decides.
    if (byte == escape_byte)
        return {};
    marker = 0;
    first_number = 0;
    in_first_number = true;
    has_parameters = false;
    if (byte == '[') {
        state = at::csi_start;
    } else if (byte == 'O') {
        state = at::ss3;
    } else if (string_introducer(byte)) {
        state = at::string_start;
        introducer = byte;
    } else {
        state = at::idle;
        return {kind::alt, byte};
    }
    return {};
}

void decoder::add_parameter(unsigned char byte)
{
    if (!has_parameters && byte >= 0x3c && byte <= 0x3f) {
        marker = byte;
        has_parameters = true;
        return;
    }
    has_parameters = true;
    if (in_first_number && byte >= '0' && byte <= '9') {
        if (first_number < number_limit)
            first_number = first_number * 10 + (byte - '0');
    } else {
        in_first_number = false;
    }
}

key decoder::end_csi(unsigned char ending)
{
    state = at::idle;
    // An SGR mouse report: ESC [ < button ; column ; row, M or m.
    if (marker == '<' && (ending == 'M' || ending == 'm'))
        return {kind::mouse, 0};
    if (marker == 0 && ending == '~' && first_number == paste_begin_number)
        return {kind::paste_begin, 0};
    if (marker == 0 && ending == '~' && first_number == paste_end_number)
        return {kind::paste_end, 0};
    return {kind::function, ending};
}

key decoder::feed(unsigned char byte, milliseconds now)
{
    if (state != at::idle)
        last = now;
    switch (state) {
    case at::idle:
        if (byte == escape_byte)
            return start_escape(now);
        return {kind::character, byte};
    case at::escape:
        return after_escape(byte);
    case at::csi_start:
        if (byte == '[') {
            // The Linux console's F1 to F5: ESC [ [ and a letter.
            state = at::console_key;
            return {};
        }
        if (byte == 'M') {
            // A mouse report in the classic encoding: three bytes of button
            // and position, any of which may be a letter or a digit.
            state = at::mouse;
            remaining = 3;
            return {};
        }
        if (byte == escape_byte) {
            start_escape(now);
            return {kind::alt, '['};
        }
        [[fallthrough]];
    case at::csi:
        if (parameter_byte(byte)) {
            state = at::csi;
            add_parameter(byte);
            return {};
        }
        if (final_byte(byte))
            return end_csi(byte);
        if (byte == escape_byte)
            return start_escape(now);
        // Anything else cannot be part of a control sequence: it ends it and
        // goes with it.
        state = at::idle;
        return {};
    case at::console_key:
        if (byte == escape_byte)
            return start_escape(now);
        state = at::idle;
        return {kind::function, byte};
    case at::mouse:
        if (--remaining == 0) {
            state = at::idle;
            return {kind::mouse, 0};
        }
        return {};
    case at::ss3:
        if (parameter_byte(byte)) {
            has_parameters = true;
            return {};
        }
        if (byte == escape_byte) {
            const bool bare = !has_parameters;
            start_escape(now);
            return bare ? key{kind::alt, 'O'} : key{};
        }
        state = at::idle;
        if (const int character = keypad_character(byte); character >= 0)
            return {kind::character, character};
        return {kind::function, byte};
    case at::string_start:
    case at::string:
        if (byte == bell) {
            state = at::idle;
            return {kind::string, introducer};
        }
        state = byte == escape_byte ? at::string_escape : at::string;
        return {};
    case at::string_escape:
        if (byte == '\\') {
            state = at::idle;
            return {kind::string, introducer};
        }
        // ESC and anything else abandons the string and begins a sequence.
        state = at::escape;
        return after_escape(byte);
    }
    return {};
}

int decoder::left(milliseconds now) const
{
    if (state == at::idle || now < last)
        return state == at::idle ? 0 : wait;
    const auto waited = static_cast<std::uint64_t>(now) - static_cast<std::uint64_t>(last);
    return waited >= static_cast<std::uint64_t>(wait) ? 0 : wait - static_cast<int>(waited);
}

key decoder::expire(milliseconds now)
{
    if (state == at::idle || left(now) > 0)
        return {};
    const at cut = state;
    state = at::idle;
    switch (cut) {
    case at::escape:
        return {kind::escape, 0x1b};
    case at::csi_start:
        return {kind::alt, '['};
    case at::ss3:
        return has_parameters ? key{} : key{kind::alt, 'O'};
    case at::string_start:
        return {kind::alt, introducer};
    default:
        // The rest of a sequence that never came: its bytes were no keys.
        return {};
    }
}

void decoder::restart(milliseconds now)
{
    if (state != at::idle)
        last = now;
}

}  // namespace keydecoder

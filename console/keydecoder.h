// The keyboard's bytes decoded into keys: characters, and the sequences a
// terminal sends that begin with ESC. Fed one byte at a time with the time it
// arrived, so that it needs neither a terminal nor a clock of its own.
//
// A sequence whose rest does not follow within `wait` milliseconds of its
// last byte has been cut short; the caller asks expire() for what it stands
// for once that time has passed, and before feeding the next byte.
#pragma once

#include <cstdint>

namespace keydecoder {

enum class kind : std::uint8_t {
    none,         // nothing yet, or a sequence that gives no key
    character,    // `code` is the character, a keypad key's included
    escape,       // Esc on its own
    alt,          // ESC and one byte; `code` is the byte
    function,     // a control sequence or single shift; `code` is its final byte
    mouse,        // a mouse report, classic or SGR
    paste_begin,  // the bracketed paste markers; the text between is keys
    paste_end,
    string,       // an OSC, DCS, APC, PM or SOS string; `code` is its introducer
};

struct key {
    kind what = kind::none;
    int code = 0;
    bool operator==(const key&) const = default;
};

// Milliseconds on a steady clock.
using milliseconds = std::int64_t;

class decoder {
public:
    explicit decoder(int wait_ms = 100) : wait(wait_ms) {}

    // The key completed by `byte`, which arrived at `now`, or none yet.
    key feed(unsigned char byte, milliseconds now);
    // What a sequence cut short stands for once its wait has run out by `now`;
    // none while the wait runs, or when no sequence is begun.
    key expire(milliseconds now);
    // Starts the wait for the rest of a sequence again from `now`: the
    // program was stopped, or busy redrawing, and could not read.
    void restart(milliseconds now);

    // Whether a begun sequence waits for its rest.
    bool pending() const { return state != at::idle; }
    // Milliseconds from `now` until expire() ends the wait; 0 when it has
    // run out or no sequence is begun.
    int left(milliseconds now) const;

private:
    enum class at : std::uint8_t {
        idle,
        escape,         // ESC, and perhaps more ESCs
        csi_start,      // ESC [
        csi,            // ESC [ and parameter or intermediate bytes
        console_key,    // ESC [ [: one letter follows
        mouse,          // ESC [ M: three bytes follow
        ss3,            // ESC O, perhaps with parameter bytes
        string_start,   // ESC and a string's introducer
        string,         // in a string
        string_escape,  // ESC in a string: \ ends it
    };

    key start_escape(milliseconds now);
    key after_escape(unsigned char byte);
    key end_csi(unsigned char ending);
    void add_parameter(unsigned char byte);

    int wait;
    at state = at::idle;
    milliseconds last = 0;
    unsigned char introducer = 0;
    int remaining = 0;
    // What the parameters of a control sequence say, for the few sequences
    // told apart by them: the marker before them and their first number.
    unsigned char marker = 0;
    int first_number = 0;
    bool in_first_number = true;
    bool has_parameters = false;
};

}  // namespace keydecoder

// A bottom segment: gas, depth and time typed by the diver, loaded into the
// model and added to the plan.
#pragma once

#include <cstdint>

#include "planner/planner.h"
#include "planner/windows.h"

// Reads whole feet or minutes the way atoi does: an optional sign, then the
// digits up to the first other character; no digits give 0. Refuses a value
// whose sign and digits take more than the field's 4 characters, or that is
// negative, rather than cutting it into a silently wrong number.
inline bool typedwhole(const char* in, std::int16_t* value)
{
    const char* digits = in;
    bool negative = false;
    if (*digits == '+' || *digits == '-') {
        negative = *digits == '-';
        ++digits;
    }
    int count = 0;
    while (digits[count] >= '0' && digits[count] <= '9')
        ++count;
    if ((digits - in) + count > 4)
        return false;
    int number = 0;
    for (int i = 0; i < count; ++i)
        number = number * 10 + (digits[i] - '0');
    if (negative && number > 0)
        return false;
    *value = static_cast<std::int16_t>(number);
    return true;
}

// Prints `prompt` and reads a value until one is accepted. The rest of a
// line holding a refused value is no answer to the repeated prompt, which
// starts a row of its own when the refused value was already pending.
inline std::int16_t askwhole(const char* prompt)
{
    char in[console::token_capacity];
    std::int16_t value = 0;
    for (;;) {
        console::print("%s", prompt);
        console::readtoken(in, sizeof in);
        if (typedwhole(in, &value))
            return value;
        console::discardinput();
        if (console::wherex() != 1)
            console::print("\r\n");
    }
}

template <class Model, int N>
void planner<Model, N>::load()
{
    console::clearwindow();
    console::print("Choose Mix\r\n-----------\r\n\r\n");
    for (int i = 0; i < 9; ++i)
        console::print("%c. %s\r\n", 'a' + i, m[i]->mixname);
    int mixnum = 0;
    do
        mixnum = console::readkey();
    while (mixnum < 'a' || mixnum > 'i');
    lastmixpick = static_cast<std::int16_t>(mixnum - 'a');
    // Nothing typed before the gas was chosen may be taken for the depth.
    console::discardinput();
    mix* mixchosen = m[lastmixpick];
    console::print("\r\nMix:\r\n  %s", mixchosen->mixname);
    console::print("\r\n\r\n");
    const std::int16_t depth = askwhole("Depth=");
    const std::int16_t time = askwhole("Time=");
    tptr->load(depth, static_cast<float>(time), mixchosen);
    tissuegraph();
    table(depth, time, mixchosen);
}

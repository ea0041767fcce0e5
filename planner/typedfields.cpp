/*
 * Turns typed text into whole numbers and gas mixes, asking again until something is accepted.
 * askwhole leaves the judgement to typedwhole, while optimise and enterpercentages collect floats
 * and hand them to optimisedmix or manualmix. In those two a failed read or a refused mix starts
 * the whole set of questions again from the first.
 */
#include "planner/typedfields.h"

#include "console/console.h"

bool typedwhole(const char* in, std::int16_t* value)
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
    // The sign and leading zeros count towards the 4 characters: +123 passes, +1234 and 00012 are
    // refused. The largest result is therefore 9999, which fits 16 bits.
    if ((digits - in) + count > 4)
        return false;
    int number = 0;
    for (int i = 0; i < count; ++i)
        number = number * 10 + (digits[i] - '0');
    // Minus zero still passes, as 0.
    if (negative && number > 0)
        return false;
    *value = static_cast<std::int16_t>(number);
    return true;
}

std::int16_t askwhole(const char* prompt)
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

void optimise(gaspercent* result)
{
    for (;;) {
        float depth = 0.0f, narcdepth = 0.0f, maxppo2 = 0.0f;
        console::print("\r\nDepth=");
        if (!console::readfloat(&depth))
            continue;
        console::print("Air END=");
        if (!console::readfloat(&narcdepth))
            continue;
        console::print("Max PPO2=");
        if (!console::readfloat(&maxppo2))
            continue;
        if (optimisedmix(depth, narcdepth, maxppo2, result))
            return;
    }
}

void enterpercentages(gaspercent* result)
{
    for (;;) {
        float ppo2 = 0.0f, pphe = 0.0f;
        console::print("\r\n%%O2=");
        if (!console::readfloat(&ppo2))
            continue;
        console::print("%%He=");
        if (!console::readfloat(&pphe))
            continue;
        if (manualmix(ppo2, pphe, result))
            return;
    }
}

#include "engine/mixsetup.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <initializer_list>

#include "gas/units.h"

namespace {

// Writes `percent` as printf's "%2.0f" does for a whole number from 0 to 99
// once rounded (to nearest, ties to even, as printf rounds the exact value):
// right-aligned in two places. Returns the end, or nullptr for any other
// value, which printf itself then writes.
char* putpercent(char* out, double percent)
{
    const double whole = std::nearbyint(percent);
    if (!(whole >= 0.0 && whole <= 99.0) || std::signbit(whole))
        return nullptr;
    const int n = static_cast<int>(whole);
    *out++ = n < 10 ? ' ' : static_cast<char>('0' + n / 10);
    *out++ = static_cast<char>('0' + n % 10);
    return out;
}

char* putword(char* out, const char* word)
{
    while (*word != '\0')
        *out++ = *word++;
    return out;
}

// The name of a nitrox or trimix as gas setup gives it, without printf for
// the percentages that gas setup meets; false for any other value.
bool shortname(char name[32], double o2, double he, bool nitrox)
{
    char* out = putword(name, nitrox ? "Nitrox " : "TMX ");
    if ((out = putpercent(out, o2)) == nullptr)
        return false;
    if (!nitrox) {
        out = putword(out, "%O2/");
        if ((out = putpercent(out, he)) == nullptr)
            return false;
        out = putword(out, "%He");
    }
    *out = '\0';
    return true;
}

}  // namespace

bool storedpercent(double value, float* stored)
{
    if (!(std::fabs(value) <= static_cast<double>(FLT_MAX)))
        return false;
    *stored = static_cast<float>(value);
    return std::isfinite(*stored);
}

bool optimisedmix(float depth, float narcdepth, float maxppo2, gaspercent* result)
{
    const double d = depth, narc = narcdepth;
    if (!storedpercent(static_cast<double>(maxppo2) / units::model_water.atm(d) * 100.0, &result->ppo2))
        return false;
    if (result->ppo2 > 40.0f)
        result->ppo2 = 40.0f;
    // The nitrogen's divisor takes gas use's water for the same depth: the
    // mixes gas setup offers were worked out so.
    if (!storedpercent(units::model_water.atm(narc) * 0.79 / units::gasuse_water.atm(d) * 100.0, &result->ppn2))
        return false;
    const double o2 = result->ppo2;
    if (static_cast<double>(result->ppn2) + o2 > 100.0) {
        result->ppn2 = static_cast<float>(100.0 - o2);
        result->pphe = 0.0f;
    } else {
        result->pphe = static_cast<float>(100.0 - static_cast<double>(result->ppn2) - o2);
    }
    const double n2 = result->ppn2, he = result->pphe, sum = n2 + he + o2;
    for (const double part : {n2, he, o2})
        if (part < 0.0 || part > 100.0)
            return false;
    return sum <= 101.0 && sum >= -1.0;
}

bool manualmix(float ppo2, float pphe, gaspercent* result)
{
    const double o2 = ppo2, he = pphe;
    if (!(o2 >= 0.0 && o2 <= 100.0 && he >= 0.0 && he <= 100.0 && o2 + he <= 100.0))
        return false;
    result->ppo2 = ppo2;
    result->pphe = pphe;
    result->ppn2 = static_cast<float>(100.0 - o2 - he);
    return true;
}

void redefine(mix* gas, const gaspercent& p)
{
    // Adding zero makes a given -0 plain 0, which no name may show as "-0".
    const double o2 = static_cast<double>(p.ppo2) + 0.0, he = static_cast<double>(p.pphe) + 0.0;
    gas->o2 = static_cast<float>(o2 / 100.0);
    gas->he = static_cast<float>(he / 100.0);
    gas->n2 = static_cast<float>((100.0 - o2 - he) / 100.0);
    if (p.ppn2 == 79.0f && p.pphe == 0.0f) {
        gas->rename("Air");
        return;
    }
    if (p.ppo2 == 100.0f) {
        gas->rename("100% O2");
        return;
    }
    char name[32];
    if (!shortname(name, o2, he, p.pphe == 0.0f)) {
        if (p.pphe == 0.0f)
            std::snprintf(name, sizeof name, "Nitrox %2.0f", o2);
        else
            std::snprintf(name, sizeof name, "TMX %2.0f%%O2/%2.0f%%He", o2, he);
    }
    gas->rename(name);
}

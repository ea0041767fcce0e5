#include "mixzhl.h"

#include <cstddef>

#include "gas/breathing.h"
#include "gas/units.h"

namespace {

// CNS dose per minute of exposure for PO2 band k (0.60 + 0.02 k atm up to the next band).
constexpr float cnsrates[62] = {
    0.0014f, 0.0014f, 0.0015f, 0.0016f, 0.0017f, 0.0018f, 0.0018f, 0.0019f, 0.002f,  0.0021f,
    0.0022f, 0.0023f, 0.0024f, 0.0025f, 0.0026f, 0.0028f, 0.0029f, 0.003f,  0.0031f, 0.0032f,
    0.0033f, 0.0035f, 0.0036f, 0.0038f, 0.004f,  0.0042f, 0.0043f, 0.0043f, 0.0044f, 0.0046f,
    0.0047f, 0.0048f, 0.0051f, 0.0052f, 0.0054f, 0.0056f, 0.0057f, 0.006f,  0.0062f, 0.0063f,
    0.0065f, 0.0068f, 0.0071f, 0.0074f, 0.0078f, 0.0083f, 0.0093f, 0.0104f, 0.0119f, 0.0147f,
    0.0222f, 0.05f,   0.058f,  0.07f,   0.085f,  0.1f,    0.125f,  0.2f,    0.26f,   0.3125f,
    0.5f,    1.0f};

// Above the table (PO2 of 1.84 atm and more) every minute costs twice the limit.
constexpr double dose_beyond_table = 2.0;

double pressure_at(double depth) { return units::gasuse_water.atm(depth); }

double volume(const mix& gas, double pressure, float time)
{
    return breathing::charged(pressure, static_cast<double>(time), static_cast<double>(gas.sac));
}

// The dose per minute of breathing `gas` at `pressure`; false below 0.6 atm
// of oxygen (and for a fraction that is no number), where there is none.
bool doserate(const mix& gas, double pressure, double* rate)
{
    const double po2 = breathing::inspired(gas.o2, pressure);
    // Bands above 0.6 atm, counted from 0; the conversion cuts the fraction off.
    const double bands = (po2 - 0.6) * 50.0;
    if (!(bands >= 0.0))
        return false;
    *rate = bands >= 62.0 ? dose_beyond_table : static_cast<double>(gas.cnstable[static_cast<int>(bands)]);
    return true;
}

}  // namespace

void mix::setup(float ppn2, float pphe, float ppo2, float sacrate, const char* name)
{
    n2 = ppn2;
    he = pphe;
    o2 = ppo2;
    for (int k = 0; k < 62; ++k)
        cnstable[k] = cnsrates[k];
    sac = sacrate;
    cuft = 0.0f;
    cnsdose = 0.0f;
    rename(name);
}

void mix::rename(const char* name)
{
    std::size_t length = 0;
    while (length + 1 < sizeof mixname && name[length] != '\0') {
        mixname[length] = name[length];
        ++length;
    }
    mixname[length] = '\0';
}

float mix::use(double depth, float time)
{
    const double pressure = pressure_at(depth);
    cuft = add(cuft, volume(*this, pressure, time));
    double rate = 0.0;
    if (doserate(*this, pressure, &rate))
        cnsdose = add(cnsdose, rate * static_cast<double>(time));
    return cuft;
}

void mix::usetravel(double from, double to, double minutes)
{
    const double pressure = units::gasuse_water.atm((from + to) / 2.0);
    cuft = add(cuft, breathing::charged(pressure, minutes, static_cast<double>(sac)));
    double rate = 0.0;
    if (doserate(*this, pressure, &rate))
        cnsdose = add(cnsdose, rate * minutes);
}

mix::minute mix::oneminute(double depth) const
{
    const double pressure = pressure_at(depth);
    minute charge{volume(*this, pressure, 1.0f), 0.0, false};
    double rate = 0.0;
    if (doserate(*this, pressure, &rate)) {
        charge.dose = rate;
        charge.dosed = true;
    }
    return charge;
}

float mix::totalcuft() { return cuft; }

void mix::resetcuft()
{
    cuft = 0.0f;
    cnsdose = 0.0f;
}

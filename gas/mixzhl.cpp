#include "mixzhl.h"

#include <cmath>
#include <cstdio>

const float fan2[16] = {2.2f, 1.5f, 1.08f, 0.9f, 0.75f, 0.58f, 0.47f, 0.455f,
                        0.455f, 0.455f, 0.455f, 0.38f, 0.255f, 0.255f, 0.255f, 0.255f};
const float fahe[16] = {2.2f, 1.5f, 1.08f, 0.9f, 0.75f, 0.58f, 0.47f, 0.455f,
                        0.455f, 0.515f, 0.515f, 0.515f, 0.515f, 0.515f, 0.515f, 0.515f};
const float fbn2[16] = {0.82f, 0.82f, 0.825f, 0.835f, 0.845f, 0.86f, 0.87f, 0.89f,
                        0.934f, 0.934f, 0.944f, 0.962f, 0.962f, 0.962f, 0.962f, 0.962f};
const float fbhe[16] = {0.82f, 0.82f, 0.825f, 0.835f, 0.845f, 0.86f, 0.87f, 0.89f,
                        0.934f, 0.926f, 0.926f, 0.926f, 0.926f, 0.926f, 0.926f, 0.926f};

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

}  // namespace

void mix::setup(float ppn2, float pphe, float ppo2, float sacrate, const char* name)
{
    n2 = ppn2;
    he = pphe;
    o2 = ppo2;
    weigh();
    for (int k = 0; k < 62; ++k)
        cnstable[k] = cnsrates[k];
    sac = sacrate;
    cuft = 0.0f;
    cnsdose = 0.0f;
    rename(name);
}

void mix::weigh()
{
    const double inert = static_cast<double>(n2) + static_cast<double>(he);
    for (int i = 0; i < 16; ++i) {
        if (inert == 0.0) {
            fa[i] = fan2[i];
            fb[i] = fbn2[i];
            continue;
        }
        fa[i] = static_cast<float>((static_cast<double>(fan2[i]) * n2 + static_cast<double>(fahe[i]) * he) / inert);
        fb[i] = static_cast<float>((static_cast<double>(fbn2[i]) * n2 + static_cast<double>(fbhe[i]) * he) / inert);
    }
}

void mix::rename(const char* name) { std::snprintf(mixname, sizeof mixname, "%s", name); }

float mix::use(int depth, float time)
{
    // Gas use and oxygen dose count 33 feet of sea water per atmosphere.
    const double pressure = 1.0 + static_cast<double>(depth) / 33.0;
    cuft = static_cast<float>(static_cast<double>(cuft) + pressure * static_cast<double>(time) * static_cast<double>(sac));

    const double po2 = pressure * static_cast<double>(o2);
    const double band = std::floor((po2 - 0.6) * 50.0);
    // Below 0.6 atm (and for a fraction that is no number) there is no dose.
    if (!(band >= 0.0))
        return cuft;
    const double rate = band >= 62.0 ? dose_beyond_table : static_cast<double>(cnstable[static_cast<int>(band)]);
    cnsdose = static_cast<float>(static_cast<double>(cnsdose) + rate * static_cast<double>(time));
    return cuft;
}

float mix::totalcuft() { return cuft; }

void mix::resetcuft()
{
    cuft = 0.0f;
    cnsdose = 0.0f;
}

#include "gas/realgas.h"

#include <algorithm>

#include "gas/units.h"

namespace {

// Cubic virial fit of Z - 1 in bar for each gas, at 300 K, to the data of
// Perry's Chemical Engineers' Handbook (7th ed.).
struct virial {
    double c1, c2, c3;
    double at(double p) const { return p * (c1 + p * (c2 + p * c3)); }
};
constexpr virial oxygen{-7.18092073703e-04, +2.81852572808e-06, -1.50290620492e-09};
constexpr virial nitrogen{-2.19260353292e-04, +2.92844845532e-06, -2.07613482075e-09};
constexpr virial helium{+4.87320026468e-04, -8.83632921053e-08, +5.33304543646e-11};

constexpr double air_o2 = 0.21;
constexpr double highest_bar = 500.0;

}  // namespace

double compressibility(double bar, double o2, double he)
{
    const double p = std::clamp(bar, 0.0, highest_bar);
    return 1.0 + o2 * oxygen.at(p) + (1.0 - o2 - he) * nitrogen.at(p) + he * helium.at(p);
}

double gaslitres(double water, double bar, double o2, double he)
{
    return water * bar / compressibility(bar, o2, he);
}

double pressurefor(double water, double litres, double o2, double he)
{
    if (!(litres > 0.0))
        return 0.0;
    // Beyond the fit's range Z stays at its value at 500 bar.
    const double most = gaslitres(water, highest_bar, o2, he);
    if (litres >= most)
        return litres / water * compressibility(highest_bar, o2, he);
    // P / Z(P) rises with P over the fit's range: halving the interval 60
    // times leaves it far below a thousandth of a bar.
    double low = 0.0, high = highest_bar;
    for (int i = 0; i < 60; ++i) {
        const double mid = (low + high) / 2.0;
        if (gaslitres(water, mid, o2, he) < litres)
            low = mid;
        else
            high = mid;
    }
    return (low + high) / 2.0;
}

double waterlitres(double cuft, double ratedbar)
{
    return cuft * units::litres_per_cuft * compressibility(ratedbar, air_o2, 0.0) / ratedbar;
}

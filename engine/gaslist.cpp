#include "engine/gaslist.h"

#include <cstring>

namespace {

struct defaultgas {
    const char* name;
    float o2, he, n2;
};

// The oxygen gas carries a trace of nitrogen: its coefficients are weighted
// by the inert fractions, which must not add up to 0.
constexpr defaultgas defaults[9] = {
    {"Air", 0.21f, 0.0f, 0.79f},        {"Nitrox 27", 0.27f, 0.0f, 0.73f},
    {"Nitrox 32", 0.32f, 0.0f, 0.68f},  {"Nitrox 36", 0.36f, 0.0f, 0.64f},
    {"Nitrox 40", 0.4f, 0.0f, 0.6f},    {"Nitrox 50", 0.5f, 0.0f, 0.5f},
    {"Nitrox 60", 0.6f, 0.0f, 0.4f},    {"TMX 17%O2/17%He", 0.17f, 0.17f, 0.66f},
    {"100% O2", 1.0f, 0.0f, 0.001f},
};

}  // namespace

void defaultgases(mix* m, float sacrate)
{
    // The gases differ from one list to the next by the rate alone, which
    // nothing else of a gas depends on: they are set up once and copied.
    struct list {
        mix gases[9];
    };
    static const list prepared = [] {
        list l{};
        for (int i = 0; i < 9; ++i)
            l.gases[i].setup(defaults[i].n2, defaults[i].he, defaults[i].o2, 0.0f, defaults[i].name);
        return l;
    }();
    std::memcpy(m, prepared.gases, sizeof prepared.gases);
    for (int i = 0; i < 9; ++i)
        m[i].sac = sacrate;
}

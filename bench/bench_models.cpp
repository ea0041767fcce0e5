// The ascent of the worked dives on both models, per simulated stop-minute,
// beside the exp() calls that loading one minute literally costs: one per
// compartment and inert gas, 32 for tiss16 and 24 for tiss12.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>

#include "models/stopdepth.h"
#include "models/tiss12.h"
#include "models/tiss16.h"

namespace {

struct dive {
    float bias;
    bool trimix;
    int depth;
    float time;
};

const dive dives16[] = {{1.0f, false, 100, 20.0f}, {1.0f, false, 150, 30.0f}, {0.8f, false, 150, 30.0f},
                        {1.0f, true, 200, 20.0f}};
const dive dives12[] = {{1.0f, false, 100, 20.0f}, {0.8f, false, 100, 20.0f}, {1.0f, false, 150, 30.0f},
                        {1.0f, false, 100, 60.0f}};

mix gasfor(const dive& d)
{
    mix g;
    if (d.trimix)
        g.setup(0.37f, 0.45f, 0.18f, 1.0f, "TMX 18%O2/45%He");
    else
        g.setup(0.79f, 0.0f, 0.21f, 1.0f, "Air");
    return g;
}

void label(benchmark::State& state, const dive& d)
{
    char text[64];
    std::snprintf(text, sizeof text, "%d ft %.0f min bias %.2f%s", d.depth, static_cast<double>(d.time),
                  static_cast<double>(d.bias), d.trimix ? " trimix" : "");
    state.SetLabel(text);
}

template <class Model>
int ascend(Model& model, mix* gas)
{
    int minutes = 0;
    while (model.ceiling() > 0.0f) {
        model.stop(gas);
        minutes += model.stagetime();
    }
    return minutes;
}

// The same stops as the literal steps: one load of one minute after another.
template <class Model>
int ascend_literally(Model& model, mix* gas)
{
    int minutes = 0;
    while (model.ceiling() > 0.0f) {
        const std::int16_t depth = stopdepth_for(model.ceiling());
        while (depth < static_cast<double>(model.ceiling()) + 10.0) {
            model.load(depth, 1.0f, gas);
            ++minutes;
        }
    }
    return minutes;
}

template <class Model, const dive* dives, int (*run)(Model&, mix*)>
void bm_ascent(benchmark::State& state)
{
    const dive& d = dives[state.range(0)];
    mix bottom = gasfor(d);
    Model loaded(d.bias);
    loaded.load(d.depth, d.time, &bottom);
    long minutes = 0;
    for (auto _ : state) {
        Model model = loaded;
        mix gas = bottom;
        minutes += run(model, &gas);
        benchmark::DoNotOptimize(model);
    }
    state.counters["stopminute"] = benchmark::Counter(static_cast<double>(minutes),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    label(state, d);
}

// The exponents of one minute's shares; kept opaque so no call is folded away.
template <int N>
void bm_exp_floor(benchmark::State& state, const float (&halftimes)[N], double ln2)
{
    double exponents[2 * N];
    for (int i = 0; i < N; ++i) {
        exponents[i] = -ln2 / static_cast<double>(halftimes[i]);
        exponents[N + i] = exponents[i] * 2.65;
    }
    long minutes = 0;
    for (auto _ : state) {
        double sum = 0.0;
        for (double& x : exponents) {
            benchmark::DoNotOptimize(x);
            sum += std::exp(x);
        }
        benchmark::DoNotOptimize(sum);
        ++minutes;
    }
    state.counters["stopminute"] = benchmark::Counter(static_cast<double>(minutes),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_exp_floor_tiss16(benchmark::State& state)
{
    const tiss16 model(1.0f);
    bm_exp_floor(state, model.thtn2, std::numbers::ln2);
}

void BM_exp_floor_tiss12(benchmark::State& state)
{
    const tiss12 model(1.0f);
    bm_exp_floor(state, model.tht, 0.69314718);
}

}  // namespace

BENCHMARK(bm_ascent<tiss16, dives16, ascend<tiss16>>)->Name("BM_ascent_tiss16")->DenseRange(0, 3);
BENCHMARK(bm_ascent<tiss16, dives16, ascend_literally<tiss16>>)->Name("BM_literal_ascent_tiss16")->DenseRange(0, 3);
BENCHMARK(BM_exp_floor_tiss16);
BENCHMARK(bm_ascent<tiss12, dives12, ascend<tiss12>>)->Name("BM_ascent_tiss12")->DenseRange(0, 3);
BENCHMARK(bm_ascent<tiss12, dives12, ascend_literally<tiss12>>)->Name("BM_literal_ascent_tiss12")->DenseRange(0, 3);
BENCHMARK(BM_exp_floor_tiss12);

BENCHMARK_MAIN();

// The models' stops and whole plans beside their arithmetic floor: a
// hand-written SSE2 loop doing only what a stop cannot do without, timed in
// the same run right after the benchmark. Each benchmark reports floor_ratio,
// its time divided by the floor's for the same work, and floor_ns.
//   StopMinute: every stop of a dive's ascent on its bottom gas alone, per
//         stop-minute (per_minute), on each width of the models' minute loop
//         the machine runs (pairs, SSE2; fours, AVX2); on the
//         12-compartment model the trimix dive's stop at 10 ft is given up at the limit, 1001 minutes. Where the machine has AVX2, also beside a floor of
//         the same arithmetic on four lanes: floor4_ratio, floor4_ns.
//   StopMinute_zhl16c: ZH-L16C's stops of the same dives the same way, at
//         sea level in sea water, per stop-minute, with the 16-compartment
//         model's stops timed in the same run beside them: tiss16_ratio.
//   PlanStandard_zhl16c: whole plans of those dives through the engine by the
//         standard ascent with travel and gradient factors, ZH-L16C's and the
//         16-compartment model's, per stop-minute (tiss16_ratio) and a plan
//         (tiss16_plan_ratio): the models hold different minutes.
//   Stop: every stop of the plan entered one minute before its end, so each
//         lasts one minute: the cost of a stop besides its minutes.
//   Plan: the gas list, the model, the bottom segment and the ascent with
//         its gas choice through the engine, no drawing; PlanWithoutLines
//         the same on the model directly, without the engine's plan lines.
//         Their floor: the floor's bottom segment and stops on the same gases.
#include <benchmark/benchmark.h>
#include <immintrin.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <type_traits>
#include <utility>
#include <numbers>
#include <string>
#include <vector>

#include "engine/divesession.h"
#include "engine/gaslist.h"
#include "engine/stopgas.h"
#include "models/coefficients16.h"
#include "models/lanewidth.h"
#include "models/stopdepth.h"
#include "models/stoplimit.h"
#include "models/tiss12.h"
#include "models/tiss16.h"
#include "models/zhl16c.h"

namespace {

struct dive {
    const char* name;
    bool trimix;
    int depth;
    float time;
};

// Bias 1.0; the trimix is 18 % oxygen and 45 % helium.
const dive dives[] = {
    {"air 150 ft 30 min", false, 150, 30.0f},
    {"air 100 ft 60 min", false, 100, 60.0f},
    {"trimix 200 ft 20 min", true, 200, 20.0f},
    {"air 100 ft 20 min", false, 100, 20.0f},
};
constexpr float bias = 1.0f;

// Two floats to two doubles.
__m128d widen(const float* p)
{
    return _mm_cvtps_pd(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p))));
}

// Each lane rounded to a float and back: what storing it as a float keeps.
__m128d rounded(__m128d v) { return _mm_cvtps_pd(_mm_cvtpd_ps(v)); }

double larger_lane(__m128d m) { return _mm_cvtsd_f64(_mm_max_sd(_mm_unpackhi_pd(m, m), m)); }

// The floor of the 16-compartment model: tensions held as doubles that are
// float values, one-minute shares known, per minute two approaches per
// compartment each rounded to a float, and the ceiling from the 16-way
// maximum of the tolerated pressures; per stop the entry ceiling, the stop
// depth, the inspired pressures and the gas's coefficients, weighed again
// only for a gas of other fractions than the last. No gas is charged and no
// float member is written.
struct floor16 {
    alignas(16) double n2[16];
    alignas(16) double he[16];
    alignas(16) double sharen2[16];
    alignas(16) double sharehe[16];
    double halftimes[16];
    double hehalftimes[16];
    std::int16_t depth = 0;
    std::int16_t minutes = 0;
    coefficients16::weighted weighed;

    explicit floor16(const tiss16& model)
    {
        weighed.weigh(0.0f, 0.0f);
        for (int i = 0; i < 16; ++i) {
            n2[i] = static_cast<double>(model.n2[i]);
            he[i] = static_cast<double>(model.he[i]);
            halftimes[i] = static_cast<double>(tiss16::n2halftime(i));
            hehalftimes[i] = static_cast<double>(tiss16::hehalftime(i));
            sharen2[i] = 1.0 - std::exp(-std::numbers::ln2 / static_cast<double>(tiss16::n2halftime(i)));
            sharehe[i] = 1.0 - std::exp(-std::numbers::ln2 / static_cast<double>(tiss16::hehalftime(i)));
        }
    }

    static float feet(double m)
    {
        if (m <= 1.0)
            m += 0.05;
        return static_cast<float>(m * 33.44 - 33.44);
    }

    const coefficients16::weighted& coefficients(const mix& gas)
    {
        if (!weighed.of(gas.n2, gas.he))
            weighed.weigh(gas.n2, gas.he);
        return weighed;
    }

    float ceiling(const mix& gas)
    {
        const coefficients16::weighted& c = coefficients(gas);
        const __m128d b = _mm_set1_pd(static_cast<double>(bias));
        __m128d m = _mm_set1_pd(0.95);
        for (int i = 0; i < 16; i += 2) {
            const __m128d t = _mm_add_pd(_mm_load_pd(n2 + i), _mm_load_pd(he + i));
            const __m128d tol = _mm_mul_pd(_mm_sub_pd(t, _mm_mul_pd(widen(c.a + i), b)), widen(c.b + i));
            m = _mm_max_pd(tol, m);
        }
        return feet(larger_lane(m));
    }

    // A bottom segment: the shares of `time` from exp(), then one approach.
    void load(int at, float time, const mix& gas)
    {
        const double ambient = static_cast<double>(static_cast<float>(at)) / 33.44 + 1.0;
        const double ambn2 = static_cast<double>(static_cast<float>(ambient * static_cast<double>(gas.n2)));
        const double ambhe = static_cast<double>(static_cast<float>(ambient * static_cast<double>(gas.he)));
        const double exponent = -std::numbers::ln2 * static_cast<double>(time);
        for (int i = 0; i < 16; ++i) {
            n2[i] = static_cast<float>(n2[i] + (ambn2 - n2[i]) * (1.0 - std::exp(exponent / halftimes[i])));
            he[i] = static_cast<float>(he[i] + (ambhe - he[i]) * (1.0 - std::exp(exponent / hehalftimes[i])));
        }
    }

    // One stop on `gas`, entered after breathing `before`.
    void stop(const mix& before, const mix& gas)
    {
        const float entry = ceiling(before);
        depth = stopdepth_for(entry);
        minutes = 0;
        const double ambient = static_cast<double>(static_cast<float>(depth)) / 33.44 + 1.0;
        const __m128d ambn2 = _mm_set1_pd(static_cast<double>(static_cast<float>(ambient * static_cast<double>(gas.n2))));
        const __m128d ambhe = _mm_set1_pd(static_cast<double>(static_cast<float>(ambient * static_cast<double>(gas.he))));
        const __m128d b = _mm_set1_pd(static_cast<double>(bias));
        const coefficients16::weighted& c = coefficients(gas);
        alignas(16) double fa[16];
        alignas(16) double fb[16];
        for (int i = 0; i < 16; i += 2) {
            _mm_store_pd(fa + i, _mm_mul_pd(widen(c.a + i), b));
            _mm_store_pd(fb + i, widen(c.b + i));
        }
        const double grid = depth;
        if (!(grid < static_cast<double>(entry) + 10.0))
            return;
        for (;;) {
            ++minutes;
            __m128d m = _mm_set1_pd(0.95);
            for (int i = 0; i < 16; i += 2) {
                const __m128d t2 = _mm_load_pd(n2 + i);
                const __m128d th = _mm_load_pd(he + i);
                const __m128d r2 = rounded(_mm_add_pd(t2, _mm_mul_pd(_mm_sub_pd(ambn2, t2), _mm_load_pd(sharen2 + i))));
                const __m128d rh = rounded(_mm_add_pd(th, _mm_mul_pd(_mm_sub_pd(ambhe, th), _mm_load_pd(sharehe + i))));
                _mm_store_pd(n2 + i, r2);
                _mm_store_pd(he + i, rh);
                const __m128d tol = _mm_mul_pd(_mm_sub_pd(_mm_add_pd(r2, rh), _mm_load_pd(fa + i)), _mm_load_pd(fb + i));
                m = _mm_max_pd(tol, m);
            }
            if (!(grid < static_cast<double>(feet(larger_lane(m))) + 10.0) || minutes > stoplimit_minutes)
                return;
        }
    }
};

// The floor of the 12-compartment model: the same, with feet absolute,
// inspired pressures in double and the deepest excess over the M-values.
struct floor12 {
    alignas(16) double n2[12];
    alignas(16) double he[12];
    alignas(16) double sharen2[12];
    alignas(16) double sharehe[12];
    alignas(16) double mval[12];
    double halftimes[12];
    std::int16_t depth = 0;
    std::int16_t minutes = 0;

    explicit floor12(const tiss12& model)
    {
        for (int i = 0; i < 12; ++i) {
            n2[i] = static_cast<double>(model.n2[i]);
            he[i] = static_cast<double>(model.he[i]);
            const double halftime = tiss12::n2halftime(i);
            halftimes[i] = halftime;
            sharen2[i] = 1.0 - std::exp(-0.69314718 / halftime);
            sharehe[i] = 1.0 - std::exp(-0.69314718 / (halftime / 2.65));
            mval[i] = static_cast<double>(model.mval[i]);
        }
    }

    float ceiling() const
    {
        __m128d m = _mm_setzero_pd();
        for (int i = 0; i < 12; i += 2)
            m = _mm_max_pd(_mm_sub_pd(_mm_add_pd(_mm_load_pd(n2 + i), _mm_load_pd(he + i)), _mm_load_pd(mval + i)), m);
        return static_cast<float>(larger_lane(m));
    }

    void load(int at, float time, const mix& gas)
    {
        const double ambient = static_cast<double>(at) + 33.44;
        const double ambn2 = ambient * static_cast<double>(gas.n2);
        const double ambhe = ambient * static_cast<double>(gas.he);
        const double exponent = -0.69314718 * static_cast<double>(time);
        for (int i = 0; i < 12; ++i) {
            n2[i] = static_cast<float>(n2[i] + (ambn2 - n2[i]) * (1.0 - std::exp(exponent / halftimes[i])));
            he[i] = static_cast<float>(he[i] + (ambhe - he[i]) * (1.0 - std::exp(exponent / (halftimes[i] / 2.65))));
        }
    }

    void stop(const mix& gas)
    {
        const float entry = ceiling();
        depth = stopdepth_for(entry);
        minutes = 0;
        const double ambient = static_cast<double>(depth) + 33.44;
        const __m128d ambn2 = _mm_set1_pd(ambient * static_cast<double>(gas.n2));
        const __m128d ambhe = _mm_set1_pd(ambient * static_cast<double>(gas.he));
        const double grid = depth;
        if (!(grid < static_cast<double>(entry) + 10.0))
            return;
        for (;;) {
            ++minutes;
            __m128d m = _mm_setzero_pd();
            for (int i = 0; i < 12; i += 2) {
                const __m128d t2 = _mm_load_pd(n2 + i);
                const __m128d th = _mm_load_pd(he + i);
                const __m128d r2 = rounded(_mm_add_pd(t2, _mm_mul_pd(_mm_sub_pd(ambn2, t2), _mm_load_pd(sharen2 + i))));
                const __m128d rh = rounded(_mm_add_pd(th, _mm_mul_pd(_mm_sub_pd(ambhe, th), _mm_load_pd(sharehe + i))));
                _mm_store_pd(n2 + i, r2);
                _mm_store_pd(he + i, rh);
                m = _mm_max_pd(_mm_sub_pd(_mm_add_pd(r2, rh), _mm_load_pd(mval + i)), m);
            }
            if (!(grid < static_cast<double>(static_cast<float>(larger_lane(m))) + 10.0) || minutes > stoplimit_minutes)
                return;
        }
    }
};

#define AVX2_TARGET __attribute__((target("avx2")))

AVX2_TARGET __m256d rounded4(__m256d v) { return _mm256_cvtps_pd(_mm256_cvtpd_ps(v)); }

AVX2_TARGET double larger_lane4(__m256d m)
{
    return larger_lane(_mm_max_pd(_mm256_extractf128_pd(m, 1), _mm256_castpd256_pd128(m)));
}

// The floors' stops on four lanes (AVX2): the same arithmetic, four
// compartments at a time.
struct floor16x4 : floor16 {
    using floor16::floor16;

    AVX2_TARGET void stop(const mix& before, const mix& gas)
    {
        const float entry = ceiling(before);
        depth = stopdepth_for(entry);
        minutes = 0;
        const double ambient = static_cast<double>(static_cast<float>(depth)) / 33.44 + 1.0;
        const __m256d ambn2 = _mm256_set1_pd(static_cast<double>(static_cast<float>(ambient * static_cast<double>(gas.n2))));
        const __m256d ambhe = _mm256_set1_pd(static_cast<double>(static_cast<float>(ambient * static_cast<double>(gas.he))));
        const __m256d b = _mm256_set1_pd(static_cast<double>(bias));
        const coefficients16::weighted& c = coefficients(gas);
        double fa[16];
        double fb[16];
        for (int i = 0; i < 16; i += 4) {
            _mm256_storeu_pd(fa + i, _mm256_mul_pd(_mm256_cvtps_pd(_mm_loadu_ps(c.a + i)), b));
            _mm256_storeu_pd(fb + i, _mm256_cvtps_pd(_mm_loadu_ps(c.b + i)));
        }
        const double grid = depth;
        if (!(grid < static_cast<double>(entry) + 10.0))
            return;
        for (;;) {
            ++minutes;
            __m256d m = _mm256_set1_pd(0.95);
            for (int i = 0; i < 16; i += 4) {
                const __m256d t2 = _mm256_loadu_pd(n2 + i);
                const __m256d th = _mm256_loadu_pd(he + i);
                const __m256d r2 =
                    rounded4(_mm256_add_pd(t2, _mm256_mul_pd(_mm256_sub_pd(ambn2, t2), _mm256_loadu_pd(sharen2 + i))));
                const __m256d rh =
                    rounded4(_mm256_add_pd(th, _mm256_mul_pd(_mm256_sub_pd(ambhe, th), _mm256_loadu_pd(sharehe + i))));
                _mm256_storeu_pd(n2 + i, r2);
                _mm256_storeu_pd(he + i, rh);
                const __m256d tol =
                    _mm256_mul_pd(_mm256_sub_pd(_mm256_add_pd(r2, rh), _mm256_loadu_pd(fa + i)), _mm256_loadu_pd(fb + i));
                m = _mm256_max_pd(tol, m);
            }
            if (!(grid < static_cast<double>(feet(larger_lane4(m))) + 10.0) || minutes > stoplimit_minutes)
                return;
        }
    }
};

struct floor12x4 : floor12 {
    using floor12::floor12;

    AVX2_TARGET void stop(const mix& gas)
    {
        const float entry = ceiling();
        depth = stopdepth_for(entry);
        minutes = 0;
        const double ambient = static_cast<double>(depth) + 33.44;
        const __m256d ambn2 = _mm256_set1_pd(ambient * static_cast<double>(gas.n2));
        const __m256d ambhe = _mm256_set1_pd(ambient * static_cast<double>(gas.he));
        const double grid = depth;
        if (!(grid < static_cast<double>(entry) + 10.0))
            return;
        for (;;) {
            ++minutes;
            __m256d m = _mm256_setzero_pd();
            for (int i = 0; i < 12; i += 4) {
                const __m256d t2 = _mm256_loadu_pd(n2 + i);
                const __m256d th = _mm256_loadu_pd(he + i);
                const __m256d r2 =
                    rounded4(_mm256_add_pd(t2, _mm256_mul_pd(_mm256_sub_pd(ambn2, t2), _mm256_loadu_pd(sharen2 + i))));
                const __m256d rh =
                    rounded4(_mm256_add_pd(th, _mm256_mul_pd(_mm256_sub_pd(ambhe, th), _mm256_loadu_pd(sharehe + i))));
                _mm256_storeu_pd(n2 + i, r2);
                _mm256_storeu_pd(he + i, rh);
                m = _mm256_max_pd(_mm256_sub_pd(_mm256_add_pd(r2, rh), _mm256_loadu_pd(mval + i)), m);
            }
            if (!(grid < static_cast<double>(static_cast<float>(larger_lane4(m))) + 10.0) || minutes > stoplimit_minutes)
                return;
        }
    }
};

floor16 floorof(const tiss16& model) { return floor16(model); }
floor12 floorof(const tiss12& model) { return floor12(model); }
floor16x4 widefloorof(const tiss16& model) { return floor16x4(model); }
floor12x4 widefloorof(const tiss12& model) { return floor12x4(model); }

void floorstop(floor16& f, const mix& before, const mix& gas) { f.stop(before, gas); }
void floorstop(floor12& f, const mix&, const mix& gas) { f.stop(gas); }
void floorstop(floor16x4& f, const mix& before, const mix& gas) { f.stop(before, gas); }
void floorstop(floor12x4& f, const mix&, const mix& gas) { f.stop(gas); }

// The plans' gases: the default list with the trimix in slot h; the bottom
// gas, Nitrox 50 and oxygen marked, PO2 at most 1.6. Returns the slot of the
// bottom gas.
int planmarks(const dive& d, std::int16_t* marks)
{
    const int bottom = d.trimix ? 7 : 0;
    for (int i = 0; i < 9; ++i)
        marks[i] = i == bottom || i == 5 || i == 8 ? 1 : 0;
    return bottom;
}

int gaslist(const dive& d, mix* gases, std::int16_t* marks)
{
    defaultgases(gases, 1.0f);
    if (d.trimix)
        gases[7].setup(0.37f, 0.45f, 0.18f, 1.0f, "TMX 18%O2/45%He");
    return planmarks(d, marks);
}

constexpr float maxo2 = 1.6f;

// A model's state at the start of a stop: the slots of the gas it breathed
// last and of the stop's gas, and the stop it holds.
template <class Model>
struct stopstate {
    Model model;
    int before;
    int gas;
    int depth;
    int minutes;
};

// The stops of a dive, found by loading the model minute by minute, on the
// plan's gas choice or on the bottom gas alone; each state is kept at the
// start of its stop, or with one minute of it left. The ascent ends at the
// surface or with a stop given up at the limit.
template <class Model>
std::vector<stopstate<Model>> stopstates(const dive& d, bool bottomonly, bool lastminute)
{
    std::vector<stopstate<Model>> states;
    mix gases[9];
    std::int16_t marks[9];
    const int bottom = gaslist(d, gases, marks);
    mix* list[9];
    for (int i = 0; i < 9; ++i)
        list[i] = &gases[i];
    Model model(bias);
    model.load(d.depth, d.time, &gases[bottom]);
    int before = bottom;
    bool givenup = false;
    while (model.ceiling() > 0.0f && !givenup) {
        const std::int16_t depth = stopdepth_for(model.ceiling());
        const int gas = bottomonly ? bottom : stopgas_for(list, bottom, marks, depth, maxo2);
        std::vector<Model> minutes;
        do {
            minutes.push_back(model);
            model.load(depth, 1.0f, &gases[gas]);
        } while (depth < static_cast<double>(model.ceiling()) + 10.0 && minutes.size() <= stoplimit_minutes);
        const int held = static_cast<int>(minutes.size());
        givenup = held > stoplimit_minutes;
        states.push_back({lastminute ? minutes.back() : minutes.front(), lastminute && held > 1 ? gas : before,
                          gas, depth, lastminute ? 1 : held});
        before = gas;
    }
    return states;
}

// Seconds that `body` takes `count` times over.
template <class Body>
double timed(benchmark::IterationCount count, Body& body)
{
    const auto start = std::chrono::steady_clock::now();
    for (benchmark::IterationCount i = 0; i < count; ++i)
        body();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Times `body` as the benchmark, then `body`, `floor` and `widefloor` (when
// given) in turn, a batch each, for some rounds: the best batch of each is
// the time least disturbed by the rest of a busy machine, and floor_ratio
// (floor4_ratio) is the one over the floor's (the wide floor's). `minutes`
// stop-minutes per iteration, if any, give per_minute.
template <class Body, class Floor, class WideFloor = std::nullptr_t>
void measure(benchmark::State& state, Body body, Floor floor, double minutes, WideFloor widefloor = nullptr)
{
    constexpr bool wide = !std::is_same_v<WideFloor, std::nullptr_t>;
    for (auto _ : state)
        body();
    const benchmark::IterationCount batch = std::max<benchmark::IterationCount>(1, state.iterations() / 20);
    double best = std::numeric_limits<double>::infinity();
    double bestfloor = best;
    double bestwide = best;
    for (int round = 0; round < 10; ++round) {
        best = std::min(best, timed(batch, body));
        bestfloor = std::min(bestfloor, timed(batch, floor));
        if constexpr (wide)
            bestwide = std::min(bestwide, timed(batch, widefloor));
    }
    best /= static_cast<double>(batch);
    bestfloor /= static_cast<double>(batch);
    bestwide /= static_cast<double>(batch);
    state.counters["best_ns"] = best * 1e9;
    state.counters["floor_ns"] = bestfloor * 1e9;
    state.counters["floor_ratio"] = best / bestfloor;
    if constexpr (wide) {
        state.counters["floor4_ns"] = bestwide * 1e9;
        state.counters["floor4_ratio"] = best / bestwide;
    }
    if (minutes > 0.0) {
        state.counters["per_minute_ns"] = best / minutes * 1e9;
        state.counters["floor_per_minute_ns"] = bestfloor / minutes * 1e9;
        if constexpr (wide)
            state.counters["floor4_per_minute_ns"] = bestwide / minutes * 1e9;
    }
}

template <class Model>
void restore(Model& model, const Model& from)
{
    std::memcpy(model.n2, from.n2, sizeof model.n2);
    std::memcpy(model.he, from.he, sizeof model.he);
}

template <class Model>
void setlastgas(Model& model, mix* gas)
{
    if constexpr (requires { model.lastgas; })
        model.lastgas = gas;
}

// One iteration holds each of `states` once, on the model and on the floor.
template <class Model>
void bm_stops(benchmark::State& state, const std::vector<stopstate<Model>>& states, bool perminute)
{
    mix gases[9];
    std::int16_t marks[9];
    gaslist(dives[state.range(0)], gases, marks);
    std::vector<Model> work;
    std::vector<decltype(floorof(states[0].model))> floors;
    std::vector<decltype(widefloorof(states[0].model))> widefloors;
    for (const stopstate<Model>& s : states) {
        work.push_back(s.model);
        floors.push_back(floorof(s.model));
        widefloors.push_back(widefloorof(s.model));
    }
    auto floorwork = floors;
    auto widefloorwork = widefloors;
    const bool wide = lanewidth::runs(lanewidth::path::fours);
    // The floors must hold the same stops as the model, or they prove nothing.
    for (std::size_t k = 0; k < states.size(); ++k) {
        const stopstate<Model>& s = states[k];
        floorstop(floorwork[k], gases[s.before], gases[s.gas]);
        if (wide)
            floorstop(widefloorwork[k], gases[s.before], gases[s.gas]);
        setlastgas(work[k], &gases[s.before]);
        work[k].stop(&gases[s.gas]);
        if (floorwork[k].depth != s.depth || floorwork[k].minutes != s.minutes || work[k].stagedepth() != s.depth ||
            work[k].stagetime() != s.minutes ||
            (wide && (widefloorwork[k].depth != s.depth || widefloorwork[k].minutes != s.minutes))) {
            state.SkipWithError("a floor or the model holds other stops than minute-by-minute loading");
            return;
        }
    }
    double minutes = 0.0;
    for (const stopstate<Model>& s : states)
        minutes += s.minutes;
    const auto stops = [&] {
        for (std::size_t k = 0; k < work.size(); ++k) {
            restore(work[k], states[k].model);
            setlastgas(work[k], &gases[states[k].before]);
            work[k].stop(&gases[states[k].gas]);
        }
        benchmark::DoNotOptimize(work.data());
        benchmark::ClobberMemory();
    };
    const auto floorstops = [&] {
        for (std::size_t k = 0; k < floorwork.size(); ++k) {
            std::memcpy(floorwork[k].n2, floors[k].n2, sizeof floors[k].n2);
            std::memcpy(floorwork[k].he, floors[k].he, sizeof floors[k].he);
            floorstop(floorwork[k], gases[states[k].before], gases[states[k].gas]);
        }
        benchmark::DoNotOptimize(floorwork.data());
        benchmark::ClobberMemory();
    };
    const auto widefloorstops = [&] {
        for (std::size_t k = 0; k < widefloorwork.size(); ++k) {
            std::memcpy(widefloorwork[k].n2, widefloors[k].n2, sizeof widefloors[k].n2);
            std::memcpy(widefloorwork[k].he, widefloors[k].he, sizeof widefloors[k].he);
            floorstop(widefloorwork[k], gases[states[k].before], gases[states[k].gas]);
        }
        benchmark::DoNotOptimize(widefloorwork.data());
        benchmark::ClobberMemory();
    };
    if (wide)
        measure(state, stops, floorstops, perminute ? minutes : 0.0, widefloorstops);
    else
        measure(state, stops, floorstops, perminute ? minutes : 0.0);
    if (!perminute)
        state.counters["stops"] = static_cast<double>(states.size());
    state.SetLabel(dives[state.range(0)].name);
}

// The second argument is the width of the model's minute loop: 0 pairs, 1 fours.
template <class Model>
void BM_StopMinute(benchmark::State& state)
{
    constexpr lanewidth::path paths[] = {lanewidth::path::pairs, lanewidth::path::fours};
    const lanewidth::path path = paths[state.range(1)];
    if (!lanewidth::runs(path)) {
        state.SkipWithError("this machine has no AVX2");
        return;
    }
    const lanewidth::path before = lanewidth::current();
    lanewidth::use(path);
    bm_stops<Model>(state, stopstates<Model>(dives[state.range(0)], true, false), true);
    lanewidth::use(before);
    constexpr const char* names[] = {", pairs", ", fours"};
    state.SetLabel(std::string(dives[state.range(0)].name) + names[state.range(1)]);
}

template <class Model>
void BM_Stop(benchmark::State& state)
{
    bm_stops<Model>(state, stopstates<Model>(dives[state.range(0)], false, true), false);
}

// A whole plan through the engine, the lines going nowhere, with these
// travel rates and gradient factors; the minutes of its stops and travel, -1
// when a stop outlasted the limit.
template <class Model>
int planwith(const dive& d, const planrules& rules)
{
    std::int16_t marks[9];
    const int bottom = planmarks(d, marks);
    divesession p(startchoice{1.0f, Model::compartments, bias, maxo2, rules});
    if (d.trimix)
        p.redefinegas(7, gaspercent{18.0f, 45.0f, 37.0f});
    const auto nodrawing = [](const planevent& line) { benchmark::DoNotOptimize(line.runtime); };
    p.segment(bottom, static_cast<std::int16_t>(d.depth), static_cast<std::int16_t>(d.time), nodrawing);
    if (!p.ascent(marks, nodrawing))
        return -1;
    return p.runtime() - static_cast<int>(d.time);
}

template <class Model>
int plan(const dive& d, mix*)
{
    return planwith<Model>(d, planrules{});
}

// The same plans descending at 60 ft/min, ascending at 30 ft/min, with
// gradient factors 30/70.
template <class Model>
void BM_PlanTravelGF(benchmark::State& state)
{
    const dive& d = dives[state.range(0)];
    int minutes = 0;
    for (auto _ : state) {
        minutes = planwith<Model>(d, planrules{60, 30, 30, 70});
        benchmark::DoNotOptimize(minutes);
    }
    state.counters["stop_minutes"] = minutes;
    state.SetLabel(d.name);
}

// The floor of a whole plan: the floor's bottom segment and its stops on the
// plan's gases, from a fresh model's tensions; no gas list, no gas choice, no
// plan lines, no gas charged.
template <class Model>
struct floorplan {
    std::vector<stopstate<Model>> stops;
    mix gases[9];
    int bottom;
    dive d;
    decltype(floorof(std::declval<Model>())) start;
    decltype(floorof(std::declval<Model>())) work;

    explicit floorplan(const dive& plandive)
        : stops(stopstates<Model>(plandive, false, false)), d(plandive), start(floorof(Model(bias))), work(start)
    {
        std::int16_t marks[9];
        bottom = gaslist(d, gases, marks);
    }

    void operator()()
    {
        std::memcpy(work.n2, start.n2, sizeof work.n2);
        std::memcpy(work.he, start.he, sizeof work.he);
        work.load(d.depth, d.time, gases[bottom]);
        for (const stopstate<Model>& s : stops)
            floorstop(work, gases[s.before], gases[s.gas]);
        benchmark::DoNotOptimize(work);
    }
};

// A whole plan, by `run`, beside the floor of the same plan.
template <class Model, int (*run)(const dive&, mix*)>
void bm_plan(benchmark::State& state)
{
    const dive& d = dives[state.range(0)];
    mix gases[9];
    int minutes = 0;
    const auto whole = [&] {
        minutes = run(d, gases);
        benchmark::DoNotOptimize(gases);
    };
    measure(state, whole, floorplan<Model>(d), 0.0);
    state.counters["stop_minutes"] = minutes;
    state.SetLabel(d.name);
}

// The same plan on the model directly, without the engine's plan lines.
template <class Model>
int planwithoutlines(const dive& d, mix* gases)
{
    std::int16_t marks[9];
    const int bottom = gaslist(d, gases, marks);
    mix* list[9];
    for (int i = 0; i < 9; ++i)
        list[i] = &gases[i];
    Model model(bias);
    model.load(d.depth, d.time, &gases[bottom]);
    int minutes = 0;
    while (model.ceiling() > 0.0f) {
        if (model.stop(list[stopgas_for(list, bottom, marks, stopdepth_for(model.ceiling()), maxo2)]) == 0)
            return -1;
        minutes += model.stagetime();
    }
    return minutes;
}

// ZH-L16C at sea level in sea water: 1.025 kg/L x 9.80665 m/s2 / 100 bar a metre.
constexpr double sea_surface = 1.01325;
constexpr double sea_permetre = 1.025 * 9.80665 / 100.0;
constexpr std::int32_t grid_tenths = static_cast<std::int32_t>(stop_grid_feet) * units::tenths_per_foot;

// The first depth of the 10 ft grid not shallower than `ceiling`, tenths of a mm.
units::depth zhlstopdepth(double ceiling)
{
    const double grids = std::ceil(ceiling / static_cast<double>(grid_tenths));
    return units::depth::tenthmm(static_cast<std::int32_t>(grids) * grid_tenths);
}

// A ZH-L16C stop: the model at its start, its depth and minutes.
struct zhlstop {
    zhl16c model;
    units::depth depth;
    int minutes;
};

// One stop as an ascent holds it: its depth from the ceiling, then its minutes.
bool zhlhold(zhl16c& model, const mix& gas)
{
    const units::depth at = zhlstopdepth(model.ceiling(1.0));
    return model.hold(&gas, at, static_cast<double>(at.tenthmm() - grid_tenths), 1.0, 1, [] {}) == 1;
}

// The stops of a dive on its bottom gas alone, each held at its grid depth
// until the ceiling allows the next, their minutes found by loading the
// model minute by minute as stopstates finds the other models'. Each state
// is the model as the stop before left it, held.
std::vector<zhlstop> zhlstops(const dive& d, const mix& gas)
{
    std::vector<zhlstop> stops;
    zhl16c model(sea_surface, sea_permetre);
    model.load(units::depth::feet(d.depth), d.time, &gas);
    bool givenup = false;
    while (model.ceiling(1.0) > 0.0 && !givenup) {
        zhlstop s{model, zhlstopdepth(model.ceiling(1.0)), 0};
        const double next = static_cast<double>(s.depth.tenthmm() - grid_tenths);
        zhl16c loaded = model;
        do {
            loaded.load(s.depth, 1.0f, &gas);
            ++s.minutes;
        } while (loaded.ceiling(1.0) > next && s.minutes <= stoplimit_minutes);
        givenup = s.minutes > stoplimit_minutes;
        stops.push_back(s);
        zhlhold(model, gas);
    }
    return stops;
}

// Whether the two hold the same tensions, to the bit.
bool sametensions(const zhl16c& a, const zhl16c& b)
{
    for (int i = 0; i < zhl16c::compartments; ++i)
        if (std::bit_cast<std::uint32_t>(a.n2[i]) != std::bit_cast<std::uint32_t>(b.n2[i]) ||
            std::bit_cast<std::uint32_t>(a.he[i]) != std::bit_cast<std::uint32_t>(b.he[i]))
            return false;
    return true;
}

// Each of the models in `work` holding its stop by `one(k)`, the models
// kept from the optimiser.
template <class Model, class One>
void holdeach(std::vector<Model>& work, One one)
{
    for (std::size_t k = 0; k < work.size(); ++k)
        one(k);
    benchmark::DoNotOptimize(work.data());
    benchmark::ClobberMemory();
}

// ZH-L16C's stops per stop-minute on the width of lanes of the second
// argument (0 pairs, 1 fours), and the 16-compartment model's stops of
// BM_StopMinute_tiss16 on the same width, batch for batch: the best batch
// of each, and tiss16_ratio, ZH-L16C's time a stop-minute over the other's.
void BM_StopMinute_zhl16c(benchmark::State& state)
{
    const lanewidth::path path = state.range(1) == 0 ? lanewidth::path::pairs : lanewidth::path::fours;
    if (!lanewidth::runs(path))
        return state.SkipWithError("this machine has no AVX2");
    const dive& d = dives[state.range(0)];
    mix gases[9];
    std::int16_t marks[9];
    const mix& gas = gases[gaslist(d, gases, marks)];
    const std::vector<zhlstop> stops = zhlstops(d, gas);
    const std::vector<stopstate<tiss16>> others = stopstates<tiss16>(d, true, false);
    const lanewidth::path before = lanewidth::current();
    lanewidth::use(path);
    std::vector<zhl16c> work;
    double minutes = 0.0;
    for (const zhlstop& s : stops) {
        work.push_back(s.model);
        zhl16c check = s.model;
        zhl16c loaded = s.model;
        const bool held = zhlhold(check, gas);
        for (int m = 0; m < s.minutes; ++m)
            loaded.load(s.depth, 1.0f, &gas);
        if (held == (s.minutes > stoplimit_minutes) || check.heldminutes() != s.minutes ||
            !sametensions(check, loaded)) {
            lanewidth::use(before);
            return state.SkipWithError("the model holds other stops than minute-by-minute loading");
        }
        minutes += s.minutes;
    }
    std::vector<tiss16> otherwork;
    double otherminutes = 0.0;
    for (const stopstate<tiss16>& s : others) {
        otherwork.push_back(s.model);
        otherminutes += s.minutes;
    }
    const auto holds = [&] {
        holdeach(work, [&](std::size_t k) {
            restore(work[k], stops[k].model);
            zhlhold(work[k], gas);
        });
    };
    const auto otherholds = [&] {
        holdeach(otherwork, [&](std::size_t k) {
            restore(otherwork[k], others[k].model);
            setlastgas(otherwork[k], &gases[others[k].before]);
            otherwork[k].stop(&gases[others[k].gas]);
        });
    };
    for (auto _ : state)
        holds();
    const benchmark::IterationCount batch = std::max<benchmark::IterationCount>(1, state.iterations() / 20);
    double best = std::numeric_limits<double>::infinity();
    double otherbest = best;
    for (int round = 0; round < 10; ++round) {
        best = std::min(best, timed(batch, holds));
        otherbest = std::min(otherbest, timed(batch, otherholds));
    }
    lanewidth::use(before);
    const double perminute = best / static_cast<double>(batch) / minutes;
    const double otherperminute = otherbest / static_cast<double>(batch) / otherminutes;
    state.counters["per_minute_ns"] = perminute * 1e9;
    state.counters["tiss16_per_minute_ns"] = otherperminute * 1e9;
    state.counters["tiss16_ratio"] = perminute / otherperminute;
    state.counters["stops"] = static_cast<double>(stops.size());
    state.counters["stop_minutes"] = minutes;
    state.counters["tiss16_stops"] = static_cast<double>(others.size());
    state.counters["tiss16_stop_minutes"] = otherminutes;
    constexpr const char* names[] = {", pairs", ", fours"};
    state.SetLabel(std::string(d.name) + names[state.range(1)]);
}

// A whole plan through the engine by the standard ascent (each depth of the
// grid judged on arriving at the next, gases at their maximum operating
// depth), descending at 60 ft/min, ascending at 30 ft/min, gradient factors
// 30/70, on `model` in sea water at sea level; its stop minutes, -1 when a
// stop outlasted the limit.
int standardplan(const dive& d, int model)
{
    std::int16_t marks[9];
    const int bottom = planmarks(d, marks);
    startchoice c{1.0f, model, bias, maxo2, planrules{60, 30, 30, 70}};
    c.standard = true;
    c.place.water = units::site{sea_surface, sea_permetre};
    c.place.ownwater = true;
    divesession p(c);
    if (d.trimix)
        p.redefinegas(7, gaspercent{18.0f, 45.0f, 37.0f});
    int stopminutes = 0;
    const auto lines = [&stopminutes](const planevent& line) {
        if (line.kind == linekind::stop)
            stopminutes += line.minutes;
    };
    p.segment(bottom, static_cast<std::int16_t>(d.depth), static_cast<std::int16_t>(d.time), lines);
    return p.ascent(marks, lines) ? stopminutes : -1;
}

// ZH-L16C's whole plans by the standard ascent per stop-minute, and the
// 16-compartment model's of the same dives the same way in the same run,
// batch for batch: tiss16_ratio, ZH-L16C's time a stop-minute over the other's.
void BM_PlanStandard_zhl16c(benchmark::State& state)
{
    const dive& d = dives[state.range(0)];
    int minutes = 0, otherminutes = 0;
    const auto zhl = [&] { minutes = standardplan(d, zhl16c_model); };
    const auto other = [&] { otherminutes = standardplan(d, tiss16::compartments); };
    for (auto _ : state)
        zhl();
    other();
    if (minutes <= 0 || otherminutes <= 0)
        return state.SkipWithError("a plan without stops, or one given up");
    const benchmark::IterationCount batch = std::max<benchmark::IterationCount>(1, state.iterations() / 20);
    double best = std::numeric_limits<double>::infinity();
    double otherbest = best;
    for (int round = 0; round < 10; ++round) {
        best = std::min(best, timed(batch, zhl));
        otherbest = std::min(otherbest, timed(batch, other));
    }
    const double perminute = best / static_cast<double>(batch) / minutes;
    const double otherperminute = otherbest / static_cast<double>(batch) / otherminutes;
    state.counters["per_minute_ns"] = perminute * 1e9;
    state.counters["tiss16_per_minute_ns"] = otherperminute * 1e9;
    state.counters["tiss16_ratio"] = perminute / otherperminute;
    state.counters["tiss16_plan_ratio"] = best / otherbest;
    state.counters["stop_minutes"] = minutes;
    state.counters["tiss16_stop_minutes"] = otherminutes;
    state.SetLabel(d.name);
}

}  // namespace

BENCHMARK(BM_StopMinute<tiss16>)->Name("BM_StopMinute_tiss16")->ArgsProduct({{0, 1, 2, 3}, {0, 1}})->UseRealTime();
BENCHMARK(BM_Stop<tiss16>)->Name("BM_Stop_tiss16")->DenseRange(0, 3)->UseRealTime();
BENCHMARK(bm_plan<tiss16, plan<tiss16>>)->Name("BM_Plan_tiss16")->DenseRange(0, 3)->UseRealTime();
BENCHMARK(BM_PlanTravelGF<tiss16>)->Name("BM_Plan_descent60_ascent30_gf30_70_tiss16")->DenseRange(0, 3)->UseRealTime();
BENCHMARK(bm_plan<tiss16, planwithoutlines<tiss16>>)->Name("BM_PlanWithoutLines_tiss16")->DenseRange(0, 3)->UseRealTime();
BENCHMARK(BM_StopMinute<tiss12>)->Name("BM_StopMinute_tiss12")->ArgsProduct({{0, 1, 2, 3}, {0, 1}})->UseRealTime();
BENCHMARK(BM_Stop<tiss12>)->Name("BM_Stop_tiss12")->DenseRange(0, 3)->UseRealTime();
BENCHMARK(bm_plan<tiss12, plan<tiss12>>)->Name("BM_Plan_tiss12")->DenseRange(0, 3)->UseRealTime();
BENCHMARK(BM_PlanTravelGF<tiss12>)->Name("BM_Plan_descent60_ascent30_gf30_70_tiss12")->DenseRange(0, 3)->UseRealTime();
BENCHMARK(bm_plan<tiss12, planwithoutlines<tiss12>>)->Name("BM_PlanWithoutLines_tiss12")->DenseRange(0, 3)->UseRealTime();

BENCHMARK(BM_StopMinute_zhl16c)->ArgsProduct({{0, 1, 2, 3}, {0, 1}})->UseRealTime();
BENCHMARK(BM_PlanStandard_zhl16c)->DenseRange(0, 3)->UseRealTime();

BENCHMARK_MAIN();

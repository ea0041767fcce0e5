// The two tissue models: fresh state, worked dives with their ceilings and
// stop schedules, the stop-time limit, and exposures the planner can pass
// that must neither load nonsense nor leave the finite range.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <limits>
#include <numbers>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "app/startup.h"
#include "console/scripted_backend.h"
#include "models/coefficients16.h"
#include "models/lanewidth.h"
#include "models/stopdepth.h"
#include "models/tiss12.h"
#include "models/tiss16.h"
#include "tests/coefficients.h"
#include "tests/session.h"

namespace {

using published::helium_a;
using published::helium_b;
using published::nitrogen_a;
using published::nitrogen_b;

// `body` once on each width of the stops' minute loop that this machine
// runs, the pairs of every x86-64 and the fours of AVX2; the loop's path is
// given back as it was.
template <class Body>
void on_each_path(Body body)
{
    const lanewidth::path before = lanewidth::current();
    for (const lanewidth::path p : {lanewidth::path::pairs, lanewidth::path::fours}) {
        if (!lanewidth::runs(p))
            continue;
        SCOPED_TRACE(p == lanewidth::path::pairs ? "lanes in pairs" : "lanes in fours");
        lanewidth::use(p);
        ASSERT_EQ(lanewidth::current(), p);
        body();
    }
    lanewidth::use(before);
}

// A model as the engine drives it: every load and every stop charges the gas
// breathed, which the models themselves leave to their caller.
template <class Model>
struct charged : Model {
    using Model::Model;
    int load(int depth, float time, mix* gas)
    {
        Model::load(depth, time, gas);
        if (time >= 0.0f)
            gas->use(depth, time);
        return 1;
    }
    int stop(mix* gas) { return stop(gas, Model::ceiling()); }
    int stop(mix* gas, float entry)
    {
        stopcharge charge(*gas, stopdepth_for(entry));
        const int held = Model::stop(gas, entry, 1.0, charge);
        charge.store();
        return held;
    }
};

mix air()
{
    mix g;
    g.setup(0.79f, 0.0f, 0.21f, 1.0f, "Air");
    return g;
}

mix trimix()
{
    mix g;
    g.setup(0.37f, 0.45f, 0.18f, 1.0f, "TMX 18%O2/45%He");
    return g;
}

std::string twodecimals(float value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
    return text;
}

struct stopline {
    int depth;
    int minutes;
    bool operator==(const stopline&) const = default;
};

std::ostream& operator<<(std::ostream& out, const stopline& s)
{
    return out << s.minutes << " min at " << s.depth << " ft";
}

// Every stop the model asks for, all on `gas`, until the ceiling reaches the
// surface or a stop outlasts the limit.
template <class Model>
std::vector<stopline> ascend(Model& model, mix* gas)
{
    std::vector<stopline> stops;
    while (model.ceiling() > 0.0f && stops.size() < 100) {
        const int held = model.stop(gas);
        EXPECT_EQ(held, 1) << "a stop outlasted the limit";
        if (held == 0)
            break;
        stops.push_back({model.stagedepth(), model.stagetime()});
    }
    return stops;
}

// One stop as its steps read, one load(depth, 1 minute) after another; a
// stop that outlasts the model's limit ends there rather than hang the test.
template <class Model>
stopline literalstop(Model& model, mix* gas)
{
    const std::int16_t depth = stopdepth_for(model.ceiling());
    int minutes = 0;
    while (minutes < 1001 && depth < static_cast<double>(model.ceiling()) + 10.0) {
        ++minutes;
        model.load(depth, 1.0f, gas);
    }
    return {depth, minutes};
}

template <class Model>
void expect_same_tensions(const Model& got, const Model& want)
{
    for (std::size_t i = 0; i < std::size(got.n2); ++i) {
        EXPECT_EQ(std::bit_cast<std::uint32_t>(got.n2[i]), std::bit_cast<std::uint32_t>(want.n2[i])) << "n2 " << i;
        EXPECT_EQ(std::bit_cast<std::uint32_t>(got.he[i]), std::bit_cast<std::uint32_t>(want.he[i])) << "he " << i;
    }
}

// The stops may reuse one minute's factors; the result must be the one of
// loading each stop minute by minute, to the bit, gas totals included.
template <class Model>
void expect_stops_as_minute_loads(float bias, int depth, float time, const mix& bottomgas, const mix& stopgas)
{
    mix fastbottom = bottomgas;
    mix fastdeco = stopgas;
    mix literalbottom = bottomgas;
    mix literaldeco = stopgas;
    Model fast(bias);
    Model literal(bias);
    fast.load(depth, time, &fastbottom);
    literal.load(depth, time, &literalbottom);
    while (literal.ceiling() > 0.0f) {
        const stopline want = literalstop(literal, &literaldeco);
        ASSERT_EQ(fast.stop(&fastdeco), 1);
        ASSERT_EQ((stopline{fast.stagedepth(), fast.stagetime()}), want);
        expect_same_tensions(fast, literal);
    }
    EXPECT_EQ(fast.ceiling(), 0.0f);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(fastdeco.cuft), std::bit_cast<std::uint32_t>(literaldeco.cuft));
    EXPECT_EQ(std::bit_cast<std::uint32_t>(fastdeco.cnsdose), std::bit_cast<std::uint32_t>(literaldeco.cnsdose));
    if constexpr (requires { fast.lastgas; }) {
        EXPECT_EQ(fast.lastgas, &fastdeco);
    }
}

enum class gaskind { air, trimix };

struct dive {
    int compartments;
    float bias;
    gaskind gas;
    int depth;
    float time;
    const char* ceiling;
    std::vector<stopline> stops;
};

std::ostream& operator<<(std::ostream& out, const dive& d)
{
    return out << "tiss" << d.compartments << " bias " << d.bias << (d.gas == gaskind::air ? " air " : " trimix ")
               << d.depth << " ft " << d.time << " min";
}

const dive worked_dives[] = {
    {16, 1.0f, gaskind::air, 100, 20.0f, "2.46", {{10, 3}}},
    {16, 1.0f, gaskind::air, 150, 30.0f, "38.34", {{40, 3}, {30, 4}, {20, 8}, {10, 31}}},
    {16, 0.8f, gaskind::air, 150, 30.0f, "45.33", {{50, 2}, {40, 4}, {30, 6}, {20, 13}, {10, 41}}},
    {16, 1.0f, gaskind::trimix, 200, 20.0f, "74.19",
     {{80, 1}, {70, 2}, {60, 2}, {50, 3}, {40, 6}, {30, 11}, {20, 19}, {10, 58}}},
    {12, 1.0f, gaskind::air, 100, 20.0f, "0.74", {{10, 1}}},
    {12, 0.8f, gaskind::air, 100, 20.0f, "15.09", {{20, 1}, {10, 5}}},
    {12, 1.0f, gaskind::air, 150, 30.0f, "44.97", {{50, 2}, {40, 3}, {30, 6}, {20, 13}, {10, 28}}},
    {12, 1.0f, gaskind::air, 100, 60.0f, "27.46", {{30, 7}, {20, 19}, {10, 72}}},
};

class worked_dive : public ::testing::TestWithParam<dive> {
protected:
    mix gas = GetParam().gas == gaskind::air ? air() : trimix();

    template <class Model>
    void schedule()
    {
        Model model(GetParam().bias);
        model.load(GetParam().depth, GetParam().time, &gas);
        EXPECT_EQ(twodecimals(model.ceiling()), GetParam().ceiling);
        EXPECT_EQ(ascend(model, &gas), GetParam().stops);
        // A cleared ascent is exactly at the surface, never a hair above it.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(model.ceiling()), 0u);
        EXPECT_EQ(twodecimals(model.ceiling()), "0.00");
    }
};

TEST_P(worked_dive, CeilingAndStopSchedule)
{
    on_each_path([this] {
        if (GetParam().compartments == 16)
            schedule<tiss16>();
        else
            schedule<tiss12>();
    });
}

TEST_P(worked_dive, StopIsBitIdenticalToMinuteByMinuteLoads)
{
    on_each_path([this] {
        const dive& w = GetParam();
        if (w.compartments == 16)
            expect_stops_as_minute_loads<charged<tiss16>>(w.bias, w.depth, w.time, gas, gas);
        else
            expect_stops_as_minute_loads<charged<tiss12>>(w.bias, w.depth, w.time, gas, gas);
    });
}

INSTANTIATE_TEST_SUITE_P(Models, worked_dive, ::testing::ValuesIn(worked_dives));

// Stops on a decompression gas of other fractions: from its first minute the
// stop breathes that gas's nitrogen and helium, and the 16-compartment
// ceiling uses its coefficients.
TEST(StopOnAnotherGas, IsBitIdenticalToMinuteByMinuteLoads)
{
    mix deco;
    deco.setup(0.3f, 0.2f, 0.5f, 1.0f, "TMX 50%O2/20%He");
    on_each_path([&deco] {
        expect_stops_as_minute_loads<charged<tiss16>>(1.0f, 200, 20.0f, trimix(), deco);
        expect_stops_as_minute_loads<charged<tiss12>>(1.0f, 200, 20.0f, trimix(), deco);
    });
}

// The models' and the gas's formulas as their steps read, one scalar
// expression per compartment and an exp() for every load, the running
// maxima as the steps put them: the reference that the models' shortcuts
// (one-minute shares worked out once, compartments in pairs, a stop's
// charge worked out once) must match bit for bit.
struct referencegas {
    float n2, he, o2, sac;
    float fa[16], fb[16];
    float cuft = 0.0f, cnsdose = 0.0f;
    const float* cnstable;

    explicit referencegas(const mix& g) : n2(g.n2), he(g.he), o2(g.o2), sac(g.sac), cnstable(g.cnstable)
    {
        const double inert = static_cast<double>(n2) + static_cast<double>(he);
        for (int i = 0; i < 16; ++i) {
            if (inert == 0.0) {
                fa[i] = nitrogen_a[i];
                fb[i] = nitrogen_b[i];
                continue;
            }
            fa[i] = static_cast<float>((static_cast<double>(nitrogen_a[i]) * n2 + static_cast<double>(helium_a[i]) * he) / inert);
            fb[i] = static_cast<float>((static_cast<double>(nitrogen_b[i]) * n2 + static_cast<double>(helium_b[i]) * he) / inert);
        }
    }

    void use(int depth, float time)
    {
        const double pressure = 1.0 + static_cast<double>(depth) / 33.0;
        cuft = static_cast<float>(static_cast<double>(cuft) + pressure * static_cast<double>(time) * static_cast<double>(sac));
        const double band = std::floor((pressure * static_cast<double>(o2) - 0.6) * 50.0);
        if (!(band >= 0.0))
            return;
        const double rate = band >= 62.0 ? 2.0 : static_cast<double>(cnstable[static_cast<int>(band)]);
        cnsdose = static_cast<float>(static_cast<double>(cnsdose) + rate * static_cast<double>(time));
    }
};

float referenceapproach(float tension, double inspired, double exponent)
{
    const double t = static_cast<double>(tension);
    return static_cast<float>(t + (inspired - t) * (1.0 - std::exp(exponent)));
}

struct reference16 {
    float n2[16], he[16], thtn2[16], ththe[16];
    float bias;
    const referencegas* lastgas = nullptr;
    int stopdepth = 0, stoptime = 0;

    explicit reference16(const tiss16& fresh) : bias(fresh.bias)
    {
        for (int i = 0; i < 16; ++i) {
            n2[i] = fresh.n2[i];
            he[i] = fresh.he[i];
            thtn2[i] = static_cast<float>(tiss16::n2halftime(i));
            ththe[i] = static_cast<float>(tiss16::hehalftime(i));
        }
    }

    void load(int depth, float time, referencegas* gas)
    {
        lastgas = gas;
        if (!(time >= 0.0f))
            return;
        const double ambient = static_cast<double>(static_cast<float>(depth)) / 33.44 + 1.0;
        const float ambn2 = static_cast<float>(ambient * static_cast<double>(gas->n2));
        const float ambhe = static_cast<float>(ambient * static_cast<double>(gas->he));
        for (int i = 0; i < 16; ++i) {
            const double minutes = -std::numbers::ln2 * static_cast<double>(time);
            n2[i] = referenceapproach(n2[i], ambn2, minutes / static_cast<double>(thtn2[i]));
            he[i] = referenceapproach(he[i], ambhe, minutes / static_cast<double>(ththe[i]));
        }
        gas->use(depth, time);
    }

    float ceiling() const
    {
        if (lastgas == nullptr)
            return 0.0f;
        double m = 0.95;
        for (int i = 0; i < 16; ++i) {
            const double tolerated = (static_cast<double>(n2[i]) + static_cast<double>(he[i]) -
                                      static_cast<double>(lastgas->fa[i]) * static_cast<double>(bias)) *
                                     static_cast<double>(lastgas->fb[i]);
            if (tolerated > m)
                m = tolerated;
        }
        if (m <= 1.0)
            m = m + 0.05;
        return static_cast<float>(m * 33.44 - 33.44);
    }

    int stop(referencegas* gas)
    {
        stoptime = 0;
        stopdepth = stopdepth_for(ceiling());
        while (stopdepth < static_cast<double>(ceiling()) + 10.0) {
            if (stoptime > 1000)
                return 0;
            ++stoptime;
            load(stopdepth, 1.0f, gas);
        }
        return 1;
    }
};

struct reference12 {
    float n2[12], he[12], tht[12], mval[12];
    int stopdepth = 0, stoptime = 0;

    explicit reference12(const tiss12& fresh)
    {
        for (int i = 0; i < 12; ++i) {
            n2[i] = fresh.n2[i];
            he[i] = fresh.he[i];
            tht[i] = static_cast<float>(tiss12::n2halftime(i));
            mval[i] = fresh.mval[i];
        }
    }

    void load(int depth, float time, referencegas* gas)
    {
        if (!(time >= 0.0f))
            return;
        const double ambient = static_cast<double>(depth) + 33.44;
        const double ambn2 = ambient * static_cast<double>(gas->n2);
        const double ambhe = ambient * static_cast<double>(gas->he);
        for (int i = 0; i < 12; ++i) {
            const double minutes = -0.69314718 * static_cast<double>(time);
            n2[i] = referenceapproach(n2[i], ambn2, minutes / static_cast<double>(tht[i]));
            he[i] = referenceapproach(he[i], ambhe, minutes / (static_cast<double>(tht[i]) / 2.65));
        }
        gas->use(depth, time);
    }

    // The running maximum held as a float, rounded at every step.
    float ceiling() const
    {
        float excess = 0.0f;
        for (int i = 0; i < 12; ++i) {
            const double d = static_cast<double>(n2[i]) + static_cast<double>(he[i]) - static_cast<double>(mval[i]);
            if (d > static_cast<double>(excess))
                excess = static_cast<float>(d);
        }
        return excess;
    }

    int stop(referencegas* gas)
    {
        stoptime = 0;
        stopdepth = stopdepth_for(ceiling());
        while (stopdepth < static_cast<double>(ceiling()) + 10.0) {
            if (stoptime > 1000)
                return 0;
            ++stoptime;
            load(stopdepth, 1.0f, gas);
        }
        return 1;
    }
};

std::uint32_t bits(float value) { return std::bit_cast<std::uint32_t>(value); }

template <class Model, class Reference>
void expect_same_state(const Model& got, const Reference& want, const mix* gases, const referencegas* references)
{
    for (std::size_t i = 0; i < std::size(got.n2); ++i) {
        ASSERT_EQ(bits(got.n2[i]), bits(want.n2[i])) << "n2 " << i;
        ASSERT_EQ(bits(got.he[i]), bits(want.he[i])) << "he " << i;
    }
    for (int g = 0; g < 4; ++g) {
        ASSERT_EQ(bits(gases[g].cuft), bits(references[g].cuft)) << "cuft of gas " << g;
        ASSERT_EQ(bits(gases[g].cnsdose), bits(references[g].cnsdose)) << "cnsdose of gas " << g;
    }
}

// A random gas as gas setup stores one: oxygen and helium percentages,
// nitrogen the rest; a few are nitrox, heliox, oxygen or hypoxic.
mix randomgas(std::mt19937& random)
{
    std::uniform_real_distribution<float> percent(0.0f, 100.0f);
    const int kind = static_cast<int>(random() % 5);
    double o2 = 5.0 + static_cast<double>(percent(random)) * 0.95;
    double he = kind == 0 ? 0.0 : static_cast<double>(percent(random)) / 100.0 * (100.0 - o2);
    if (kind == 1)
        he = 100.0 - o2;
    if (kind == 2)
        o2 = 100.0;
    mix g;
    g.setup(static_cast<float>((100.0 - o2 - he) / 100.0), static_cast<float>(he / 100.0), static_cast<float>(o2 / 100.0),
            0.2f + 0.1f * static_cast<float>(random() % 9), "Random");
    if (kind == 2)
        g.setup(0.001f, 0.0f, 1.0f, g.sac, "100% O2");
    return g;
}

// Random dives, each of one to three bottom segments (whole and broken
// minutes, one of exactly one minute), then the ascent with a random gas at
// each stop, on the model and on the reference side by side.
template <class Model, class Reference>
void expect_random_dives_as_reference(std::uint32_t seed)
{
    std::mt19937 random(seed);
    const float biases[] = {1.0f, 0.95f, 0.9f, 0.8f};
    for (int dive = 0; dive < 150; ++dive) {
        SCOPED_TRACE(testing::Message() << "seed " << seed << " dive " << dive);
        mix gases[4];
        for (mix& g : gases)
            g = randomgas(random);
        referencegas references[4] = {referencegas(gases[0]), referencegas(gases[1]), referencegas(gases[2]),
                                      referencegas(gases[3])};
        Model model(biases[random() % 4]);
        Reference reference(model);
        const int segments = 1 + static_cast<int>(random() % 3);
        for (int k = 0; k < segments; ++k) {
            const int g = static_cast<int>(random() % 4);
            const int depth = static_cast<int>(random() % 330);
            const float time = k == 1 ? 1.0f : static_cast<float>(random() % 1200) / 10.0f;
            model.load(depth, time, &gases[g]);
            reference.load(depth, time, &references[g]);
            expect_same_state(model, reference, gases, references);
            ASSERT_EQ(bits(model.ceiling()), bits(reference.ceiling()));
        }
        for (int stops = 0; reference.ceiling() > 0.0f; ++stops) {
            const int g = static_cast<int>(random() % 4);
            const float entry = reference.ceiling();
            const int held = reference.stop(&references[g]);
            // Every other stop is given the ceiling it starts from, as the engine's ascent gives it.
            ASSERT_EQ(stops % 2 == 0 ? model.stop(&gases[g]) : model.stop(&gases[g], entry), held);
            ASSERT_EQ(model.stagedepth(), reference.stopdepth);
            ASSERT_EQ(model.stagetime(), reference.stoptime);
            expect_same_state(model, reference, gases, references);
            ASSERT_EQ(bits(model.ceiling()), bits(reference.ceiling()));
            ASSERT_EQ(bits(model.leftceiling), bits(reference.ceiling()));
            if (held == 0)
                break;
        }
    }
}

TEST(ModelsAgainstTheirSteps, RandomDivesAreBitIdenticalOnTiss16)
{
    on_each_path([] {
        for (const std::uint32_t seed : {1u, 2u, 3u})
            expect_random_dives_as_reference<charged<tiss16>, reference16>(seed);
    });
}

TEST(ModelsAgainstTheirSteps, RandomDivesAreBitIdenticalOnTiss12)
{
    on_each_path([] {
        for (const std::uint32_t seed : {1u, 2u, 3u})
            expect_random_dives_as_reference<charged<tiss12>, reference12>(seed);
    });
}

// The gas's coefficients from the weighting as written, whatever shortcut
// the model takes for a gas with one inert gas alone.
TEST(ModelsAgainstTheirSteps, RandomGasesHaveTheWeightedCoefficients)
{
    std::mt19937 random(7);
    for (int k = 0; k < 2000; ++k) {
        const mix g = randomgas(random);
        coefficients16::weighted got;
        got.weigh(g.n2, g.he);
        const referencegas want(g);
        for (int i = 0; i < 16; ++i) {
            ASSERT_EQ(bits(got.a[i]), bits(want.fa[i])) << g.n2 << " " << g.he << " compartment " << i;
            ASSERT_EQ(bits(got.b[i]), bits(want.fb[i])) << g.n2 << " " << g.he << " compartment " << i;
        }
    }
}

TEST(FreshModel, CeilingZeroTensionsAtStartAndMValuesByBias)
{
    struct fresh {
        int compartments;
        float bias;
        double reading;  // read(i) of every compartment at its starting tension
        double firstmval;
        double lastmval;
    };
    const fresh cases[] = {
        {16, 1.0f, -0.05, 2.6195, 0.4945},
        {16, 0.8f, -0.05, 2.1795, 0.4435},
        {12, 1.0f, -1.67, 73.58, 6.58},
        {12, 0.8f, -1.67, 58.864, 5.264},
    };
    for (const fresh& c : cases) {
        SCOPED_TRACE(testing::Message() << "tiss" << c.compartments << " bias " << c.bias);
        const auto check = [&](auto&& model) {
            EXPECT_EQ(model.ceiling(), 0.0f);
            for (int i = 0; i < c.compartments; ++i)
                EXPECT_NEAR(model.read(i), c.reading, 1e-5) << "compartment " << i;
            EXPECT_NEAR(model.getmval(0), c.firstmval, 1e-4);
            EXPECT_NEAR(model.getmval(c.compartments - 1), c.lastmval, 1e-4);
        };
        if (c.compartments == 16)
            check(tiss16(c.bias));
        else
            check(tiss12(c.bias));
    }
}

TEST(FreshModel, NothingLoadedYetAndHeliumHalfTimes)
{
    const tiss16 model(1.0f);
    EXPECT_EQ(model.lastgas, nullptr);
    EXPECT_FLOAT_EQ(static_cast<float>(tiss16::hehalftime(0)), 1.0f);
    EXPECT_NEAR(tiss16::hehalftime(15), 239.62, 1e-2);
}

TEST(StopDepth, CeilingRoundedUpToTheTenFootGrid)
{
    struct rounding {
        float ceiling;
        std::int16_t depth;
    };
    const rounding cases[] = {
        {0.0f, 0},
        {3.0f, 10},
        {1.672f, 10},
        {10.0f, 10},
        {20.0f, 20},
        {20.01f, 30},
        {9999.5f, 10000},
        {0.5f, 10},
        {-3.0f, 0},
        {-10.0f, -10},
        {-15.0f, -10},
        {32760.0f, 32760},
        {-32760.0f, -32760},
        // Beyond any depth a stop can have: the conversion stays defined.
        {32760.5f, std::numeric_limits<std::int16_t>::max()},
        {39999.0f, std::numeric_limits<std::int16_t>::max()},
        {40000.0f, std::numeric_limits<std::int16_t>::max()},
        {-32775.0f, std::numeric_limits<std::int16_t>::min()},
        {-40000.0f, std::numeric_limits<std::int16_t>::min()},
        {1e9f, std::numeric_limits<std::int16_t>::max()},
        {std::numeric_limits<float>::infinity(), std::numeric_limits<std::int16_t>::max()},
        {-std::numeric_limits<float>::max(), std::numeric_limits<std::int16_t>::min()},
        {-std::numeric_limits<float>::infinity(), std::numeric_limits<std::int16_t>::min()},
        {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<std::int16_t>::min()},
    };
    for (const rounding& c : cases)
        EXPECT_EQ(stopdepth_for(c.ceiling), c.depth) << "ceiling " << c.ceiling;
}

// Loading for no time, or for a negative time, must leave every tension and
// the gas's totals alone; the gas still becomes the one breathed last.
TEST(ExposureWithoutDuration, LoadsAndChargesNothing)
{
    const float times[] = {0.0f, -0.0f, -0.5f, -1.0f, -9999.0f};
    for (const float time : times) {
        SCOPED_TRACE(testing::Message() << "time " << time);
        mix bottom = air();
        mix other = trimix();

        charged<tiss16> model16(1.0f);
        model16.load(150, 30.0f, &bottom);
        const tiss16 before16 = model16;
        model16.load(150, time, &other);
        expect_same_tensions<tiss16>(model16, before16);
        EXPECT_EQ(model16.lastgas, &other);

        charged<tiss12> model12(1.0f);
        model12.load(150, 30.0f, &bottom);
        const tiss12 before12 = model12;
        const float ceiling12 = model12.ceiling();
        model12.load(150, time, &other);
        expect_same_tensions<tiss12>(model12, before12);
        EXPECT_EQ(model12.ceiling(), ceiling12);

        EXPECT_EQ(other.cuft, 0.0f);
        EXPECT_EQ(other.cnsdose, 0.0f);
    }
}

// The 16-compartment ceiling takes the coefficients of the gas loaded last,
// even when it was loaded for no time at all: the slow compartments that a
// trimix ascent has cleared on helium's larger a are not clear on air's.
TEST(Tiss16Ceiling, FollowsTheLastGasLoadedForNoTime)
{
    mix bottom = trimix();
    mix other = air();
    tiss16 model(1.0f);
    model.load(200, 20.0f, &bottom);
    ascend(model, &bottom);
    ASSERT_EQ(model.ceiling(), 0.0f);
    // Compartment 13 holds 1.2895 atm, which air's a of 0.255 and b of 0.962
    // make a tolerated 0.9952 atm: 1.0452 atm with the margin, 1.51 ft.
    model.load(0, 0.0f, &other);
    EXPECT_EQ(twodecimals(model.ceiling()), "1.51");
    model.load(10, 0.0f, &bottom);
    EXPECT_EQ(model.ceiling(), 0.0f);
}

TEST(Tiss16Ceiling, ExactlyZeroWhenEveryCompartmentToleratesTheSurfaceMargin)
{
    mix gas = air();
    tiss16 model(1.0f);
    model.load(0, 0.0f, &gas);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(model.ceiling()), 0u);
    EXPECT_EQ(twodecimals(model.ceiling()), "0.00");
}

// The largest tolerated pressure T = (n2 + he - a x bias) x b of one
// compartment, set up with coefficients that are exact in binary (bias 1.0,
// every other compartment far below 0.95 atm), and the ceiling worked out in
// double by hand: M = T when T > 0.95, else 0.95; M + 0.05 when M <= 1; then
// M x 33.44 - 33.44 rounded to a float. The doubles nearest the constants:
// 0.95 = 0.94999999999999995559, 0.05 = 0.05000000000000000278,
// 33.44 = 33.43999999999999772626.
struct toleratedcase {
    const char* what;
    float n2, he, a, b;
    float ceiling;
    std::int16_t stopdepth;
};

const toleratedcase tolerated_cases[] = {
    // T = 0.949999988079071044921875 < 0.95: M = 0.95; 0.95 + 0.05 =
    // 0.99999999999999995837 rounds to 1 (the double below it is
    // 0.99999999999999988898); 1 x 33.44 - 33.44 = 0.
    {"the float nearest 0.95, just below 0.95", 0.95f, 0.0f, 0.0f, 1.0f, 0.0f, 0},
    // he = 0.0125f = 0.012500000186264514923; T = 1 + he - 0.0625 =
    // 0.950000000186264514923 exactly, above 0.95 by less than half a float
    // step, so a float M would round to 0.95f and give 0 ft. In double: M + 0.05
    // = 1.00000000018626455933 (rounded); x 33.44 = 33.44000000622868640221
    // (rounded); - 33.44 = 6.2286886759466142393648624420166015625e-9 exactly,
    // which is a float.
    {"just above 0.95", 1.0f, 0.0125f, 0.0625f, 1.0f, 6.2286886759466142393648624420166015625e-9f, 10},
    // T = (2.5 - 0.5) x 0.5 = 1 exactly: M = 1 + 0.05 = 1.05000000000000004441
    // (rounded); x 33.44 = 35.11199999999999909761 exact, rounds to
    // 35.11200000000000187583; - 33.44 = 1.67200000000000414957 exactly; the
    // nearest float is 14025753 x 2^-23 = 1.67200005054473876953125.
    {"exactly 1 atm", 2.5f, 0.0f, 0.5f, 0.5f, 1.67200005054473876953125f, 10},
    // T = (4.5 - 0.5) x 0.5 = 2, no margin: 2 x 33.44 is exact and minus 33.44
    // gives 33.44 back; the nearest float is 33.439998626708984375.
    {"2 atm", 4.5f, 0.0f, 0.5f, 0.5f, 33.44f, 40},
};

TEST(Tiss16Ceiling, WorkedOutInDoubleFromTheLargestToleratedPressure)
{
    for (const toleratedcase& c : tolerated_cases) {
        SCOPED_TRACE(c.what);
        mix gas = air();
        tiss16 model(1.0f);
        model.load(0, 0.0f, &gas);
        // The coefficients the model weighed for air, replaced: kept as
        // they are while the model breathes gas of the same fractions.
        for (int i = 0; i < 16; ++i) {
            model.weighed.a[i] = c.a;
            model.weighed.b[i] = c.b;
        }
        model.n2[10] = c.n2;
        model.he[10] = c.he;
        EXPECT_EQ(std::bit_cast<std::uint32_t>(model.ceiling()), std::bit_cast<std::uint32_t>(c.ceiling))
            << model.ceiling() << " ft";
        if (c.stopdepth == 0)
            continue;
        EXPECT_EQ(model.stop(&gas), 1);
        EXPECT_EQ(model.stagedepth(), c.stopdepth);
        EXPECT_GE(model.stagetime(), 1);
    }
}

// A compartment at its M-value tolerates a hair more than 1 atm in double
// (the M-value's float and b's float do not multiply back to exactly 1), so
// no margin is added, and the ceiling lies just above 0: still a stop at 10 ft.
// Compartment 11 (half-time 185 min, a 0.455, b 0.944) at its M-value of
// 1 / 0.944 + 0.455 = 1.51432 atm, breathing air at 10 ft (1.02624 atm of
// nitrogen), tolerates 0.95 atm once down to 0.95 / 0.944 + 0.455 = 1.46136
// atm: after 185 x log2((1.51432 - 1.02624) / (1.46136 - 1.02624)) = 30.66 min.
TEST(Tiss16Ceiling, CompartmentAtItsMValueStillOwesTheStopAt10Feet)
{
    mix gas = air();
    tiss16 model(1.0f);
    model.load(0, 0.0f, &gas);
    model.n2[10] = model.mval[10];
    EXPECT_GT(model.ceiling(), 0.0f);
    EXPECT_LT(model.ceiling(), 1e-6f);
    EXPECT_EQ(model.stop(&gas), 1);
    EXPECT_EQ(model.stagedepth(), 10);
    EXPECT_EQ(model.stagetime(), 31);
    EXPECT_EQ(model.ceiling(), 0.0f);
}

// A whole session on the 16-compartment model, normal bias: 90 min at 40 ft
// on 13.614832 % oxygen leaves the sixth compartment tolerating 0.9500000075
// atm, above 0.95 by less than half a float step (where a float running
// maximum gave 0 ft); the ascent still holds the stop at 10 ft, one minute.
TEST(Tiss16CeilingSession, NitroxFourteenAt40FeetFor90MinutesStopsAt10Feet)
{
    const std::string keys = std::string("abay") + "Gbn13.614832\r0\rx" + "Lb40\r90\r" + "D\r";
    EXPECT_EQ(runsession(keys, [] { console::end(teskplan_main()); }), 2) << "the session waits for a key";
    // The plan window: columns 49 to 80, its lines from screen row 3 down.
    std::vector<std::string> lines;
    for (int row = 3; row <= 25; ++row) {
        std::string line = script::rowtext(row, 49, 80);
        line.erase(line.find_last_not_of(' ') + 1);
        if (!line.empty())
            lines.push_back(line);
    }
    EXPECT_EQ(lines, (std::vector<std::string>{" 40ft / 90min Nitrox 14", " 10ft / 91min Nitrox 14"}));
}

// One step of a float past the M-value is the ceiling: 2^-17 ft for the
// M-values from 64 ft up (compartments 1 to 3), 2^-18 ft below.
TEST(Tiss12Ceiling, ZeroAtTheMValueAndOneStepJustPastIt)
{
    for (int i = 0; i < 12; ++i) {
        tiss12 model(1.0f);
        model.n2[i] = model.mval[i];
        EXPECT_EQ(model.ceiling(), 0.0f) << "compartment " << i;
        model.n2[i] = std::nextafter(model.mval[i], 1000.0f);
        EXPECT_EQ(model.ceiling(), i < 3 ? 0x1p-17f : 0x1p-18f) << "compartment " << i;
    }
}

TEST(Reset, RestoresTheFreshCompartmentsAfterADive)
{
    mix gas = trimix();
    tiss16 model16(1.0f);
    model16.load(200, 20.0f, &gas);
    model16.reset();
    EXPECT_EQ(model16.ceiling(), 0.0f);
    EXPECT_EQ(model16.lastgas, &gas);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(model16.read(i), -0.05, 1e-6) << "compartment " << i;
    model16.load(200, 20.0f, &gas);
    EXPECT_EQ(twodecimals(model16.ceiling()), "74.19");

    tiss12 model12(1.0f);
    model12.load(200, 20.0f, &gas);
    model12.reset();
    EXPECT_EQ(model12.ceiling(), 0.0f);
    for (int i = 0; i < 12; ++i)
        EXPECT_NEAR(model12.read(i), -1.67, 1e-5) << "compartment " << i;
}

// The 16-compartment model weighs a gas's coefficients when it breathes
// it; a gas given other fractions afterwards is judged by its new ones at the
// next ceiling and stop, as if the model had breathed the new gas.
TEST(Tiss16Gas, AGasRedefinedSinceItWasBreathedIsJudgedByItsNewFractions)
{
    mix redefined = air();
    mix plain = air();
    mix helium = trimix();
    tiss16 first(1.0f);
    tiss16 second(1.0f);
    // Long enough at 40 ft for the slow compartments, whose helium
    // coefficients differ from nitrogen's, to lead.
    first.load(40, 2000.0f, &redefined);
    second.load(40, 2000.0f, &plain);
    // No time at all: the tensions stay, the model breathes the trimix.
    second.load(40, 0.0f, &helium);
    expect_same_tensions(second, first);
    const float onair = first.ceiling();
    redefined = helium;
    EXPECT_NE(first.ceiling(), onair);
    EXPECT_EQ(bits(first.ceiling()), bits(second.ceiling()));
    EXPECT_EQ(first.stop(&redefined), second.stop(&helium));
    EXPECT_EQ(first.stagedepth(), second.stagedepth());
    EXPECT_EQ(first.stagetime(), second.stagetime());
    expect_same_tensions(second, first);
}

// At 10 ft on air the two slowest compartments tend to 34.3176 ft, above
// their M-values: once past them the stop never clears.
TEST(Tiss12StopLimit, GivesTheStopUpAfterThe1001stMinute)
{
    mix gas = air();
    charged<tiss12> model(0.95f);
    model.load(100, 60.0f, &gas);
    EXPECT_EQ(twodecimals(model.ceiling()), "29.32");

    std::vector<stopline> stops;
    int held = 1;
    while (model.ceiling() > 0.0f) {
        held = model.stop(&gas);
        if (held == 0)
            break;
        stops.push_back({model.stagedepth(), model.stagetime()});
    }
    EXPECT_EQ(held, 0);
    EXPECT_EQ(stops, (std::vector<stopline>{{30, 10}, {20, 20}}));
    EXPECT_EQ(model.stagedepth(), 10);
    EXPECT_EQ(model.stagetime(), 1001);

    mix literalgas = air();
    charged<tiss12> literal(0.95f);
    literal.load(100, 60.0f, &literalgas);
    for (const stopline& s : stops)
        for (int minute = 0; minute < s.minutes; ++minute)
            literal.load(s.depth, 1.0f, &literalgas);
    for (int minute = 0; minute < 1001; ++minute)
        literal.load(10, 1.0f, &literalgas);
    expect_same_tensions(model, literal);
    EXPECT_EQ(gas.cuft, literalgas.cuft);
}

// A stop may last 1001 minutes; one that needs more is given up after its
// 1001st, at the depth it was held.
struct limitcase {
    const char* what;
    int compartments;
    int slowest;      // index of the compartment set to `tension`
    float tension;
    float n2, o2;     // the gas breathed at the stop
    int held;
    int minutes;
    const char* ceiling;  // after the stop
};

std::ostream& operator<<(std::ostream& out, const limitcase& c) { return out << c.what; }

const limitcase limitcases[] = {
    // Compartment 16 (635 min) breathing nitrogen 0.9 at 10 ft, 1.16914 atm:
    // it tolerates 0.95 atm from 0.95 / 0.962 + 0.255 = 1.24253 atm down,
    // 635 x log2((1.38788 - 1.16914) / (1.24253 - 1.16914)) = 1000.5 min on.
    {"tiss16 clears in the last minute allowed", 16, 15, 1.38788f, 0.9f, 0.1f, 1, 1001, "0.00"},
    // Nitrogen alone at 10 ft: compartment 16 tends to 1.29904 atm and
    // tolerates up to (1.29904 - 0.255) x 0.962 = 1.00437 atm, never 0.95.
    {"tiss16 never clears", 16, 15, 1.29904f, 1.0f, 0.0f, 0, 1001, "0.15"},
    // Compartment 12 (480 min) breathing nitrogen 0.7 at 10 ft, 43.44 x 0.7 =
    // 30.408 ft: down to its M-value of 33 ft after
    // 480 x log2((41.4 - 30.408) / (33 - 30.408)) = 1000.5 min.
    {"tiss12 clears in the last minute allowed", 12, 11, 41.4f, 0.7f, 0.3f, 1, 1001, "0.00"},
};

class StopTimeLimit : public ::testing::TestWithParam<limitcase> {
protected:
    template <class Model>
    void hold()
    {
        const limitcase& c = GetParam();
        mix gas;
        gas.setup(c.n2, 0.0f, c.o2, 1.0f, "Nitrox");
        Model model(1.0f);
        // The 16-compartment ceiling takes its coefficients from the gas.
        model.load(0, 0.0f, &gas);
        model.n2[c.slowest] = c.tension;
        EXPECT_EQ(model.stop(&gas), c.held);
        EXPECT_EQ(model.stagedepth(), 10);
        EXPECT_EQ(model.stagetime(), c.minutes);
        EXPECT_EQ(twodecimals(model.ceiling()), c.ceiling);
        // Every minute held is charged, 1.30303 cuft at 33 ft per atmosphere:
        // 1304.33, summed minute by minute in single precision 1304.3271484375.
        EXPECT_EQ(gas.cuft, 1304.3271484375f);
    }
};

TEST_P(StopTimeLimit, HoldsAStopForAtMost1001Minutes)
{
    if (GetParam().compartments == 16)
        hold<charged<tiss16>>();
    else
        hold<charged<tiss12>>();
}

INSTANTIATE_TEST_SUITE_P(Models, StopTimeLimit, ::testing::ValuesIn(limitcases),
                         [](const auto& info) { return testname(info.param.what); });

// Depths and times the planner lets through, and a few far beyond them.
TEST(ExtremeExposure, CeilingsAndTensionsStayFinite)
{
    struct exposure {
        int depth;
        float time;
    };
    const exposure cases[] = {
        {9999, 9999.0f},
        {9999, 0.01f},
        {0, 9999.0f},
        {-9999, 9999.0f},
        {9999, 1e30f},
        {std::numeric_limits<int>::max(), 9999.0f},
        {std::numeric_limits<int>::min(), 1.0f},
    };
    const auto finite = [](auto& model) {
        const float ceiling = model.ceiling();
        EXPECT_TRUE(std::isfinite(ceiling));
        EXPECT_GE(ceiling, 0.0f);
        for (std::size_t i = 0; i < std::size(model.n2); ++i)
            EXPECT_TRUE(std::isfinite(model.read(static_cast<int>(i)))) << "compartment " << i;
    };
    for (const exposure& c : cases) {
        SCOPED_TRACE(testing::Message() << c.depth << " ft for " << c.time << " min");
        mix gas = trimix();
        tiss16 model16(0.8f);
        tiss12 model12(0.8f);
        model16.load(c.depth, c.time, &gas);
        model12.load(c.depth, c.time, &gas);
        finite(model16);
        finite(model12);
        model16.stop(&gas);
        model12.stop(&gas);
        finite(model16);
        finite(model12);
    }
}

}  // namespace

// A typical plan on the planning engine alone, without a screen: two bottom
// segments and an ascent on two decompression gases, then the summary; and
// the same dive as a plan script through the runner, which adds copying the
// finished table out as text and data.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "engine/divesession.h"
#include "tabletext/tablelines.h"
#include "models/tiss12.h"
#include "models/tiss16.h"
#include "planning/run.h"
#include "typicaldive.h"

namespace {

// 150 ft for 20 min and 100 ft for 10 min on air, the ascent on Nitrox 50
// (f) and oxygen (i), PO2 1.6, 0.5 cu ft/min.
template <class Model>
void BM_plan(benchmark::State& state)
{
    for (auto _ : state) {
        divesession plan(startchoice{0.5f, Model::compartments, 1.0f, 1.6f});
        int lines = 0;
        const auto sink = [&lines](const planevent&) { ++lines; };
        const std::int16_t marks[9] = {1, 0, 0, 0, 0, 1, 0, 0, 1};
        plan.segment(0, 150, 20, sink);
        plan.segment(0, 100, 10, sink);
        plan.ascent(marks, sink);
        plan.summary();
        benchmark::DoNotOptimize(lines);
        benchmark::DoNotOptimize(tableline(plan.plan(), 0).text);
    }
}

void BM_run(benchmark::State& state)
{
    const planning::planscript script = typicalscript(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        planning::runresult result = planning::run(script);
        benchmark::DoNotOptimize(result);
    }
}

}  // namespace

BENCHMARK(BM_plan<tiss16>)->Name("BM_plan_tiss16");
BENCHMARK(BM_plan<tiss12>)->Name("BM_plan_tiss12");
BENCHMARK(BM_run)->Name("BM_run")->Arg(16)->Arg(12);

BENCHMARK_MAIN();

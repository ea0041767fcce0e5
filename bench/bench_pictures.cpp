// What the pictures cost: the typical dive's script run with and without
// the model's samples, and its tables written as an SVG document, an HTML
// brief and a slate.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "planning/run.h"
#include "writers/html.h"
#include "typicaldive.h"
#include "writers/slate.h"
#include "writers/svg.h"

namespace {

// Arg 0: the plain run; 1: as the pictures run it, sampled with the timeline.
void BM_run(benchmark::State& state)
{
    const planning::planscript script = typicalscript();
    const bool pictured = state.range(0) != 0;
    for (auto _ : state) {
        planning::runresult result = planning::run(script, {pictured, pictured});
        benchmark::DoNotOptimize(result);
    }
}

std::vector<planning::tableout> typicaltables()
{
    std::vector<planning::tableout> tables(1);
    tables[0].table = planning::run(typicalscript(), {.samples = true, .timeline = true}).tables.at(0);
    return tables;
}

template <std::string (*write)(const std::vector<planning::tableout>&)>
void BM_write(benchmark::State& state)
{
    const std::vector<planning::tableout> tables = typicaltables();
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string out = write(tables);
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

}  // namespace

BENCHMARK(BM_run)->Name("BM_run_sampled")->Arg(0)->Arg(1);
BENCHMARK(BM_write<writers::writesvg>)->Name("BM_write_svg");
BENCHMARK(BM_write<writers::writehtml>)->Name("BM_write_html");
BENCHMARK(BM_write<writers::writeslate>)->Name("BM_write_slate");

BENCHMARK_MAIN();

// What the pictures cost: the typical dive's script run with and without
// the model's samples, and its tables written as an SVG document, an HTML
// brief and a slate.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "planfile/html.h"
#include "planfile/plantypes.h"
#include "typicaldive.h"
#include "planfile/slate.h"
#include "planfile/svg.h"

namespace {

// Arg 0: the plain run; 1: sampled.
void BM_run(benchmark::State& state)
{
    const planfile::planscript script = typicalscript();
    for (auto _ : state) {
        planfile::runresult result = planfile::run(script, state.range(0) != 0);
        benchmark::DoNotOptimize(result);
    }
}

std::vector<planfile::tableout> typicaltables()
{
    std::vector<planfile::tableout> tables(1);
    tables[0].table = planfile::run(typicalscript(), true).tables.at(0);
    return tables;
}

template <std::string (*write)(const std::vector<planfile::tableout>&)>
void BM_write(benchmark::State& state)
{
    const std::vector<planfile::tableout> tables = typicaltables();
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
BENCHMARK(BM_write<planfile::writesvg>)->Name("BM_write_svg");
BENCHMARK(BM_write<planfile::writehtml>)->Name("BM_write_html");
BENCHMARK(BM_write<planfile::writeslate>)->Name("BM_write_slate");

BENCHMARK_MAIN();

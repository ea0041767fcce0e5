// The table book, a plan file of 720 plans (trimix 18/45 from 60 to 350 ft in
// steps of 10 ft, 5 to 120 min in steps of 5 min, the ascent on Nitrox 50 and
// oxygen), against the planning engine's own work for the same plans.
//
// BM_BookEngine plays each plan's steps on a session of its own (as the
// front end runs each plan alone): segment, ascent with the marks, summary
// and the printed table to a sink that drops the lines. BM_BookEngine/1 adds
// the contingency plans as the front end derives them, built before timing.
// BM_BookFrontEnd calls the real command line in process (the book read from
// a file, standard output and standard error on /dev/null): parse, run,
// safety notes, gas plan and writer. Every benchmark keeps the best of its
// rounds; the counters are ratios of best times: x_engine over the engine's
// time for the same plans, x_text over the text of the same run, and
// allocs_per_table the allocations of one run over the tables it writes.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <getopt.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <new>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/divesession.h"
#include "tabletext/tablelines.h"
#include "engine/mixsetup.h"
#include "engine/settings.h"
#include "planfile/cli.h"
#include "planfile/parse.h"
#include "planning/contingency.h"

namespace {

std::atomic<std::uint64_t> allocations{0};

}  // namespace

// Every allocation of the process is counted, so that a run's count shows
// what the front end allocates per table.
// None of them inlined: the compiler would then see free() given what new
// returned, or delete given what malloc() returned.
[[gnu::noinline]] void* operator new(std::size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr int plans = 30 * 24;
std::string booktext()
{
    std::string text = "gas h 18 45\n";
    for (int depth = 60; depth <= 350; depth += 10)
        for (int time = 5; time <= 120; time += 5)
            text += "level h " + std::to_string(depth) + " " + std::to_string(time) + "\ndeco f i\ntable\n";
    return text;
}

const planning::planscript& bookscript()
{
    static const planning::planscript script = planfile::parse(booktext()).script;
    return script;
}

// Each plan of the book alone, and with `contingencies` each followed by
// its contingencies, as the front end runs them.
std::vector<planning::planscript> scripts(bool contingencies)
{
    std::vector<planning::planscript> all;
    for (const planning::planscript& plan : planning::plansof(bookscript())) {
        all.push_back(plan);
        if (contingencies)
            for (const planning::alternative& a : planning::contingencies(plan, planning::contingencysteps{}).alternatives)
                all.push_back(a.script);
    }
    return all;
}

// The steps of `script` on a session of its own; the number of printed lines.
int play(const planning::planscript& script)
{
    const planning::settings& set = script.set;
    const biaschoice chosen = biases[set.biasindex];
    divesession dive(startchoice{sacrate_for(set.rateindex), set.model, chosen.bias,
                                 set.po2set ? set.po2 : chosen.maxo2, planrules{}});
    int lines = 0;
    const auto drop = [&lines](const planevent&) { ++lines; };
    // The book's directives: gases, levels, decos and tables.
    const auto step = [&](const auto& s) {
        using kind = std::remove_cvref_t<decltype(s)>;
        if constexpr (std::is_same_v<kind, planning::directives::gas>) {
            gaspercent p{};
            manualmix(s.o2, s.he, &p);
            dive.redefinegas(s.slot, p);
        } else if constexpr (std::is_same_v<kind, planning::directives::level>) {
            dive.segment(s.slot, static_cast<std::int16_t>(s.depth), static_cast<std::int16_t>(s.time), drop);
        } else if constexpr (std::is_same_v<kind, planning::directives::deco>) {
            std::int16_t marks[9];
            dive.decomarks(marks);
            for (int i = 0; i < 9; ++i)
                if (s.marked[static_cast<std::size_t>(i)])
                    marks[i] = 1;
            dive.ascent(marks, drop);
        } else if constexpr (std::is_same_v<kind, planning::directives::table>) {
            dive.summary();
            printedtable(dive.plan(), [&lines](const char*) { ++lines; });
            dive.reset();
        }
    };
    for (const planning::directive& d : script.steps)
        std::visit(step, d);
    return lines;
}

double seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

double engineonce(const std::vector<planning::planscript>& all)
{
    const auto start = std::chrono::steady_clock::now();
    int lines = 0;
    for (const planning::planscript& s : all)
        lines += play(s);
    benchmark::DoNotOptimize(lines);
    return seconds(start);
}

// The book in a temporary file, removed at exit.
const std::string& bookfile()
{
    static const std::string path = [] {
        const char* tmp = std::getenv("TMPDIR");
        std::string name = std::string(tmp != nullptr && tmp[0] != '\0' ? tmp : "/tmp") + "/teskplan-book-XXXXXX";
        const int fd = mkstemp(name.data());
        if (fd < 0)
            return std::string();
        const std::string text = booktext();
        const bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
        close(fd);
        if (!written)
            return std::string();
        std::atexit([] { std::remove(bookfile().c_str()); });
        return name;
    }();
    return path;
}

// The command line on the book, standard output and error on /dev/null; its
// exit status.
int frontendonce(const char* form, bool contingency)
{
    std::string program = "teskplan", plan = "--plan", path = bookfile(), format = "--format", chosen = form,
                tables = "--contingency";
    std::vector<char*> argv = {program.data(), plan.data(), path.data(), format.data(), chosen.data()};
    if (contingency)
        argv.push_back(tables.data());
    argv.push_back(nullptr);
    std::fflush(stdout);
    std::fflush(stderr);
    const int keptout = dup(STDOUT_FILENO), kepterr = dup(STDERR_FILENO);
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    close(null);
    optind = 0;  // getopt starts again, from scratch
    const int status = planfile::climain(static_cast<int>(argv.size()) - 1, argv.data());
    std::fflush(stdout);
    std::fflush(stderr);
    dup2(keptout, STDOUT_FILENO);
    dup2(kepterr, STDERR_FILENO);
    close(keptout);
    close(kepterr);
    return status;
}

double frontendtime(const char* form, bool contingency)
{
    const auto start = std::chrono::steady_clock::now();
    frontendonce(form, contingency);
    return seconds(start);
}

void BM_BookEngine(benchmark::State& state)
{
    const bool contingencies = state.range(0) != 0;
    const std::vector<planning::planscript> all = scripts(contingencies);
    double fastest = std::numeric_limits<double>::infinity();
    for (auto _ : state) {
        const double t = engineonce(all);
        state.SetIterationTime(t);
        fastest = std::min(fastest, t);
    }
    state.counters["best_ms"] = fastest * 1e3;
    state.counters["tables"] = static_cast<double>(all.size());
}
BENCHMARK(BM_BookEngine)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(0.2);

// Arguments: the format (0 text, 1 csv, 2 json) and whether with
// contingencies. Each round runs the front end, then the engine on the same
// plans and the text of the same run, so that the ratios hold whatever else
// the machine does meanwhile.
void BM_BookFrontEnd(benchmark::State& state)
{
    static const char* const formats[] = {"text", "csv", "json"};
    const char* form = formats[state.range(0)];
    const bool contingency = state.range(1) != 0;
    if (bookfile().empty()) {
        state.SkipWithError("cannot write the book");
        return;
    }
    const std::vector<planning::planscript> all = scripts(contingency);
    // One run first: its status, and its allocations.
    const std::uint64_t before = allocations.load();
    if (frontendonce(form, contingency) != 0) {
        state.SkipWithError("the command line failed on the book");
        return;
    }
    const std::uint64_t allocated = allocations.load() - before;
    constexpr double never = std::numeric_limits<double>::infinity();
    double fastest = never, engine = never, text = never;
    for (auto _ : state) {
        const double t = frontendtime(form, contingency);
        state.SetIterationTime(t);
        fastest = std::min(fastest, t);
        state.PauseTiming();
        engine = std::min(engine, engineonce(all));
        text = std::min(text, state.range(0) == 0 ? t : frontendtime("text", contingency));
        state.ResumeTiming();
    }
    // Each plan has five contingencies: deeper, longer, both, and one per deco gas.
    const double tables = plans * (contingency ? 6.0 : 1.0);
    state.counters["best_ms"] = fastest * 1e3;
    state.counters["x_engine"] = fastest / engine;
    state.counters["x_text"] = fastest / text;
    state.counters["allocs_per_table"] = static_cast<double>(allocated) / tables;
}
BENCHMARK(BM_BookFrontEnd)
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.3);

}  // namespace

BENCHMARK_MAIN();

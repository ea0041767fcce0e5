// Plan files planned by the real program, as a whole process, against
// /bin/true as the floor of starting any process: a typical plan (two
// segments, two deco gases) with its contingency tables, and a single trimix
// dive alone, where starting the process is nearly all of the time. Each
// iteration runs both programs; the "ratio" counter is the plan file's time
// over /bin/true's.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

extern char** environ;

namespace {

constexpr const char* typical_plan =
    "# A trimix dive to 200 ft with a segment at 100 ft on Nitrox 27,\n"
    "# decompression on Nitrox 50 and oxygen.\n"
    "gas h 18 45\n"
    "level h 200 20\n"
    "level b 100 10\n"
    "deco f i\n";

// Trimix 18/45 to 200 ft for 20 minutes, decompression on Nitrox 50 and oxygen.
constexpr const char* single_dive =
    "gas h 18 45\n"
    "level h 200 20\n"
    "deco f i\n";

std::string plan_file(const char* text)
{
    const char* tmp = std::getenv("TMPDIR");
    std::string name = std::string(tmp != nullptr && tmp[0] != '\0' ? tmp : "/tmp") + "/teskplan-bench-XXXXXX";
    const int fd = mkstemp(name.data());
    if (fd < 0)
        return "";
    const std::string_view content = text;
    const bool written = write(fd, content.data(), content.size()) == static_cast<ssize_t>(content.size());
    close(fd);
    return written ? name : "";
}

// Seconds from start to exit of `argv`, its output to /dev/null; negative
// when it could not be run or did not end with status 0.
double runonce(char* const argv[])
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = -1;
    const int started = posix_spawn(&pid, argv[0], &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (started != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1.0;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// `text` planned, with --contingency when `contingency`, against /bin/true.
void planfile_against_true(benchmark::State& state, const char* text, bool contingency)
{
    std::string path = plan_file(text);
    if (path.empty()) {
        state.SkipWithError("cannot write the plan file");
        return;
    }
    char program[] = TESKPLAN_PROGRAM;
    char plan[] = "--plan";
    char tables[] = "--contingency";
    char* const planargv[] = {program, plan, path.data(), contingency ? tables : nullptr, nullptr};
    char truepath[] = "/bin/true";
    char* const trueargv[] = {truepath, nullptr};
    double plantotal = 0.0, truetotal = 0.0;
    for (auto _ : state) {
        const double p = runonce(planargv);
        const double t = runonce(trueargv);
        if (p < 0.0 || t < 0.0) {
            state.SkipWithError("a process failed");
            break;
        }
        state.SetIterationTime(p);
        plantotal += p;
        truetotal += t;
    }
    std::remove(path.c_str());
    if (truetotal > 0.0) {
        state.counters["true_us"] = benchmark::Counter(truetotal * 1e6 / static_cast<double>(state.iterations()));
        state.counters["ratio"] = plantotal / truetotal;
    }
}
void BM_PlanFileWithContingencies(benchmark::State& state) { planfile_against_true(state, typical_plan, true); }
BENCHMARK(BM_PlanFileWithContingencies)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_SingleDive(benchmark::State& state) { planfile_against_true(state, single_dive, false); }
BENCHMARK(BM_SingleDive)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();

// A typical plan file (two segments, two deco gases) planned with its
// contingency tables by the real program, as a whole process, against
// /bin/true as the floor of starting any process. Each iteration runs both;
// the "ratio" counter is the plan file's time over /bin/true's.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

extern char** environ;

namespace {

constexpr const char* typical_plan =
    "# A trimix dive to 200 ft with a segment at 100 ft on Nitrox 27,\n"
    "# decompression on Nitrox 50 and oxygen.\n"
    "gas h 18 45\n"
    "level h 200 20\n"
    "level b 100 10\n"
    "deco f i\n";

std::string plan_file()
{
    const char* tmp = std::getenv("TMPDIR");
    std::string name = std::string(tmp != nullptr && tmp[0] != '\0' ? tmp : "/tmp") + "/teskplan-bench-XXXXXX";
    const int fd = mkstemp(name.data());
    if (fd < 0)
        return "";
    const std::string text = typical_plan;
    const bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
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

void BM_PlanFileWithContingencies(benchmark::State& state)
{
    std::string path = plan_file();
    if (path.empty()) {
        state.SkipWithError("cannot write the plan file");
        return;
    }
    char program[] = TESKPLAN_PROGRAM;
    char plan[] = "--plan";
    char contingency[] = "--contingency";
    char* const planargv[] = {program, plan, path.data(), contingency, nullptr};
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
BENCHMARK(BM_PlanFileWithContingencies)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();

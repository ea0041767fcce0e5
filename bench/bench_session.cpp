// Whole sessions of the planner: one typical dive typed from start-up to
// exit. Through the real program in an 80x25 pseudo-terminal it reports the
// wall time, the program's CPU time and peak memory, and the bytes sent to
// the terminal beside the screen cells that actually changed; through the
// scripted console alone it reports the time of the session's own work.
// Apart from that, the start-up to the first screen beside /bin/true.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "app/startup.h"
#include "console/console.h"
#include "console/scripted_backend.h"

namespace {

// One step of the session: the text that shows the program has drawn its
// question and waits for the answer (empty when the last keys changed no
// cell), and the keys typed then. A typed field echoes each character, and
// the driver waits for that before it types the next.
struct step {
    const char* prompt;
    const char* keys;
};

// A trimix dive to 200 ft with a nitrox segment at 100 ft on the
// 16-compartment model, decompression on Nitrox 50 and oxygen, the summary
// paged and printed, then a new plan and Quit.
constexpr step typical_dive[] = {
    {"i.  1.0", "c"},
    {"16-Compartment Parallel", "b"},
    {"Extra Conservative", "a"},
    {"(Y or N)", "y"},
    {"(G)as Setup", "L"},
    {"Choose Mix", "h"},
    {"Depth=", "200\r"},
    {"Time=", "20\r"},
    {"(G)as Setup", "L"},
    {"Choose Mix", "b"},
    {"Depth=", "100\r"},
    {"Time=", "10\r"},
    {"(G)as Setup", "D"},
    {"(ENTER) when done", "f"},
    {"f. Nitrox 50", "i"},
    {"i. 100% O2", "\r"},
    {"(G)as Setup", "P"},
    {"(T)op", "T"},
    {"", "P"},
    {"", "Q"},
    {"(G)as Setup", "Q"},
};

std::string session_keys()
{
    std::string keys;
    for (const step& s : typical_dive)
        keys += s.keys;
    return keys;
}

// A file standing for the printer, removed when the benchmarks end.
const std::string& printer_file()
{
    static const std::string path = [] {
        const char* tmp = std::getenv("TMPDIR");
        std::string name = std::string(tmp != nullptr && tmp[0] != '\0' ? tmp : "/tmp") + "/teskplan-bench-XXXXXX";
        const int fd = mkstemp(name.data());
        if (fd >= 0)
            close(fd);
        std::atexit([] { std::remove(printer_file().c_str()); });
        return name;
    }();
    return path;
}

// The session prints its plan once: the printer file then begins with the
// table's warning.
bool plan_printed()
{
    std::FILE* printed = std::fopen(printer_file().c_str(), "r");
    if (printed == nullptr)
        return false;
    char first[40] = {};
    const bool read = std::fgets(first, sizeof first, printed) != nullptr;
    std::fclose(printed);
    return read && std::strncmp(first, "This dive table is experimental", 31) == 0;
}

struct sessionresult {
    std::string error;
    double wall_seconds = 0.0;
    double cpu_seconds = 0.0;
    long peak_rss_kib = 0;
    std::size_t bytes = 0;
};

// Text the terminal receives, escape sequences left out, so that a prompt
// can be looked for among the characters drawn.
class drawntext {
public:
    void add(const char* data, std::size_t length)
    {
        for (std::size_t i = 0; i < length; ++i)
            take(data[i]);
    }
    bool contains(std::string_view text) const { return drawn.find(text) != std::string::npos; }
    void forget() { drawn.clear(); }

private:
    enum class state { text, escape, sequence };
    state at = state::text;
    std::string drawn;

    void take(char c)
    {
        switch (at) {
        case state::text:
            if (c == '\x1b')
                at = state::escape;
            else if (c >= ' ' && c <= '~')
                drawn += c;
            return;
        case state::escape:
            // ESC [ starts a control sequence; ESC ( and the like take one more byte.
            at = c == '[' ? state::sequence : c >= ' ' && c <= '/' ? state::escape : state::text;
            return;
        case state::sequence:
            if (c >= '@' && c <= '~')
                at = state::text;
            return;
        }
    }
};

// The program waits for a key when it sleeps in a read of its standard input.
bool waiting_for_key(pid_t child)
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/syscall", static_cast<int>(child));
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char text[32] = {};
    const ssize_t got = read(fd, text, sizeof text - 1);
    close(fd);
    return got > 0 && std::strncmp(text, "0 0x0 ", 6) == 0;
}

class terminalsession {
public:
    int master = -1;
    // The program's end of the terminal, held open to see whether it has
    // read every key typed so far.
    int slave = -1;
    pid_t child = -1;
    std::size_t bytes = 0;
    drawntext text;

    // Reads what the program has written, waiting up to `wait_ms` for it.
    // False once the program has closed the terminal.
    bool drain(int wait_ms)
    {
        pollfd p{master, POLLIN, 0};
        if (poll(&p, 1, wait_ms) <= 0)
            return true;
        char chunk[4096];
        const ssize_t got = read(master, chunk, sizeof chunk);
        if (got <= 0)
            return false;
        bytes += static_cast<std::size_t>(got);
        text.add(chunk, static_cast<std::size_t>(got));
        return true;
    }

    // Until the program has taken every key, drawn `awaited` and waits for
    // the next key: it discards keys typed ahead of some prompts.
    bool await(std::string_view awaited)
    {
        using clock = std::chrono::steady_clock;
        const auto give_up = clock::now() + std::chrono::seconds(10);
        while (clock::now() < give_up) {
            if (!drain(1))
                return false;
            if (keys_unread() == 0 && text.contains(awaited) && waiting_for_key(child)) {
                // Whatever the program wrote before it began to wait is ours too.
                while (output_ready() && drain(0))
                    ;
                return true;
            }
        }
        return false;
    }

    bool type(char key) { return write(master, &key, 1) == 1; }

    // Reads to the end of the program's output, at most `seconds` long.
    void finish(int seconds)
    {
        close(slave);
        slave = -1;
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (drain(100) && std::chrono::steady_clock::now() < give_up)
            ;
    }

    // Waits up to `seconds` for the program to end.
    bool reap(int* status, rusage* usage, int seconds)
    {
        for (int tries = seconds * 100; tries > 0; --tries) {
            if (wait4(child, status, WNOHANG, usage) == child)
                return true;
            usleep(10000);
        }
        return false;
    }

private:
    int keys_unread() const
    {
        int unread = 0;
        return ioctl(slave, FIONREAD, &unread) == 0 ? unread : -1;
    }

    bool output_ready() const
    {
        pollfd p{master, POLLIN, 0};
        return poll(&p, 1, 0) > 0;
    }
};

sessionresult run_terminal_session()
{
    sessionresult result;
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    terminalsession session;
    std::remove(printer_file().c_str());
    const auto started = std::chrono::steady_clock::now();
    session.child = forkpty(&session.master, nullptr, nullptr, &size);
    if (session.child < 0) {
        result.error = std::string("forkpty: ") + std::strerror(errno);
        return result;
    }
    if (session.child == 0) {
        setenv("TERM", "xterm", 1);
        setenv("TESKPLAN_PRINTER", printer_file().c_str(), 1);
        // The size comes from the terminal, not from variables left by a shell.
        unsetenv("LINES");
        unsetenv("COLUMNS");
        unsetenv("NO_COLOR");
        execl(TESKPLAN_PROGRAM, "teskplan", static_cast<char*>(nullptr));
        _exit(127);
    }
    session.slave = open(ptsname(session.master), O_RDWR | O_NOCTTY | O_CLOEXEC);

    // Before its first question the program drops keys typed ahead, as it
    // does before every depth.
    for (const step& s : typical_dive) {
        if (!session.await(s.prompt)) {
            result.error = "no \"" + std::string(s.prompt) + "\" on the screen";
            break;
        }
        const std::string_view keys = s.keys;
        for (std::size_t i = 0; i < keys.size() && result.error.empty(); ++i) {
            session.text.forget();
            if (!session.type(keys[i]))
                result.error = "cannot type into the terminal";
            else if (i + 1 < keys.size() && !session.await(keys.substr(i, 1)))
                result.error = "no echo of a typed key";
        }
        if (!result.error.empty())
            break;
    }
    if (!result.error.empty())
        kill(session.child, SIGKILL);
    session.finish(10);
    int status = 0;
    rusage usage{};
    if (!session.reap(&status, &usage, 10)) {
        if (result.error.empty())
            result.error = "the program did not end after Quit";
        kill(session.child, SIGKILL);
        wait4(session.child, &status, 0, &usage);
    }
    close(session.master);
    result.wall_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (result.error.empty() && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
        result.error = "the program did not end with status 0";
    if (result.error.empty() && !plan_printed())
        result.error = "the plan was not printed";
    result.cpu_seconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
    result.peak_rss_kib = usage.ru_maxrss;
    result.bytes = session.bytes;
    return result;
}

// The session on the scripted console; the exit status, -1 when the program
// did not end.
int run_scripted_session(const std::string& keys)
{
    script::setkeys(keys);
    console::start();
    try {
        console::end(teskplan_main());
    } catch (const script::programend& end) {
        return end.status;
    }
    return -1;
}

void BM_TerminalSession(benchmark::State& state)
{
    setenv("TESKPLAN_PRINTER", printer_file().c_str(), 1);
    const std::string keys = session_keys();
    std::remove(printer_file().c_str());
    script::countchangedcells(true);
    const int status = run_scripted_session(keys);
    script::countchangedcells(false);
    if (status != 0 || !plan_printed()) {
        state.SkipWithError("the scripted session did not print its plan and end with Quit");
        return;
    }
    // What a terminal updated only where the screen changed must receive,
    // beside what repainting the whole screen at every key would send.
    const double changed = static_cast<double>(script::changedcells());
    const double repainted = static_cast<double>(keys.size()) * cellscreen::width * cellscreen::height;

    double cpu = 0.0, bytes = 0.0;
    long peak = 0;
    for ([[maybe_unused]] auto _ : state) {
        const sessionresult r = run_terminal_session();
        if (!r.error.empty()) {
            state.SkipWithError(r.error.c_str());
            return;
        }
        state.SetIterationTime(r.wall_seconds);
        cpu += r.cpu_seconds;
        bytes += static_cast<double>(r.bytes);
        if (r.peak_rss_kib > peak)
            peak = r.peak_rss_kib;
    }
    const double sessions = static_cast<double>(state.iterations());
    state.counters["keys"] = static_cast<double>(keys.size());
    state.counters["cpu_ms"] = cpu / sessions * 1e3;
    state.counters["peak_rss_KiB"] = static_cast<double>(peak);
    state.counters["bytes_written"] = bytes / sessions;
    state.counters["cells_changed"] = changed;
    state.counters["cells_repainted"] = repainted;
    state.counters["bytes_per_changed_cell"] = bytes / sessions / changed;
}
BENCHMARK(BM_TerminalSession)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

// A process started in an 80x25 pseudo-terminal as the sessions start it:
// the seconds until the program waits at `prompt` (until it has ended, for
// none) and its peak memory then.
struct startresult {
    std::string error;
    double seconds = 0.0;
    long peak_rss_kib = 0;
};

startresult start_in_terminal(const char* program, const char* prompt)
{
    startresult result;
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    terminalsession session;
    const auto started = std::chrono::steady_clock::now();
    session.child = forkpty(&session.master, nullptr, nullptr, &size);
    if (session.child < 0) {
        result.error = std::string("forkpty: ") + std::strerror(errno);
        return result;
    }
    if (session.child == 0) {
        setenv("TERM", "xterm", 1);
        unsetenv("LINES");
        unsetenv("COLUMNS");
        execl(program, program, static_cast<char*>(nullptr));
        _exit(127);
    }
    const auto give_up = started + std::chrono::seconds(10);
    bool reached = false;
    while (!reached && std::chrono::steady_clock::now() < give_up) {
        // A short wait, so that the time is not rounded up to whole
        // milliseconds of poll's timeout.
        pollfd p{session.master, POLLIN, 0};
        const timespec wait{0, 20000};
        if (ppoll(&p, 1, &wait, nullptr) > 0) {
            char chunk[4096];
            const ssize_t got = read(session.master, chunk, sizeof chunk);
            if (got <= 0) {
                reached = prompt == nullptr;
                break;
            }
            session.text.add(chunk, static_cast<std::size_t>(got));
        }
        reached = prompt != nullptr && session.text.contains(prompt) && waiting_for_key(session.child);
    }
    const auto at = std::chrono::steady_clock::now();
    if (prompt != nullptr)
        kill(session.child, SIGKILL);
    int status = 0;
    rusage usage{};
    wait4(session.child, &status, 0, &usage);
    close(session.master);
    if (!reached)
        result.error = prompt != nullptr ? "no first screen" : "the program did not end";
    result.seconds = std::chrono::duration<double>(at - started).count();
    result.peak_rss_kib = usage.ru_maxrss;
    return result;
}

// Start-up to the first screen (the breathing-rate menu waiting for its key),
// beside /bin/true started in a pseudo-terminal and run to its end, the two
// taken in turn; ratio_to_true is the one's mean over the other's.
void BM_StartupToFirstScreen(benchmark::State& state)
{
    double ours = 0.0, doingnothing = 0.0;
    long peak = 0;
    for ([[maybe_unused]] auto _ : state) {
        const startresult r = start_in_terminal(TESKPLAN_PROGRAM, typical_dive[0].prompt);
        const startresult t = start_in_terminal("/bin/true", nullptr);
        if (!r.error.empty() || !t.error.empty()) {
            state.SkipWithError(!r.error.empty() ? r.error.c_str() : t.error.c_str());
            return;
        }
        state.SetIterationTime(r.seconds);
        ours += r.seconds;
        doingnothing += t.seconds;
        if (r.peak_rss_kib > peak)
            peak = r.peak_rss_kib;
    }
    const double starts = static_cast<double>(state.iterations());
    state.counters["true_ms"] = doingnothing / starts * 1e3;
    state.counters["ratio_to_true"] = ours / doingnothing;
    state.counters["peak_rss_KiB"] = static_cast<double>(peak);
}
BENCHMARK(BM_StartupToFirstScreen)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_ScriptedSession(benchmark::State& state)
{
    setenv("TESKPLAN_PRINTER", printer_file().c_str(), 1);
    const std::string keys = session_keys();
    for ([[maybe_unused]] auto _ : state) {
        if (run_scripted_session(keys) != 0) {
            state.SkipWithError("the scripted session did not end with Quit");
            return;
        }
    }
    state.counters["sessions_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                          benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ScriptedSession)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

#include "printer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

extern char** environ;

namespace {

using steady = std::chrono::steady_clock;
using std::chrono::milliseconds;

// How long to wait before asking again a port that says it is ready when it
// is not: the parallel port driver cannot be polled.
constexpr milliseconds retry_wait{10};

// A job is sent on once this much of it is held, so that a long one (the
// slate of a whole plan file) is never held whole.
constexpr std::size_t held_most = 64 * 1024;

// Opens a printer for writing without waiting for a reader or a device; only
// files, FIFOs and character devices print (a disk does not).
int open_printer(const char* path, int flags, bool device_only)
{
    const int fd = ::open(path, flags | O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0)
        return -1;
    struct stat info {};
    const bool printable = ::fstat(fd, &info) == 0 &&
                           (S_ISCHR(info.st_mode) || (!device_only && (S_ISREG(info.st_mode) || S_ISFIFO(info.st_mode))));
    if (!printable) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// `lp` in the first absolute folder of PATH that holds it, or the system's
// default path when PATH is unset. An empty or relative entry names a folder
// that changes with the current one, where anybody's `lp` may lie; it is
// skipped.
std::string find_spooler()
{
    const char* set = std::getenv("PATH");
    std::string path = set != nullptr ? set : "";
    if (set == nullptr) {
        const std::size_t size = ::confstr(_CS_PATH, nullptr, 0);
        path.assign(size, '\0');
        if (size == 0 || ::confstr(_CS_PATH, path.data(), size) != size)
            path = "/bin:/usr/bin";
        path.resize(std::strlen(path.c_str()));
    }
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find(':', start);
        if (end == std::string::npos)
            end = path.size();
        const std::string folder = path.substr(start, end - start);
        start = end + 1;
        if (folder.empty() || folder[0] != '/')
            continue;
        const std::string command = folder + "/lp";
        struct stat info {};
        if (::stat(command.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(command.c_str(), X_OK) == 0)
            return command;
    }
    return "";
}

// `lp` with fixed arguments, no shell, its input from a pipe whose other end
// is returned, its output and messages to /dev/null so that they never reach
// the screen, and every signal as the system gives it.
int start_spooler(pid_t& pid)
{
    const std::string command = find_spooler();
    if (command.empty())
        return -1;
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    posix_spawn_file_actions_adddup2(&actions, ends[0], STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    char lp[] = "lp";
    char silent[] = "-s";
    char title_option[] = "-t";
    char title[] = "teskplan";
    char* arguments[] = {lp, silent, title_option, title, nullptr};
    const int started = posix_spawn(&pid, command.c_str(), &actions, &attributes, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(ends[0]);
    if (started != 0) {
        ::close(ends[1]);
        return -1;
    }
    // The spooler's input must not wait either.
    ::fcntl(ends[1], F_SETFL, O_NONBLOCK);
    return ends[1];
}

// Writes with SIGPIPE held back: a spooler or FIFO reader that has gone makes
// the write fail with EPIPE instead of ending the program, and the signal the
// write raised is taken back.
ssize_t write_unsignalled(int fd, const char* data, std::size_t size)
{
    sigset_t pipe_signal;
    sigset_t mask;
    sigset_t pending;
    sigemptyset(&pipe_signal);
    sigaddset(&pipe_signal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe_signal, &mask);
    sigpending(&pending);
    const bool raised_before = sigismember(&pending, SIGPIPE) == 1;
    const ssize_t written = ::write(fd, data, size);
    const int cause = errno;
    if (written < 0 && cause == EPIPE && !raised_before) {
        const timespec at_once{};
        sigtimedwait(&pipe_signal, nullptr, &at_once);
    }
    pthread_sigmask(SIG_SETMASK, &mask, nullptr);
    errno = cause;
    return written;
}

// Sends the whole job; a printer that takes no byte for stall_ms, or has not
// taken it all by `job_deadline`, has failed.
bool send(int fd, const std::string& job, steady::time_point job_deadline)
{
    const char* data = job.data();
    std::size_t left = job.size();
    const auto stall_deadline = [job_deadline] {
        return std::min(steady::now() + milliseconds(printer::stall_ms), job_deadline);
    };
    auto deadline = stall_deadline();
    bool said_ready = false;
    while (left > 0) {
        const ssize_t written = write_unsignalled(fd, data, left);
        if (written > 0) {
            data += written;
            left -= static_cast<std::size_t>(written);
            deadline = stall_deadline();
            said_ready = false;
            continue;
        }
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            return false;
        if (said_ready)
            std::this_thread::sleep_for(retry_wait);
        const auto wait = std::chrono::duration_cast<milliseconds>(deadline - steady::now()).count();
        if (wait <= 0)
            return false;
        pollfd printer_ready{fd, POLLOUT, 0};
        const int ready = ::poll(&printer_ready, 1, static_cast<int>(wait));
        if (ready == 0)
            return false;
        said_ready = ready > 0;
    }
    return true;
}

// Waits for `lp` to end until `deadline`; one that takes longer is ended.
// Either way it is waited for, so that no zombie is left.
bool spooled(pid_t pid, steady::time_point deadline)
{
    int status = 0;
    for (;;) {
        const pid_t ended = ::waitpid(pid, &status, WNOHANG);
        if (ended == pid)
            return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (ended < 0 && errno != EINTR)
            return false;
        if (steady::now() >= deadline)
            break;
        std::this_thread::sleep_for(retry_wait);
    }
    ::kill(pid, SIGKILL);
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return false;
}

}  // namespace

void printer::open_spooler()
{
    // With SIGCHLD ignored the system reaps `lp` itself and its status is
    // lost; the default, which keeps it for waitpid, holds while it runs.
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    child_signal_changed = ::sigaction(SIGCHLD, &standard, &child_signal) == 0;
    fd = start_spooler(spooler);
    if (fd < 0)
        restore_child_signal();
    else
        deadline = steady::now() + milliseconds(spooler_ms);
}

void printer::restore_child_signal()
{
    if (child_signal_changed)
        ::sigaction(SIGCHLD, &child_signal, nullptr);
    child_signal_changed = false;
}

bool printer::open()
{
    fd = -1;
    spooler = -1;
    deadline = steady::time_point::max();
    job.clear();
    failed = false;
    const char* named = std::getenv("TESKPLAN_PRINTER");
    if (named != nullptr && named[0] != '\0')
        fd = open_printer(named, O_CREAT | O_TRUNC, false);
    else if ((fd = open_printer(port, 0, true)) < 0)
        open_spooler();
    return fd >= 0;
}

void printer::print(const char* format, ...)
{
    if (fd < 0 || failed)
        return;
    std::va_list args;
    std::va_list again;
    va_start(args, format);
    va_copy(again, args);
    const int length = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    if (length < 0) {
        failed = true;
        va_end(again);
        return;
    }
    // vsnprintf's count, not strlen: a "%c" of byte 0 must still be sent.
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, again);
    va_end(again);
    text.pop_back();
    for (const char c : text) {
        if (c == '\n' && spooler < 0)
            job += '\r';
        job += c;
    }
    // A form feed that ends what is held waits: close() drops the last one
    // for the spooler.
    if (job.size() >= held_most) {
        const bool feed = job.back() == '\f';
        if (feed)
            job.pop_back();
        failed = !send(fd, job, deadline);
        job.clear();
        if (feed)
            job.push_back('\f');
    }
}

bool printer::close()
{
    if (fd < 0)
        return false;
    // The spooler ejects the last page itself; a form feed after it would
    // waste a sheet.
    if (spooler >= 0 && !job.empty() && job.back() == '\f')
        job.pop_back();
    bool printed = !failed && send(fd, job, deadline);
    if (::close(fd) != 0)
        printed = false;
    if (spooler >= 0 && !spooled(spooler, deadline))
        printed = false;
    restore_child_signal();
    fd = -1;
    spooler = -1;
    deadline = steady::time_point::max();
    job.clear();
    return printed;
}

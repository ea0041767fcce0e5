// The printer: the file or device named by TESKPLAN_PRINTER when it is set;
// otherwise the first parallel port, /dev/lp0, when it opens; otherwise the
// system's print spooler through its `lp` command, when one is in an absolute
// folder of the PATH. While `lp` runs, SIGCHLD has its default action, so
// that its status is there to be waited for.
// A file or device gets every "\n" as carriage return and line feed; the
// spooler gets plain text with "\n" line ends, form feeds between tables
// kept and the last one dropped.
//
// Nothing here waits for long: a FIFO with no reader or a device that will
// not open at once is a printer that cannot be opened, a printer that takes
// no byte for `stall_ms` has failed, and `lp` has `spooler_ms` from its start
// to take the whole job and end; one that has not by then is killed.
#pragma once

#include <signal.h>
#include <sys/types.h>

#include <chrono>
#include <string>

class printer {
public:
    static constexpr int stall_ms = 2000;
    static constexpr int spooler_ms = 5000;

    // The port, which is never created: no file may take the device's place.
    const char* port = "/dev/lp0";
    // The file, port or spooler's input while open; -1 otherwise.
    int fd = -1;
    // The `lp` process while it runs; -1 otherwise.
    pid_t spooler = -1;
    // When the job must be sent: for `lp`, spooler_ms after its start;
    // for a file or device, never, as stall_ms alone holds there.
    std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max();
    // What print() has given and not yet sent, as it will be sent; print()
    // sends it once it holds 64 KiB, close() the rest.
    std::string job;
    bool failed = false;

    // False when no printer can be opened; nothing is sent then.
    bool open();
    void print(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // True only when the printer opened and took the whole job, and closed
    // (for the spooler: `lp` ended with status 0).
    bool close();

private:
    // SIGCHLD's action before `lp` started, while it runs.
    struct sigaction child_signal {};
    bool child_signal_changed = false;

    void open_spooler();
    void restore_child_signal();
};

// Feeds any byte string as keystrokes to the whole program on the scripted
// console: start-up, every menu and typed field, both models, gas setup,
// totals and printing. Quit, the stop-time limit and keys running out end
// one input; anything else the sanitizers or the fuzzer catch is a fault,
// and so is a screen the diver could not read.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/startup.h"
#include "console/console.h"
#include "console/scripted_backend.h"

namespace {

// Printing goes to one scratch file, removed when the fuzzer ends. It lives
// in memory when it can: every print empties it again, and emptying a file
// that holds data makes a disk file system write it back first.
std::string printer_file;

void remove_printer_file() { std::remove(printer_file.c_str()); }

std::string scratch_directory()
{
    if (access("/dev/shm", W_OK) == 0)
        return "/dev/shm";
    const char* tmp = std::getenv("TMPDIR");
    return tmp != nullptr && tmp[0] != '\0' ? tmp : "/tmp";
}

// Every cell shows printable text in one of the two colour pairs the system
// uses: white on black, or black on light grey for a marked gas.
bool readable(const screencell& cell)
{
    const bool normal = cell.fg == 15 && cell.bg == 0;
    const bool marked = cell.fg == 0 && cell.bg == 7;
    return cell.ch >= ' ' && cell.ch <= '~' && (normal || marked);
}

// After Quit the main menu has just been drawn, so no marked entry is left,
// and column 48 between the graph and the plan has never been written.
bool sound_after_quit(const cellscreen& screen, int row, int col)
{
    const screencell& cell = screen.at(col, row);
    return cell.fg == 15 && cell.bg == 0 && (col != 48 || cell.ch == ' ');
}

void check_screen(int status)
{
    const cellscreen& screen = console::screen();
    for (int row = 1; row <= cellscreen::height; ++row)
        for (int col = 1; col <= cellscreen::width; ++col)
            if (!readable(screen.at(col, row)) || (status == 0 && !sound_after_quit(screen, row, col)))
                std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    printer_file = scratch_directory() + "/teskplan-fuzz-printer-" + std::to_string(getpid());
    setenv("TESKPLAN_PRINTER", printer_file.c_str(), 1);
    std::atexit(remove_printer_file);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    script::setkeys(std::string_view(reinterpret_cast<const char*>(data), size));
    console::start();
    try {
        console::end(teskplan_main());
    } catch (const script::programend& end) {
        if (end.status != 0 && end.status != 1 && end.status != 2)
            std::abort();
        check_screen(end.status);
    }
    return 0;
}

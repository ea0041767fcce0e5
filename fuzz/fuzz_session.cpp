// Feeds any byte string as keystrokes to the whole program on the scripted
// console: start-up, every menu and typed field, both models, gas setup,
// totals and printing. Quit, the stop-time limit and keys running out end
// one input; anything else the sanitizers or the fuzzer catch is a fault.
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

// Printing goes to one scratch file, removed when the fuzzer ends.
std::string printer_file;

void remove_printer_file() { std::remove(printer_file.c_str()); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const char* tmp = std::getenv("TMPDIR");
    printer_file = std::string(tmp != nullptr && tmp[0] != '\0' ? tmp : "/tmp") + "/teskplan-fuzz-printer-" +
                   std::to_string(getpid());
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
    }
    return 0;
}

#include "printer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdlib>

bool printer::open()
{
    stream = nullptr;
    const char* named = std::getenv("TESKPLAN_PRINTER");
    if (named != nullptr && named[0] != '\0') {
        // A file standing for the printer is created or emptied.
        stream = std::fopen(named, "w");
        return stream != nullptr;
    }
    // The port itself is never created: no file may take the device's place.
    const int fd = ::open("/dev/lp0", O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    stream = fdopen(fd, "w");
    if (stream == nullptr) {
        ::close(fd);
        return false;
    }
    return true;
}

void printer::print(const char* format, ...)
{
    if (stream == nullptr)
        return;
    char buffer[512];
    std::va_list args;
    va_start(args, format);
    const int written = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (written < 0)
        return;
    // vsnprintf's count, not strlen: a "%c" of byte 0 must still be sent.
    const int length = written < static_cast<int>(sizeof buffer) ? written : static_cast<int>(sizeof buffer) - 1;
    for (int i = 0; i < length; ++i) {
        if (buffer[i] == '\n')
            std::fputc('\r', stream);
        std::fputc(buffer[i], stream);
    }
}

void printer::close()
{
    if (stream != nullptr)
        std::fclose(stream);
    stream = nullptr;
}

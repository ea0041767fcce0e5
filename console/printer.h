// The printer: the first parallel port, /dev/lp0, or the file or device named
// by TESKPLAN_PRINTER. Every "\n" goes out as carriage return and line feed.
#pragma once

#include <cstdio>

class printer {
public:
    std::FILE* stream;

    // False when the printer cannot be opened; nothing is written then.
    bool open();
    void print(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void close();
};

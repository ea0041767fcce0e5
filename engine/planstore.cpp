#include "engine/planstore.h"

#include <cstddef>
#include <cstring>

void storeline(char* line, const char* text)
{
    std::size_t length = 0;
    while (length < plan_width - 1 && text[length] != '\0')
        ++length;
    std::memcpy(line, text, length);
    line[length] = '\0';
}

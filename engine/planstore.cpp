#include "engine/planstore.h"

#include <cstring>

void planstore::add(int depth, std::int32_t runtime, const char (&gas)[17])
{
    if (over)
        return;
    if (kept == room) {
        // No printed table may look complete when it is not: the cut line
        // takes the last slot, the line in it gives way.
        over = true;
        --kept;
        return;
    }
    storedline& r = rows[kept++];
    r.depth = depth;
    r.runtime = runtime;
    std::memcpy(r.gas, gas, sizeof r.gas);
}

void planstore::clear(int slots)
{
    room = slots - heading_lines;
    kept = 0;
    over = false;
    // The summary before is left as it was: summary() no longer gives it.
    summarised = false;
}

int planstore::tablelines() const
{
    int lines = heading_lines + kept + (over ? 1 : 0);
    if (summarised)
        lines += (made.travelled ? 1 : 0) + 3 + made.gases;
    return lines;
}

// A plan script's step written back as the plan-file line that gives it, for
// tests that compare scripts as text; numbers as std::to_string writes them.
#pragma once

#include <string>

#include "planning/run.h"

inline std::string steptext(const planning::step& st)
{
    const std::string slot(1, static_cast<char>('a' + st.slot));
    switch (st.kind) {
    case planning::stepkind::gas: return "gas " + slot + " " + std::to_string(st.o2) + " " + std::to_string(st.he);
    case planning::stepkind::optimise:
        return "optimise " + slot + " " + std::to_string(st.depth) + " " + std::to_string(st.end) + " " +
               std::to_string(st.maxpo2);
    case planning::stepkind::level:
        return "level " + slot + " " + std::to_string(st.leveldepth) + " " + std::to_string(st.time);
    case planning::stepkind::deco: {
        std::string line = "deco";
        for (int g = 0; g < 9; ++g)
            if (st.marked[static_cast<std::size_t>(g)])
                line += std::string(" ") + static_cast<char>('a' + g);
        return line;
    }
    case planning::stepkind::reset: return "reset";
    case planning::stepkind::table: return "table";
    case planning::stepkind::gasplan: return "gasplan";
    }
    return "";
}

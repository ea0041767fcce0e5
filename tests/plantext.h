// A plan script's directive written back as the plan-file line that gives it,
// for tests that compare scripts as text; numbers as std::to_string writes them.
#pragma once

#include <string>
#include <variant>

#include "planning/run.h"

namespace plantext {

inline std::string slotname(int slot) { return std::string(1, static_cast<char>('a' + slot)); }

inline std::string line(const planning::directives::gas& g)
{
    return "gas " + slotname(g.slot) + " " + std::to_string(g.o2) + " " + std::to_string(g.he);
}

inline std::string line(const planning::directives::optimise& o)
{
    return "optimise " + slotname(o.slot) + " " + std::to_string(o.depth) + " " + std::to_string(o.end) + " " +
           std::to_string(o.po2);
}

inline std::string line(const planning::directives::level& l)
{
    return "level " + slotname(l.slot) + " " + std::to_string(l.depth) + " " + std::to_string(l.time);
}

inline std::string line(const planning::directives::deco& d)
{
    std::string text = "deco";
    for (int g = 0; g < 9; ++g)
        if (d.marked[static_cast<std::size_t>(g)])
            text += " " + slotname(g);
    return text;
}

inline std::string line(const planning::directives::reset&) { return "reset"; }
inline std::string line(const planning::directives::table&) { return "table"; }
inline std::string line(const planning::directives::gasplan&) { return "gasplan"; }

}  // namespace plantext

inline std::string steptext(const planning::directive& d)
{
    return std::visit([](const auto& each) { return plantext::line(each); }, d);
}

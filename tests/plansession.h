// What the planner's screen tests share: a planner run on the scripted
// console with the default gas list, expected screen rows built from the three
// windows, plan lines read back as depth and gas, and a model whose every
// answer the test sets.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/gaslist.h"
#include "models/stopdepth.h"
#include "planner/operations.h"
#include "tests/session.h"

// The gases, the model and the planner of one run, kept after the session so
// the test can read the planner's fields.
template <class Model, int N>
struct plansession {
    mix m[9];
    Model body;
    float maxo2 = 1.6f;
    std::optional<planner<Model>> plan;

    explicit plansession(Model model = Model()) : body(model) { defaultgases(m, 1.0f); }

    // Constructs the planner, then runs `then` with it; the exit status as
    // runsession gives it.
    template <class Then>
    int start(std::string_view keys, Then then)
    {
        return runsession(keys, [&] {
            plan.emplace(&body, m, maxo2, "Freeware Version");
            then(*plan);
        });
    }

    int run(std::string_view keys)
    {
        return start(keys, [](planner<Model>& p) { p.mainmenu(); });
    }
};

// A model that answers what the test set: each compartment's load and
// M-value for the graph, and a ceiling. A stop lies where the real models put
// it, lasts one minute and leaves the ceiling 10 ft above itself, so an
// ascent from a ceiling of 70 ft stops at 70, 60, ... 10 ft. It records the
// last segment it was given.
struct fixturemodel {
    static constexpr int compartments = 16;

    float tension[16];
    float mvalue[16];
    float ceil;
    std::int16_t stopdepth;
    std::int16_t stoptime;
    int loads = 0;
    int loaddepth = 0;
    float loadtime = 0.0f;
    mix* loadgas = nullptr;

    fixturemodel() { reset(); }
    void reset()
    {
        for (int i = 0; i < 16; ++i) {
            tension[i] = 0.0f;
            mvalue[i] = 1.0f;
        }
        ceil = 0.0f;
        stopdepth = 0;
        stoptime = 0;
    }
    int load(int depth, float time, mix* gas)
    {
        ++loads;
        loaddepth = depth;
        loadtime = time;
        loadgas = gas;
        return 1;
    }
    float ceiling() { return ceil; }
    int stop(mix*)
    {
        stopdepth = stopdepth_for(ceil);
        stoptime = 1;
        ceil = static_cast<float>(stopdepth - 10);
        return 1;
    }
    int stagedepth() { return stopdepth; }
    int stagetime() { return stoptime; }
    float read(int tnumber) { return tension[tnumber]; }
    float getmval(int tnumber) { return mvalue[tnumber]; }
};

using fixtureplan = plansession<fixturemodel, 16>;

// Window widths: menu columns 1-21, graph 22-47, plan 49-80.
constexpr int menu_width = 21;
constexpr int graph_width = 26;
constexpr int plan_window_width = 32;

inline std::string padded(std::string_view text, std::size_t width)
{
    EXPECT_LE(text.size(), width) << "expected text wider than its window: " << text;
    std::string cell(text.substr(0, width));
    cell.resize(width, ' ');
    return cell;
}

// One screen row from the texts of the three windows; column 48 belongs to
// none of them and stays blank.
inline std::string screenrow(std::string_view menu, std::string_view graph, std::string_view plan)
{
    return padded(menu, menu_width) + padded(graph, graph_width) + " " + padded(plan, plan_window_width);
}

using windowrows = std::array<std::string, 25>;

inline windowrows mainmenurows()
{
    return {"Main Menu", "----------", "", "(L)oad", "(D)eco", "(P)rint", "(R)eset", "(G)as Setup", "(Q)uit"};
}

// The graph window: labels, scale, one row per bar (the text after the
// compartment's "|"), a blank row, the ceiling.
inline windowrows graphrows(const std::vector<std::string>& bars, std::string_view ceiling)
{
    windowrows rows{"   0%       100%     200%", "   |---------|---------|"};
    std::size_t row = 2;
    for (std::size_t i = 0; i < bars.size(); ++i) {
        char number[16];
        std::snprintf(number, sizeof number, "%3d|", static_cast<int>(i) + 1);
        rows[row++] = number + bars[i];
    }
    rows[row + 1] = "Ceiling=" + std::string(ceiling) + "ft";
    return rows;
}

inline windowrows emptygraph(int compartments)
{
    return graphrows(std::vector<std::string>(static_cast<std::size_t>(compartments)), "0.00");
}

// The plan window: the header, then `lines` from row 3 down.
inline windowrows planrows(const std::vector<std::string>& lines = {})
{
    windowrows rows{"Dive plan", "--------------------"};
    for (std::size_t i = 0; i < lines.size() && i + 2 < rows.size(); ++i)
        rows[i + 2] = lines[i];
    return rows;
}

// Compares every row of the screen with the three windows' expected texts.
inline void expectscreen(const windowrows& menu, const windowrows& graph, const windowrows& plan)
{
    for (int row = 1; row <= 25; ++row) {
        const std::size_t i = static_cast<std::size_t>(row - 1);
        EXPECT_EQ(script::rowtext(row), screenrow(menu[i], graph[i], plan[i])) << "screen row " << row;
    }
}

// The first cell that is not white on black, or an empty text.
inline std::string offcolour(int fromrow = 1, int torow = 25)
{
    for (int row = fromrow; row <= torow; ++row)
        for (int col = 1; col <= 80; ++col) {
            const screencell& c = console::screen().at(col, row);
            if (c.fg != 15 || c.bg != 0)
                return "column " + std::to_string(col) + " row " + std::to_string(row) + " is " +
                       std::to_string(c.fg) + " on " + std::to_string(c.bg);
        }
    return "";
}

// A plan line read back as its depth and gas; the run time is left out.
struct stopgas {
    int depth;
    std::string gas;
    bool operator==(const stopgas&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const stopgas& s)
{
    return out << s.depth << " ft on " << s.gas;
}

inline stopgas readplanline(const char* line)
{
    int depth = 0, runtime = 0, used = 0;
    if (std::sscanf(line, "%dft / %dmin %n", &depth, &runtime, &used) != 2 || used == 0)
        return {-1, line};
    return {depth, line + used};
}

// The plan lines of `p` from index `from` on, as depth and gas.
template <class Plan>
std::vector<stopgas> planstops(const Plan& p, int from = 2)
{
    std::vector<stopgas> stops;
    for (int i = from; i < p.tableplace; ++i)
        stops.push_back(readplanline(p.output[i]));
    return stops;
}

// The one fixture of the planner's screen tests: a planner on the scripted
// console over the default gas list and a real model or one whose every
// answer the test sets; the windows read back; expected screen rows built
// from the three windows' texts; and the plan store compared line by line.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "app/gaslist.h"
#include "models/stopdepth.h"
#include "models/tiss12.h"
#include "models/tiss16.h"
#include "planner/operations.h"
#include "tests/session.h"

// A model that answers what the test set: each compartment's load and
// M-value for the graph, and a ceiling. A stop lies where the real models put
// it, lasts one minute and leaves the ceiling 10 ft above itself, so an
// ascent from a ceiling of 70 ft stops at 70, 60, ... 10 ft. It charges every
// gas it loads, as the real models do, so that volumes and doses reach the
// summary, and it records the last segment it was given and the resets.
struct fixturemodel {
    static constexpr int compartments = 16;

    float tension[16];
    float mvalue[16];
    float ceil;
    float leftceiling = 0.0f;
    std::int16_t stopdepth;
    std::int16_t stoptime;
    int loads = 0;
    int loaddepth = 0;
    float loadtime = 0.0f;
    mix* loadgas = nullptr;
    int resets = 0;

    fixturemodel() { clear(); }
    void clear()
    {
        for (int i = 0; i < 16; ++i) {
            tension[i] = 0.0f;
            mvalue[i] = 1.0f;
        }
        ceil = 0.0f;
        stopdepth = 0;
        stoptime = 0;
    }
    void reset()
    {
        ++resets;
        clear();
    }
    int load(int depth, float time, mix* gas)
    {
        ++loads;
        loaddepth = depth;
        loadtime = time;
        loadgas = gas;
        gas->use(depth, time);
        return 1;
    }
    float ceiling() { return ceil; }
    int stop(mix*)
    {
        stopdepth = stopdepth_for(ceil);
        stoptime = 1;
        ceil = static_cast<float>(stopdepth - 10);
        leftceiling = ceil;
        return 1;
    }
    int stop(mix* gas, float) { return stop(gas); }
    int stagedepth() { return stopdepth; }
    int stagetime() { return stoptime; }
    float read(int tnumber) { return tension[tnumber]; }
    float getmval(int tnumber) { return mvalue[tnumber]; }
};

// A real model with the neutral bias unless the test gives one.
template <class Model>
Model freshmodel()
{
    if constexpr (std::is_constructible_v<Model, float>)
        return Model(1.0f);
    else
        return Model();
}

// The gases (at 1 cuft/min), the model and the planner of one run, kept after
// the session so the test can read the planner's fields.
template <class Model>
struct plansession {
    mix m[9];
    Model body;
    float maxo2 = 1.6f;
    std::optional<planner<Model>> plan;

    explicit plansession(Model model = freshmodel<Model>()) : body(model) { defaultgases(m, 1.0f); }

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

using fixtureplan = plansession<fixturemodel>;
using session12 = plansession<tiss12>;
using session16 = plansession<tiss16>;

inline fixturemodel withceiling(float ceilingft)
{
    fixturemodel model;
    model.ceil = ceilingft;
    return model;
}

// Window widths: menu columns 1-21, graph 22-47, plan 49-80.
constexpr int menu_width = 21;
constexpr int graph_width = 26;
constexpr int plan_window_width = 32;

inline std::string menurow(int row) { return script::rowtext(row, 1, 21); }
inline std::string graphrow(int row) { return script::rowtext(row, 22, 47); }
inline std::string planrow(int row) { return script::rowtext(row, 49, 80); }

// Columns `from` to `to` of every row, each row ended by a line feed.
inline std::string windowtext(int from, int to)
{
    std::string text;
    for (int row = 1; row <= cellscreen::height; ++row)
        text += script::rowtext(row, from, to) + "\n";
    return text;
}

// The menu window's row the cursor waits on, up to the cursor: the prompt
// being answered.
inline std::string waitingprompt()
{
    return menurow(console::wherey()).substr(0, static_cast<std::size_t>(console::wherex() - 1));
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
        const std::string number = std::to_string(i + 1);
        rows[row++] = std::string(3 - number.size(), ' ') + number + "|" + bars[i];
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

// The plan store holds exactly `lines`, the two heading lines included.
template <class Model>
void expectstore(const planner<Model>& p, const std::vector<std::string>& lines)
{
    ASSERT_EQ(p.tableplace, static_cast<int>(lines.size()));
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(p.output[i], lines[i]) << "plan line " << i;
}

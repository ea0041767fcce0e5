// The one fixture of the planner's screen tests: a planner on the scripted
// console over the engine with the default gas list; the windows read back;
// expected screen rows built
// from the three windows' texts; and the plan store compared line by line.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/divesession.h"
#include "tabletext/tablelines.h"
#include "engine/gaslist.h"
#include "models/tiss16.h"
#include "planner/planner.h"
#include "planner/windows.h"
#include "tests/session.h"
#include "tests/sessionprobe.h"

// The engine (gases at 1 cuft/min, PO2 1.6 unless the test gives another)
// and the planner of one run, kept after the session so the test can read
// them.
struct plansession {
    std::optional<divesession> dive;
    std::optional<planner> plan;

    explicit plansession(int compartments = 16, float bias = 1.0f, float maxo2 = 1.6f)
    {
        dive.emplace(startchoice{1.0f, compartments, bias, maxo2});
    }
    mix* m() { return sessionprobe::gases(*dive); }
    tiss16& body16() { return sessionprobe::model16(*dive); }
    tiss12& body12() { return sessionprobe::model12(*dive); }

    // Constructs the planner, then runs `then` with it; the exit status as
    // runsession gives it.
    template <class Then>
    int start(std::string_view keys, Then then)
    {
        return runsession(keys, [&] {
            plan.emplace(*dive, "Freeware Version");
            then(*plan);
        });
    }

    int run(std::string_view keys)
    {
        return start(keys, [](planner& p) { p.mainmenu(); });
    }
};

struct session16 : plansession {
    session16() : plansession(16) {}
};
struct session12 : plansession {
    session12() : plansession(12) {}
};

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

// Compares the menu and plan windows with their expected texts, leaving out
// the graph, which tests of a real model's bars check on their own.
inline void expectmenuandplan(const windowrows& menu, const windowrows& plan)
{
    for (int row = 1; row <= 25; ++row) {
        const std::size_t i = static_cast<std::size_t>(row - 1);
        EXPECT_EQ(menurow(row), padded(menu[i], menu_width)) << "menu row " << row;
        EXPECT_EQ(planrow(row), padded(plan[i], plan_window_width)) << "plan row " << row;
    }
}

// The session's 16-compartment model holds exactly the loads of `segments`
// (depth ft, minutes, slot of the default list) from fresh, one after the
// other, and breathed the last one's gas last.
struct loadstep {
    int depth;
    float time;
    int slot;
};
inline void expectloads(plansession& s, const std::vector<loadstep>& segments)
{
    mix gases[9];
    defaultgases(gases, 1.0f);
    tiss16 want(1.0f);
    for (const loadstep& l : segments)
        want.load(l.depth, l.time, &gases[l.slot]);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(s.body16().n2[i], want.n2[i]) << "n2 of compartment " << i + 1;
        EXPECT_EQ(s.body16().he[i], want.he[i]) << "he of compartment " << i + 1;
    }
    if (!segments.empty())
        EXPECT_EQ(s.body16().lastgas, &s.m()[segments.back().slot]);
    else
        EXPECT_EQ(s.body16().lastgas, nullptr);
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
inline void expectstore(const divesession& d, const std::vector<std::string>& lines)
{
    ASSERT_EQ(d.tablelines(), static_cast<int>(lines.size()));
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(tableline(d.plan(), static_cast<int>(i)).text, lines[i]) << "plan line " << i;
}

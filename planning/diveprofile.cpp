/*
 * Turns a table's timeline into the timed points of a logbook profile and works out when each dive
 * of a log starts. profileof first collects exact times, shifted by the travel that the plan's
 * rates leave out, then rounds them and merges repeated points. divestarts::next must be called
 * once per dive in log order, as each call moves the stored start on.
 */
#include "planning/diveprofile.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string_view>

namespace planning {

namespace {

// A change of depth that the plan's rates leave out, in seconds at the
// logbook's rates; 0 when the plan travels it. Depths in feet.
double addedtravel(const settings& set, double from, double to)
{
    // From 0 to 100 ft at 60 ft/min adds 100 s; below, from 100 to 40 ft at 30 ft/min adds 120 s.
    if (to > from && set.descent == 0)
        return (to - from) * 60.0 / logbook_descent;
    if (to < from && set.ascent == 0)
        return (from - to) * 60.0 / logbook_ascent;
    return 0.0;
}

}  // namespace

diveprofile profileof(const plantable& table)
{
    struct exact {
        double seconds;
        units::depth depth;
        std::size_t row;
        bool switched;
    };
    const settings& set = table.given;
    std::size_t gas = 0;  // the line whose gas is breathed
    const divesegment* breathed = nullptr;
    std::vector<exact> timed{{0.0, units::depth(), gas, true}};
    // The travel the plan's rates leave out, and the lines read so far.
    double added = 0.0;
    std::size_t lines = 0;
    for (const divesegment& s : table.timeline) {
        switch (s.kind) {
        case segmentkind::descent:
        case segmentkind::ascent:
            added += addedtravel(set, s.from.infeet(), s.to.infeet());
            break;
        case segmentkind::level:
        case segmentkind::stop: {
            // The first line is compared with itself and so counts as no switch; the starting
            // point already carries that mark.
            const divesegment& b = breathed != nullptr ? *breathed : s;
            const bool switched =
                s.slot != b.slot || std::string_view(s.gas) != std::string_view(b.gas) || s.o2 != b.o2 || s.he != b.he;
            if (switched || breathed == nullptr) {
                gas = lines;
                breathed = &s;
            }
            timed.push_back({s.start.seconds + added, s.to, gas, switched});
            timed.push_back({s.end.seconds + added, s.to, gas, false});
            ++lines;
            break;
        }
        case segmentkind::surface:
            timed.push_back({s.end.seconds + added, units::depth(), gas, false});
            break;
        case segmentkind::gasswitch:
            break;
        }
    }

    diveprofile p;
    for (const exact& e : timed) {
        long long seconds = std::llround(e.seconds);
        if (!p.points.empty()) {
            profilepoint& before = p.points.back();
            // Raising a time by a second can put it past the next one. After 100 s at 100 ft, a
            // point at 90 ft also rounding to 100 s moves to 101; if its end rounds to 100 s as
            // well, it is lifted to 101 here and merged.
            seconds = std::max(seconds, before.seconds);
            if (e.depth == before.depth && seconds == before.seconds) {
                // A switch on a merged point passes to the point kept, or it would be lost.
                if (e.switched) {
                    before.row = e.row;
                    before.switched = true;
                }
                continue;
            }
            if (seconds == before.seconds)
                ++seconds;
        }
        p.points.push_back({seconds, e.depth, e.row, e.switched});
        p.deepest = std::max(p.deepest, e.depth);
    }
    p.seconds = p.points.back().seconds;
    return p;
}

plandate divestarts::next(const plandate& date, long long seconds)
{
    using namespace std::chrono;
    // Only the first call reads `date`; later dives follow from the stored minute.
    if (!started) {
        const plandate& given = date.year > 0 ? date : default_date;
        const sys_days day{year_month_day{year{given.year}, month{static_cast<unsigned>(given.month)},
                                          std::chrono::day{static_cast<unsigned>(given.day)}}};
        minute = (day + hours{given.hour} + minutes{given.minute}).time_since_epoch().count();
        started = true;
    }
    const sys_time<minutes> start{minutes{minute}};
    const sys_days today = floor<days>(start);
    const year_month_day ymd{today};
    const auto clock = duration_cast<minutes>(start - today).count();
    // The duration is rounded up to whole minutes before the hour is added: 3601 s count as 61
    // min, so the next dive starts 121 min after this one.
    minute += (seconds + 59) / 60 + 60;
    return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
            static_cast<int>(static_cast<unsigned>(ymd.day())), static_cast<int>(clock / 60), static_cast<int>(clock % 60)};
}

}  // namespace planning

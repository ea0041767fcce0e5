#include "writers/logbook.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace writers {

using namespace planning;
using namespace tabletext;

namespace {

// A change of depth that the plan's rates leave out, in seconds at the
// logbook's rates; 0 when the plan travels it.
double addedtravel(const settings& set, int from, int to)
{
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
        int feet;
        std::size_t row;
        bool switched;
    };
    const settings& set = table.given;
    std::size_t gas = 0;  // the line whose gas is breathed
    const divesegment* breathed = nullptr;
    std::vector<exact> timed{{0.0, 0, gas, true}};
    // The travel the plan's rates leave out, and the lines read so far.
    double added = 0.0;
    std::size_t lines = 0;
    for (const divesegment& s : table.timeline) {
        const int from = static_cast<int>(s.from.infeet()), to = static_cast<int>(s.to.infeet());
        switch (s.kind) {
        case segmentkind::descent:
        case segmentkind::ascent:
            added += addedtravel(set, from, to);
            break;
        case segmentkind::level:
        case segmentkind::stop: {
            const divesegment& b = breathed != nullptr ? *breathed : s;
            const bool switched =
                s.slot != b.slot || std::string_view(s.gas) != std::string_view(b.gas) || s.o2 != b.o2 || s.he != b.he;
            if (switched || breathed == nullptr) {
                gas = lines;
                breathed = &s;
            }
            timed.push_back({s.start.seconds + added, to, gas, switched});
            timed.push_back({s.end.seconds + added, to, gas, false});
            ++lines;
            break;
        }
        case segmentkind::surface:
            timed.push_back({s.end.seconds + added, 0, gas, false});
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
            seconds = std::max(seconds, before.seconds);
            if (e.feet == before.feet && seconds == before.seconds) {
                if (e.switched) {
                    before.row = e.row;
                    before.switched = true;
                }
                continue;
            }
            if (seconds == before.seconds)
                ++seconds;
        }
        p.points.push_back({seconds, e.feet, e.row, e.switched});
        p.deepest = std::max(p.deepest, e.feet);
    }
    p.seconds = p.points.back().seconds;
    return p;
}

plandate divestarts::next(const plandate& date, long long seconds)
{
    using namespace std::chrono;
    if (!started) {
        const plandate& given = date.year > 0 ? date : planning::default_date;
        const sys_days day{year_month_day{year{given.year}, month{static_cast<unsigned>(given.month)},
                                          std::chrono::day{static_cast<unsigned>(given.day)}}};
        minute = (day + hours{given.hour} + minutes{given.minute}).time_since_epoch().count();
        started = true;
    }
    const sys_time<minutes> start{minutes{minute}};
    const sys_days today = floor<days>(start);
    const year_month_day ymd{today};
    const auto clock = duration_cast<minutes>(start - today).count();
    minute += (seconds + 59) / 60 + 60;
    return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
            static_cast<int>(static_cast<unsigned>(ymd.day())), static_cast<int>(clock / 60), static_cast<int>(clock % 60)};
}

cylindersource cylindersofinput(const logbookinput& input)
{
    return [&input](const tableout&, std::size_t index) {
        return index < input.cylinders.size() ? input.cylinders[index] : std::vector<logcylinder>();
    };
}

const logcylinder* cylinderof(const std::vector<logcylinder>& cylinders, int slot)
{
    for (const logcylinder& c : cylinders)
        if (c.slot == slot)
            return &c;
    return nullptr;
}

std::string padded(long long value, int width)
{
    std::string text = std::to_string(value);
    if (text.size() < static_cast<std::size_t>(width))
        text.insert(0, static_cast<std::size_t>(width) - text.size(), '0');
    return text;
}

std::string metresof(int feet)
{
    const long long tenthousandths = static_cast<long long>(feet) * 3048;
    std::string text = std::to_string(tenthousandths / 10000);
    std::string fraction = padded(tenthousandths % 10000, 4);
    while (!fraction.empty() && fraction.back() == '0')
        fraction.pop_back();
    return fraction.empty() ? text : text + "." + fraction;
}

std::string settingsnote(const plantable& table)
{
    const settings& set = table.given;
    std::string note = std::to_string(set.model) + " compartments, bias " +
                       std::string(biasname(set.biasindex)) + ", rate " +
                       plain(table.resolved.rate) + " cu ft/min, PO2 " + plain(table.resolved.po2) + " atm";
    note += set.descent > 0 ? ", descent " + std::to_string(set.descent) + " ft/min"
                            : ", descent " + std::to_string(logbook_descent) + " ft/min added to the plan's times";
    note += set.ascent > 0 ? ", ascent " + std::to_string(set.ascent) + " ft/min"
                           : ", ascent " + std::to_string(logbook_ascent) + " ft/min added to the plan's times";
    if (set.gflow > 0)
        note += ", GF " + std::to_string(set.gflow) + "/" + std::to_string(set.gfhigh);
    return note;
}

std::vector<logcylinder> logcylindersof(const gasplan& plan)
{
    std::vector<logcylinder> out;
    for (const cylinderplan& c : plan.cylinders) {
        const double tobar = c.set.unit == pressureunit::psi ? 1.0 / psi_per_bar : 1.0;
        // A rated cylinder works at its rated pressure; one given in litres at its fill.
        const double working = c.set.unit == pressureunit::psi ? c.set.rated : c.set.fill;
        out.push_back(logcylinder{c.set.slot, c.water * static_cast<double>(c.set.count), working * tobar,
                                  c.start * tobar, c.end * tobar});
    }
    return out;
}

}  // namespace writers

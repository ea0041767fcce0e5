#include "planfile/writers.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <optional>

#include <nlohmann/json.hpp>

namespace planfile {

namespace {

constexpr const char* biasnames[4] = {"normal", "-5%", "-10%", "-20%"};

// The shortest decimal that reads back as the same float, in the C locale:
// 0.21 rather than the double 0.20999999344348907 that the float holds.
std::string decimal(float value)
{
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, value);
    return std::string(text, written.ptr);
}

double asdecimal(float value)
{
    const std::string text = decimal(value);
    double parsed = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), parsed);
    return parsed;
}

std::string slotname(int slot)
{
    return std::string(1, static_cast<char>('a' + slot));
}

const char* kindname(variant kind)
{
    switch (kind) {
    case variant::deeper: return "deeper";
    case variant::longer: return "longer";
    case variant::both: return "deeper and longer";
    case variant::lostgas: return "lost gas";
    case variant::plan: break;
    }
    return "";
}

const char* biasname(int index)
{
    return index >= 0 && index < 4 ? biasnames[index] : "";
}

// A CSV field, quoted when it holds a comma, a quote or a line end, its
// quotes doubled.
std::string csvfield(const std::string& field)
{
    if (field.find_first_of(",\"\r\n") == std::string::npos)
        return field;
    std::string quoted = "\"";
    for (const char c : field) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

// Whether the file asks for travel or gradient factors: only then do the
// data carry them, so that other files give the same columns and keys as
// before there were any.
bool rulesgiven(const std::vector<tableout>& tables)
{
    for (const tableout& t : tables)
        if (!t.failed && t.table.given.rulesgiven())
            return true;
    return false;
}

// A rate or factor of the settings, empty when not given.
std::string givenor(int value) { return value > 0 ? std::to_string(value) : std::string(); }

// The shortest decimal of a double held: travel's minutes, the gas plan's figures.
std::string number(double value)
{
    char text[352];
    const auto written = std::to_chars(text, text + sizeof text, value);
    return std::string(text, written.ptr);
}

// Water volumes to the millilitre, pressures and volumes to a tenth.
double thousandth(double value)
{
    return std::round(value * 1000.0) / 1000.0;
}

const char* unitname(pressureunit unit)
{
    return unit == pressureunit::psi ? "psi" : "bar";
}

nlohmann::ordered_json cylinderlist(const gasplan& plan)
{
    using json = nlohmann::ordered_json;
    auto optional = [](const std::optional<double>& value) { return value ? json(tenth(*value)) : json(nullptr); };
    json list = json::array();
    for (const cylinderplan& c : plan.cylinders) {
        json worst = nullptr;
        if (c.worst)
            worst = {{"contingency", c.worst->contingency}, {"used", tenth(c.worst->used)},
                     {"end", tenth(c.worst->end)}};
        list.push_back({{"slot", slotname(c.set.slot)}, {"gas", c.set.gas}, {"count", c.set.count},
                        {"water_litres", thousandth(c.water)}, {"unit", unitname(c.set.unit)},
                        {"start", tenth(c.start)}, {"end", tenth(c.end)}, {"start_volume", tenth(c.startvolume)},
                        {"used", tenth(c.used)}, {"usable", tenth(c.usable)}, {"minimum", optional(c.minimum)},
                        {"margin", optional(c.margin)}, {"turn", optional(c.turn)}, {"worst", worst}});
    }
    return list;
}

}  // namespace

std::string writetext(const std::vector<tableout>& tables)
{
    std::string out;
    for (std::size_t i = 0; i < tables.size(); ++i) {
        if (i > 0)
            out += "\n";
        if (!tables[i].heading.empty())
            out += tables[i].heading + "\n";
        if (tables[i].failed)
            continue;
        for (const std::string& line : tables[i].table.text)
            out += line + "\n";
        out += gasplantext(tables[i].carried);
    }
    return out;
}

std::vector<std::string> printjob(const std::vector<tableout>& tables)
{
    std::vector<std::string> job;
    for (const tableout& t : tables) {
        if (!t.heading.empty())
            job.push_back(t.heading + "\n");
        if (!t.failed)
            for (const std::string& line : t.table.text)
                job.push_back(line + "\n");
        const std::string gas = gasplantext(t.carried);
        for (std::size_t at = 0; at < gas.size();) {
            const std::size_t end = gas.find('\n', at) + 1;
            job.push_back(gas.substr(at, end - at));
            at = end;
        }
        job.emplace_back("\f");
    }
    return job;
}

std::string writecsv(const std::vector<tableout>& tables)
{
    enum column : std::size_t { table, contingency, heading, model, bias, rate, po2, record, line, depth, runtime,
                                minutes, slot, gas, o2, he, cuft, cns, otu, note, descent, ascent, gflow, gfhigh,
                                travel, count, water, unit, start, end, startvolume, used, usable, minimum, margin,
                                turn, worst, worstused, worstend, columns };
    using row = std::array<std::string, columns>;
    const row names = {"table", "contingency", "heading", "model", "bias", "rate", "po2", "record", "line", "depth",
                       "runtime", "minutes", "slot", "gas", "o2", "he", "cuft", "cns", "otu", "note", "descent",
                       "ascent", "gf_low", "gf_high", "travel", "count", "water_litres", "unit", "start", "end",
                       "start_volume", "used", "usable", "minimum", "margin", "turn", "worst", "worst_used",
                       "worst_end"};
    // The travel columns only for a file with travel or gradient factors,
    // the gas plan's only when a table has cylinders.
    const bool rules = rulesgiven(tables);
    const bool cylinders =
        std::any_of(tables.begin(), tables.end(), [](const tableout& t) { return !t.carried.empty(); });
    const auto shown = [rules, cylinders](std::size_t c) {
        return c < descent || (c < count && rules) || (c >= count && cylinders);
    };
    std::string out;
    auto write = [&out, &shown](const row& r) {
        bool first = true;
        for (std::size_t c = 0; c < columns; ++c) {
            if (!shown(c))
                continue;
            if (!first)
                out += ',';
            first = false;
            out += csvfield(r[c]);
        }
        out += '\n';
    };
    write(names);
    for (std::size_t i = 0; i < tables.size(); ++i) {
        const tableout& t = tables[i];
        const plantable& p = t.table;
        // Every row of a table repeats what names it and its settings.
        row common;
        common[table] = std::to_string(i + 1);
        common[contingency] = kindname(t.kind);
        common[heading] = t.heading;
        auto fresh = [&common](const char* kind) {
            row r = common;
            r[record] = kind;
            return r;
        };
        if (t.failed) {
            write(fresh("failed"));
            continue;
        }
        common[model] = std::to_string(p.model);
        common[bias] = biasname(p.biasindex);
        common[rate] = decimal(p.rate);
        common[po2] = decimal(p.po2);
        common[descent] = givenor(p.given.descent);
        common[ascent] = givenor(p.given.ascent);
        common[gflow] = givenor(p.given.gflow);
        common[gfhigh] = givenor(p.given.gfhigh);
        for (const planrow& r : p.rows) {
            row one = fresh(r.stop ? "stop" : "segment");
            one[line] = std::to_string(r.line);
            one[depth] = std::to_string(r.depth);
            one[runtime] = std::to_string(r.runtime);
            one[minutes] = std::to_string(r.minutes);
            one[slot] = slotname(r.slot);
            one[gas] = r.gas;
            one[o2] = decimal(r.o2);
            one[he] = decimal(r.he);
            one[travel] = number(r.travel);
            write(one);
        }
        for (const gasuse& g : p.gases) {
            row one = fresh("gas");
            one[slot] = slotname(g.slot);
            one[gas] = g.name;
            one[cuft] = decimal(g.cuft);
            write(one);
        }
        for (const cylinderplan& c : t.carried.cylinders) {
            row one = fresh("cylinder");
            one[line] = std::to_string(c.set.line);
            one[slot] = slotname(c.set.slot);
            one[gas] = c.set.gas;
            one[count] = std::to_string(c.set.count);
            one[water] = number(thousandth(c.water));
            one[unit] = unitname(c.set.unit);
            one[start] = number(tenth(c.start));
            one[end] = number(tenth(c.end));
            one[startvolume] = number(tenth(c.startvolume));
            one[used] = number(tenth(c.used));
            one[usable] = number(tenth(c.usable));
            if (c.minimum) {
                one[minimum] = number(tenth(*c.minimum));
                one[margin] = number(tenth(*c.margin));
            }
            if (c.turn)
                one[turn] = number(tenth(*c.turn));
            if (c.worst) {
                one[worst] = c.worst->contingency;
                one[worstused] = number(tenth(c.worst->used));
                one[worstend] = number(tenth(c.worst->end));
            }
            write(one);
        }
        for (const std::string& w : t.warnings) {
            row one = fresh("warning");
            one[note] = w;
            write(one);
        }
        row total = fresh("total");
        total[line] = std::to_string(p.line);
        total[cns] = decimal(p.cns);
        if (t.otu)
            total[otu] = decimal(*t.otu);
        write(total);
    }
    return out;
}

std::string writejson(const std::vector<tableout>& tables)
{
    using json = nlohmann::ordered_json;
    const bool rules = rulesgiven(tables);
    const auto givenornull = [](int value) { return value > 0 ? json(value) : json(nullptr); };
    json list = json::array();
    for (const tableout& t : tables) {
        const plantable& p = t.table;
        json one = json::object();
        if (t.kind == variant::plan) {
            one["contingency"] = nullptr;
        } else {
            json c = {{"kind", kindname(t.kind)}};
            if (t.kind == variant::deeper || t.kind == variant::both)
                c["feet"] = t.feet;
            if (t.kind == variant::longer || t.kind == variant::both)
                c["minutes"] = t.minutes;
            if (t.kind == variant::lostgas)
                c["slot"] = slotname(t.lostslot);
            one["contingency"] = c;
            one["heading"] = t.heading;
        }
        one["failed"] = t.failed;
        if (t.failed) {
            list.push_back(one);
            continue;
        }
        one["settings"] = {{"model", p.model}, {"bias", biasname(p.biasindex)}, {"rate", asdecimal(p.rate)},
                           {"po2", asdecimal(p.po2)}};
        if (rules) {
            one["settings"]["descent"] = givenornull(p.given.descent);
            one["settings"]["ascent"] = givenornull(p.given.ascent);
            one["settings"]["gf_low"] = givenornull(p.given.gflow);
            one["settings"]["gf_high"] = givenornull(p.given.gfhigh);
        }
        json lines = json::array();
        for (const planrow& r : p.rows) {
            lines.push_back({{"depth", r.depth}, {"runtime", r.runtime}, {"minutes", r.minutes},
                             {"slot", slotname(r.slot)}, {"gas", r.gas}, {"o2", asdecimal(r.o2)},
                             {"he", asdecimal(r.he)}, {"stop", r.stop}, {"line", r.line}});
            if (rules)
                lines.back()["travel"] = r.travel;
        }
        one["lines"] = lines;
        json gases = json::array();
        for (const gasuse& g : p.gases)
            gases.push_back({{"slot", slotname(g.slot)}, {"gas", g.name}, {"cuft", asdecimal(g.cuft)}});
        one["gases"] = gases;
        if (!t.carried.empty())
            one["cylinders"] = cylinderlist(t.carried);
        one["cns"] = asdecimal(p.cns);
        if (t.otu)
            one["otu"] = asdecimal(*t.otu);
        one["warnings"] = t.warnings;
        one["line"] = p.line;
        one["text"] = p.text;
        list.push_back(one);
    }
    // Text that is no UTF-8 is replaced rather than thrown at.
    return json{{"tables", list}}.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

}  // namespace planfile

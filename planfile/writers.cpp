#include "planfile/writers.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "planfile/numbertext.h"

namespace planfile {

namespace {

constexpr const char* biasnames[4] = {"normal", "-5%", "-10%", "-20%"};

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

std::string texttable(const tableout& t, std::size_t index)
{
    std::string out = index > 0 ? "\n" : "";
    if (!t.heading.empty())
        out += t.heading + "\n";
    if (!t.failed) {
        for (const std::string& line : t.table.text)
            out += line + "\n";
        out += gasplantext(t.carried);
    }
    return out;
}

std::string writetext(const std::vector<tableout>& tables)
{
    std::string out;
    for (std::size_t i = 0; i < tables.size(); ++i)
        out += texttable(tables[i], i);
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

namespace {

// The CSV columns, in order: those of every file, then the travel columns,
// then the gas plan's.
struct col {
    enum : std::size_t { table, contingency, heading, model, bias, rate, po2, record, line, depth, runtime, minutes,
                         slot, gas, o2, he, cuft, cns, otu, note, descent, ascent, gflow, gfhigh, travel, count, water,
                         unit, start, end, startvolume, used, usable, minimum, margin, turn, worst, worstused,
                         worstend, columns };
};
using csvrow = std::array<std::string, col::columns>;

void writerow(std::string* out, const csvrow& r, const csvshape& shape)
{
    bool first = true;
    for (std::size_t c = 0; c < col::columns; ++c) {
        if ((c >= col::descent && c < col::count && !shape.rules) || (c >= col::count && !shape.cylinders))
            continue;
        if (!first)
            *out += ',';
        first = false;
        *out += csvfield(r[c]);
    }
    *out += '\n';
}

}  // namespace

csvshape csvshapeof(const std::vector<tableout>& tables)
{
    return csvshape{rulesgiven(tables),
                    std::any_of(tables.begin(), tables.end(), [](const tableout& t) { return !t.carried.empty(); })};
}

std::string csvheader(const csvshape& shape)
{
    const csvrow names = {"table", "contingency", "heading", "model", "bias", "rate", "po2", "record", "line", "depth",
                          "runtime", "minutes", "slot", "gas", "o2", "he", "cuft", "cns", "otu", "note", "descent",
                          "ascent", "gf_low", "gf_high", "travel", "count", "water_litres", "unit", "start", "end",
                          "start_volume", "used", "usable", "minimum", "margin", "turn", "worst", "worst_used",
                          "worst_end"};
    std::string out;
    writerow(&out, names, shape);
    return out;
}

std::string csvtable(const tableout& t, std::size_t index, const csvshape& shape)
{
    std::string out;
    const plantable& p = t.table;
    // Every row of a table repeats what names it and its settings.
    csvrow common;
    common[col::table] = std::to_string(index + 1);
    common[col::contingency] = kindname(t.kind);
    common[col::heading] = t.heading;
    auto fresh = [&common](const char* kind) {
        csvrow r = common;
        r[col::record] = kind;
        return r;
    };
    if (t.failed) {
        writerow(&out, fresh("failed"), shape);
        return out;
    }
    common[col::model] = std::to_string(p.model);
    common[col::bias] = biasname(p.biasindex);
    common[col::rate] = shortest(p.rate);
    common[col::po2] = shortest(p.po2);
    common[col::descent] = givenor(p.given.descent);
    common[col::ascent] = givenor(p.given.ascent);
    common[col::gflow] = givenor(p.given.gflow);
    common[col::gfhigh] = givenor(p.given.gfhigh);
    for (const planrow& r : p.rows) {
        csvrow one = fresh(r.stop ? "stop" : "segment");
        one[col::line] = std::to_string(r.line);
        one[col::depth] = std::to_string(r.depth);
        one[col::runtime] = std::to_string(r.runtime);
        one[col::minutes] = std::to_string(r.minutes);
        one[col::slot] = slotname(r.slot);
        one[col::gas] = r.gas;
        one[col::o2] = shortest(r.o2);
        one[col::he] = shortest(r.he);
        one[col::travel] = shortest(r.travel);
        writerow(&out, one, shape);
    }
    for (const gasuse& g : p.gases) {
        csvrow one = fresh("gas");
        one[col::slot] = slotname(g.slot);
        one[col::gas] = g.name;
        one[col::cuft] = shortest(g.cuft);
        writerow(&out, one, shape);
    }
    for (const cylinderplan& c : t.carried.cylinders) {
        csvrow one = fresh("cylinder");
        one[col::line] = std::to_string(c.set.line);
        one[col::slot] = slotname(c.set.slot);
        one[col::gas] = c.set.gas;
        one[col::count] = std::to_string(c.set.count);
        one[col::water] = shortest(thousandth(c.water));
        one[col::unit] = unitname(c.set.unit);
        one[col::start] = shortest(tenth(c.start));
        one[col::end] = shortest(tenth(c.end));
        one[col::startvolume] = shortest(tenth(c.startvolume));
        one[col::used] = shortest(tenth(c.used));
        one[col::usable] = shortest(tenth(c.usable));
        if (c.minimum) {
            one[col::minimum] = shortest(tenth(*c.minimum));
            one[col::margin] = shortest(tenth(*c.margin));
        }
        if (c.turn)
            one[col::turn] = shortest(tenth(*c.turn));
        if (c.worst) {
            one[col::worst] = c.worst->contingency;
            one[col::worstused] = shortest(tenth(c.worst->used));
            one[col::worstend] = shortest(tenth(c.worst->end));
        }
        writerow(&out, one, shape);
    }
    for (const std::string& w : t.warnings) {
        csvrow one = fresh("warning");
        one[col::note] = w;
        writerow(&out, one, shape);
    }
    csvrow total = fresh("total");
    total[col::line] = std::to_string(p.line);
    total[col::cns] = shortest(p.cns);
    if (t.otu)
        total[col::otu] = shortest(*t.otu);
    writerow(&out, total, shape);
    return out;
}

std::string writecsv(const std::vector<tableout>& tables)
{
    const csvshape shape = csvshapeof(tables);
    std::string out = csvheader(shape);
    for (std::size_t i = 0; i < tables.size(); ++i)
        out += csvtable(tables[i], i, shape);
    return out;
}

std::string jsonopening()
{
    return "{\n  \"tables\": [";
}

std::string jsontable(const tableout& t, std::size_t index, bool rules)
{
    using json = nlohmann::ordered_json;
    const auto givenornull = [](int value) { return value > 0 ? json(value) : json(nullptr); };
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
    if (!t.failed) {
        one["settings"] = {{"model", p.model}, {"bias", biasname(p.biasindex)}, {"rate", decimalof(p.rate)},
                           {"po2", decimalof(p.po2)}};
        if (rules) {
            one["settings"]["descent"] = givenornull(p.given.descent);
            one["settings"]["ascent"] = givenornull(p.given.ascent);
            one["settings"]["gf_low"] = givenornull(p.given.gflow);
            one["settings"]["gf_high"] = givenornull(p.given.gfhigh);
        }
        // The lines, which may be many, are dumped one by one in their place.
        one["lines"] = json::array();
        json gases = json::array();
        for (const gasuse& g : p.gases)
            gases.push_back({{"slot", slotname(g.slot)}, {"gas", g.name}, {"cuft", decimalof(g.cuft)}});
        one["gases"] = gases;
        if (!t.carried.empty())
            one["cylinders"] = cylinderlist(t.carried);
        one["cns"] = decimalof(p.cns);
        if (t.otu)
            one["otu"] = decimalof(*t.otu);
        one["warnings"] = t.warnings;
        one["line"] = p.line;
        one["text"] = p.text;
    }
    // Text that is no UTF-8 is replaced rather than thrown at. No string of
    // a dump holds a raw line end (nor an unescaped quote), so a line end
    // followed by spaces always starts a line of the layout: indenting after
    // each line end puts the object two levels deep in the document, and the
    // empty list of lines is found by its own line of the layout.
    auto indented = [](std::string* out, const json& value, const char* by) {
        for (const char c : value.dump(2, ' ', false, json::error_handler_t::replace)) {
            *out += c;
            if (c == '\n')
                *out += by;
        }
    };
    std::string body;
    indented(&body, one, "    ");
    constexpr std::string_view nolines = "\n      \"lines\": []";
    const std::size_t at = t.failed || p.rows.empty() ? std::string::npos : body.find(nolines);
    std::string out = index > 0 ? ",\n    " : "\n    ";
    if (at == std::string::npos)
        return out + body;
    out.append(body, 0, at);
    out += "\n      \"lines\": [";
    for (std::size_t i = 0; i < p.rows.size(); ++i) {
        const planrow& r = p.rows[i];
        json row = {{"depth", r.depth}, {"runtime", r.runtime}, {"minutes", r.minutes},
                          {"slot", slotname(r.slot)}, {"gas", r.gas}, {"o2", decimalof(r.o2)},
                          {"he", decimalof(r.he)}, {"stop", r.stop}, {"line", r.line}};
        if (rules)
            row["travel"] = r.travel;
        out += i > 0 ? ",\n        " : "\n        ";
        indented(&out, row, "        ");
    }
    out += "\n      ]";
    out.append(body, at + nolines.size());
    return out;
}

std::string jsonclosing(std::size_t count)
{
    return count > 0 ? "\n  ]\n}\n" : "]\n}\n";
}

std::string writejson(const std::vector<tableout>& tables)
{
    const bool rules = rulesgiven(tables);
    std::string out = jsonopening();
    for (std::size_t i = 0; i < tables.size(); ++i)
        out += jsontable(tables[i], i, rules);
    return out + jsonclosing(tables.size());
}

}  // namespace planfile

#include "planfile/writers.h"

#include <array>
#include <charconv>
#include <cstddef>
#include <string_view>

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

}  // namespace

std::string texttable(const tableout& t, std::size_t index)
{
    std::string out = index > 0 ? "\n" : "";
    if (!t.heading.empty())
        out += t.heading + "\n";
    if (!t.failed)
        for (const std::string& line : t.table.text)
            out += line + "\n";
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
        job.emplace_back("\f");
    }
    return job;
}

namespace {

// The CSV columns, in order.
struct col {
    enum : std::size_t { table, contingency, heading, model, bias, rate, po2, record, line, depth, runtime, minutes,
                         slot, gas, o2, he, cuft, cns, otu, note, columns };
};
using csvrow = std::array<std::string, col::columns>;

void writerow(std::string* out, const csvrow& r)
{
    for (std::size_t c = 0; c < col::columns; ++c) {
        if (c > 0)
            *out += ',';
        *out += csvfield(r[c]);
    }
    *out += '\n';
}

}  // namespace

std::string csvheader()
{
    const csvrow names = {"table", "contingency", "heading", "model", "bias", "rate", "po2", "record", "line", "depth",
                          "runtime", "minutes", "slot", "gas", "o2", "he", "cuft", "cns", "otu", "note"};
    std::string out;
    writerow(&out, names);
    return out;
}

std::string csvtable(const tableout& t, std::size_t index)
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
        writerow(&out, fresh("failed"));
        return out;
    }
    common[col::model] = std::to_string(p.model);
    common[col::bias] = biasname(p.biasindex);
    common[col::rate] = decimal(p.rate);
    common[col::po2] = decimal(p.po2);
    for (const planrow& r : p.rows) {
        csvrow one = fresh(r.stop ? "stop" : "segment");
        one[col::line] = std::to_string(r.line);
        one[col::depth] = std::to_string(r.depth);
        one[col::runtime] = std::to_string(r.runtime);
        one[col::minutes] = std::to_string(r.minutes);
        one[col::slot] = slotname(r.slot);
        one[col::gas] = r.gas;
        one[col::o2] = decimal(r.o2);
        one[col::he] = decimal(r.he);
        writerow(&out, one);
    }
    for (const gasuse& g : p.gases) {
        csvrow one = fresh("gas");
        one[col::slot] = slotname(g.slot);
        one[col::gas] = g.name;
        one[col::cuft] = decimal(g.cuft);
        writerow(&out, one);
    }
    for (const std::string& w : t.warnings) {
        csvrow one = fresh("warning");
        one[col::note] = w;
        writerow(&out, one);
    }
    csvrow total = fresh("total");
    total[col::line] = std::to_string(p.line);
    total[col::cns] = decimal(p.cns);
    if (t.otu)
        total[col::otu] = decimal(*t.otu);
    writerow(&out, total);
    return out;
}

std::string writecsv(const std::vector<tableout>& tables)
{
    std::string out = csvheader();
    for (std::size_t i = 0; i < tables.size(); ++i)
        out += csvtable(tables[i], i);
    return out;
}

std::string jsonopening()
{
    return "{\n  \"tables\": [";
}

std::string jsontable(const tableout& t, std::size_t index)
{
    using json = nlohmann::ordered_json;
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
        one["settings"] = {{"model", p.model}, {"bias", biasname(p.biasindex)}, {"rate", asdecimal(p.rate)},
                           {"po2", asdecimal(p.po2)}};
        // The lines, which may be many, are dumped one by one in their place.
        one["lines"] = json::array();
        json gases = json::array();
        for (const gasuse& g : p.gases)
            gases.push_back({{"slot", slotname(g.slot)}, {"gas", g.name}, {"cuft", asdecimal(g.cuft)}});
        one["gases"] = gases;
        one["cns"] = asdecimal(p.cns);
        if (t.otu)
            one["otu"] = asdecimal(*t.otu);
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
        const json row = {{"depth", r.depth}, {"runtime", r.runtime}, {"minutes", r.minutes},
                          {"slot", slotname(r.slot)}, {"gas", r.gas}, {"o2", asdecimal(r.o2)},
                          {"he", asdecimal(r.he)}, {"stop", r.stop}, {"line", r.line}};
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
    std::string out = jsonopening();
    for (std::size_t i = 0; i < tables.size(); ++i)
        out += jsontable(tables[i], i);
    return out + jsonclosing(tables.size());
}

}  // namespace planfile

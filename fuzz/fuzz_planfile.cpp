// Feeds any byte string as a plan file to the plan-file front end: the
// parser, the runner, the plans taken one at a time, their contingencies,
// safety notes and every writer. Besides what the sanitizers catch, an input
// is a fault when the outputs disagree: the JSON must parse strictly, the
// text must be the JSON's text, the CSV read back must hold the JSON's
// records and units, every stop must lie on its table's grid (10 ft, or 3 m
// in a metric table), at the last stop the file gives or at the depth of the
// level the ascent leaves, run times must add up, the plans run alone must
// give the tables of the whole file, and a wrong line must lie inside the
// file.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "planfile/parse.h"
#include "planning/plangroups.h"
#include "planning/run.h"
#include "planning/tablestyle.h"
#include "writers/csv.h"
#include "writers/gasplantext.h"
#include "writers/json.h"
#include "writers/printjob.h"
#include "writers/text.h"

namespace {

using json = nlohmann::json;

[[noreturn]] void fault(const char* what)
{
    // The message goes out before the abort, which the fuzzer records as a crash together with the
    // input.
    std::fprintf(stderr, "fuzz_planfile: %s\n", what);
    std::abort();
}

void check(bool holds, const char* what)
{
    if (!holds)
        fault(what);
}

// The file's lines as the parser counts them: a last line without its line
// end counts, an empty last line after one does not.
int linesof(std::string_view text)
{
    // Each pass moves `start` past one line end, so "a\nb" counts 2, "a\n" counts 1 and an empty
    // text 0.
    int lines = 0;
    for (std::size_t start = 0; start < text.size(); ++lines) {
        const std::size_t end = text.find('\n', start);
        start = end == std::string_view::npos ? text.size() : end + 1;
    }
    return lines;
}

// Lines are numbered from 1, so for an empty file no line number passes.
bool inside(int line, int lines) { return line >= 1 && line <= lines; }

bool sametable(const planning::plantable& a, const planning::plantable& b)
{
    if (a.text != b.text || a.rows.size() != b.rows.size() || a.gases.size() != b.gases.size() || a.cns != b.cns ||
        a.line != b.line)
        return false;
    for (std::size_t i = 0; i < a.rows.size(); ++i) {
        const planning::planrow &x = a.rows[i], &y = b.rows[i];
        if (x.depth != y.depth || x.runtime != y.runtime || x.minutes != y.minutes || x.slot != y.slot ||
            x.gas != y.gas || x.stop != y.stop || x.line != y.line)
            return false;
    }
    for (std::size_t i = 0; i < a.gases.size(); ++i)
        if (a.gases[i].slot != b.gases[i].slot || a.gases[i].cuft != b.gases[i].cuft)
            return false;
    return true;
}

// Run times add up: without travel the minutes of every line; with it a
// stop's travel too (a level's is within its minutes), the sum rounded up
// where a line prints it.
void checkrows(const planning::plantable& t)
{
    int runtime = 0;
    double clock = 0.0;
    const bool travel = t.given.descent > 0 || t.given.ascent > 0;
    const int grid = t.given.metric ? 3 : 10;
    int left = 0;  // the depth of the last level, which the standard ascent may hold before its grid
    for (const planning::planrow& r : t.rows) {
        check(!r.stop || r.depth % grid == 0 || r.depth == t.given.laststop || r.depth == left, "a stop off the grid");
        if (!r.stop)
            left = r.depth;
        check(r.minutes >= 0, "a line of fewer than no minutes");
        if (!travel) {
            check(static_cast<long long>(runtime) + r.minutes == r.runtime, "run times do not add up");
        } else {
            clock += (r.stop ? r.travel : 0.0) + r.minutes;
            check(r.runtime >= clock - 1e-6 && r.runtime < clock + 1.0 - 1e-6, "run times with travel do not add up");
        }
        runtime = r.runtime;
    }
}

// RFC 4180 records: fields split by commas, a quoted field with its quotes
// doubled, records ended by a line end.
std::vector<std::vector<std::string>> readcsv(std::string_view text)
{
    std::vector<std::vector<std::string>> records;
    std::vector<std::string> record;
    std::string field;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '"') {
            // Inside quotes commas and line ends are plain text. Two quotes in a row stand for one
            // and the field goes on; a single one closes it, so "a""b" reads as a"b.
            for (++i;; ++i) {
                check(i < text.size(), "CSV: a quoted field is not closed");
                if (text[i] == '"') {
                    if (i + 1 < text.size() && text[i + 1] == '"') {
                        field += '"';
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += text[i];
            }
            // A closed quoted field must stand right before its separator, so the loop for
            // unquoted text below then adds nothing to it.
            check(i < text.size() && (text[i] == ',' || text[i] == '\n'), "CSV: text after a quoted field");
        }
        while (i < text.size() && text[i] != ',' && text[i] != '\n') {
            check(text[i] != '"', "CSV: a quote inside an unquoted field");
            field += text[i++];
        }
        check(i < text.size(), "CSV: the last record has no line end");
        record.push_back(field);
        field.clear();
        // Only a line end closes the record. After a comma another field always follows, even an
        // empty one: a, and a line end give two fields, the second empty.
        if (text[i++] == '\n') {
            records.push_back(record);
            record.clear();
        }
    }
    return records;
}

std::string decimalof(const json& number)
{
    // Anything but an integer gives an empty text, so a JSON null matches an empty CSV field.
    return number.is_number_integer() ? std::to_string(number.get<long long>()) : "";
}

// A CSV field that holds a decimal reads back as the JSON number.
bool samenumber(const std::string& field, const json& number)
{
    // An empty field stands for null and for nothing else. Otherwise strtod must use up the whole
    // field, so 1.5x is refused, and the value must equal the JSON's exactly, since both writers
    // have to give enough digits for the same double.
    if (field.empty())
        return number.is_null();
    char* end = nullptr;
    const double value = std::strtod(field.c_str(), &end);
    return end == field.c_str() + field.size() && number.is_number() && value == number.get<double>();
}

// A CSV field that holds a string, or a number, as the JSON value.
bool samevalue(const std::string& field, const json& value)
{
    return value.is_string() ? field == value.get<std::string>() : samenumber(field, value);
}

void comparecsv(const std::vector<std::vector<std::string>>& csv, const json& document)
{
    enum { table, contingency, heading, model, bias, rate, po2, record, line, depth, runtime, minutes, slot, gas, o2,
           he, cuft, cns, otu, note, base };
    const json& tables = document.at("tables");
    // The columns of every file, then those of travel (5), of the standard
    // ascent (7) and of the gas plan (14) when the file has them.
    check(!csv.empty() && csv[0].size() >= base && csv[0][0] == "table" && csv[0][base - 1] == "note",
          "CSV: no header");
    const std::size_t columns = csv[0].size();
    const bool travelled = columns > base && csv[0][base] == "descent";
    const std::size_t standard = base + (travelled ? 5 : 0);
    const bool named = columns > standard && csv[0][standard] == "units";
    static constexpr const char* standardkeys[] = {"units", "water", "surface_mbar", "laststop", "switch",
                                                   "safety_stop", "rate_deco"};
    const std::size_t known = standard + (named ? std::size(standardkeys) : 0);
    check(columns == known + (columns == known ? 0 : 14), "CSV: columns of no known group");
    check(!travelled || csv[0][base + 4] == "travel", "CSV: travel columns out of order");
    check(named == document.contains("units"), "CSV: units the JSON does not name");
    const bool metric = named && document["units"]["volume"] == "l";
    const char* volume = metric ? "litres" : "cuft";
    check(csv[0][cuft] == volume, "CSV: a volume in another unit");
    std::size_t at = 1;
    if (named) {
        check(csv.size() > 1 && csv[1].size() == columns && csv[1][record] == "units" && csv[1][table].empty() &&
                  csv[1][depth] == document["units"]["depth"].get<std::string>() &&
                  csv[1][cuft] == document["units"]["volume"].get<std::string>() &&
                  csv[1][rate] == document["units"]["rate"].get<std::string>(),
              "CSV: other units");
        ++at;
    }
    auto next = [&](std::size_t number, const json& t, const char* kind) -> const std::vector<std::string>& {
        check(at < csv.size(), "CSV: a record is missing");
        const std::vector<std::string>& r = csv[at++];
        check(r.size() == columns, "CSV: a record without every field");
        check(r[table] == std::to_string(number) && r[record] == kind, "CSV: a record out of order");
        check(r[heading] == (t.contains("heading") ? t["heading"].get<std::string>() : ""), "CSV: another heading");
        check(r[contingency] == (t["contingency"].is_null() ? "" : t["contingency"]["kind"].get<std::string>()),
              "CSV: another contingency");
        if (!t["failed"].get<bool>()) {
            const json& s = t["settings"];
            check(samevalue(r[model], s["model"]) && r[bias] == s["bias"].get<std::string>() &&
                      samenumber(r[rate], s["rate"]) && samenumber(r[po2], s["po2"]),
                  "CSV: other settings");
            for (std::size_t k = 0; named && k < std::size(standardkeys); ++k)
                check(samevalue(r[standard + k], s[standardkeys[k]]), "CSV: other settings of the standard ascent");
        }
        return r;
    };
    for (std::size_t i = 0; i < tables.size(); ++i) {
        const json& t = tables[i];
        if (t["failed"].get<bool>()) {
            next(i + 1, t, "failed");
            continue;
        }
        for (const json& l : t["lines"]) {
            const auto& r = next(i + 1, t, l["stop"].get<bool>() ? "stop" : "segment");
            check(r[line] == decimalof(l["line"]) && r[depth] == decimalof(l["depth"]) &&
                      r[runtime] == decimalof(l["runtime"]) && r[minutes] == decimalof(l["minutes"]) &&
                      r[slot] == l["slot"].get<std::string>() && r[gas] == l["gas"].get<std::string>() &&
                      samenumber(r[o2], l["o2"]) && samenumber(r[he], l["he"]),
                  "CSV: another plan line");
        }
        for (const json& g : t["gases"]) {
            const auto& r = next(i + 1, t, "gas");
            check(r[slot] == g["slot"].get<std::string>() && r[gas] == g["gas"].get<std::string>() &&
                      samenumber(r[cuft], g[volume]),
                  "CSV: another gas volume");
        }
        if (t.contains("cylinders"))
            for (const json& c : t["cylinders"]) {
                const auto& r = next(i + 1, t, "cylinder");
                check(r[slot] == c["slot"].get<std::string>() && r[gas] == c["gas"].get<std::string>(),
                      "CSV: another cylinder");
            }
        for (const json& w : t["warnings"])
            check(next(i + 1, t, "warning")[note] == w.get<std::string>(), "CSV: another warning");
        const auto& r = next(i + 1, t, "total");
        check(r[line] == decimalof(t["line"]) && samenumber(r[cns], t["cns"]) &&
                  samenumber(r[otu], t.contains("otu") ? t["otu"] : json()),
              "CSV: another total");
    }
    check(at == csv.size(), "CSV: records the JSON does not have");
}

void checkwriters(const std::vector<planning::tableout>& tables)
{
    const std::string jsontext = writers::writejson(tables);
    json document;
    try {
        document = json::parse(jsontext);
    } catch (const json::exception&) {
        fault("the JSON does not parse");
    }
    const json& list = document.at("tables");
    check(list.is_array() && list.size() == tables.size(), "JSON: another number of tables");

    std::string text;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i > 0)
            text += "\n";
        if (list[i].contains("heading"))
            text += list[i]["heading"].get<std::string>() + "\n";
        if (list[i]["failed"].get<bool>())
            continue;
        for (const json& l : list[i]["text"])
            text += l.get<std::string>() + "\n";
        // The gas plan follows the printer's lines, as the gas plan's text writes it.
        if (!tables[i].carried.empty())
            text += writers::gasplantext(tables[i].carried, planning::tablestyleof(tables[i].table.given));
    }
    check(writers::writetext(tables) == text, "the text is not the JSON's text");

    std::string printed;
    for (const std::string& chunk : writers::printjob(tables))
        printed += chunk == "\f" ? "\n" : chunk;
    check(printed == text + (tables.empty() ? "" : "\n"), "the printer's job is not the text");

    comparecsv(readcsv(writers::writecsv(tables)), document);
}

// The tables of a file planned whole as the command line plans it, each
// plan checked against the same plan of the whole file run as one session,
// each table's run times and each note's line checked as they come.
class checkedsink final : public planning::groupsink {
public:
    std::vector<planning::tableout> tables;
    std::size_t plans = 0;  // the plans among them

    checkedsink(const planning::runresult& session, int filelines) : whole(session), lines(filelines) {}

    void note(const planning::noteview& n) override
    {
        check(inside(n.line, lines) && !n.text.empty(), "a safety note outside the file");
    }

    void group(std::span<const planning::tableout> group) override
    {
        check(!group.empty() && group.front().kind == planning::variant::plan, "a group without its plan");
        check(plans < whole.tables.size() && sametable(group.front().table, whole.tables[plans]),
              "a plan alone gives another table");
        ++plans;
        for (const planning::tableout& t : group) {
            if (!t.failed)
                checkrows(t.table);
            tables.push_back(t);
        }
    }

private:
    const planning::runresult& whole;
    int lines;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // A byte-order mark at the start is skipped, and with it a line that
    // holds nothing else.
    std::string_view read = text;
    if (read.starts_with("\xef\xbb\xbf"))
        read.remove_prefix(3);
    const int lines = linesof(read);
    const planfile::parsed p = planfile::parse(text);
    if (!p.ok()) {
        check(inside(p.errorline, lines), "a parse error outside the file");
        return 0;
    }
    check(p.script.lastline == lines, "another count of lines");
    const planning::runresult whole = planning::run(p.script);
    if (whole.failed != planning::runresult::failure::none)
        check(inside(whole.line, lines), "a run error outside the file");

    // The plans one at a time with their contingencies, as the command line
    // plans them: a failure of running is the whole file's; a contingency
    // that cannot be made stops the planning there, and the plans are then
    // planned again without contingencies to reach them all.
    planning::planrequest request{true, {size % 2 == 0 ? 10 : 40, size % 3 == 0 ? 5 : 20}, false, true};
    checkedsink changed(whole, lines), alone(whole, lines);
    planning::planoutcome outcome = planning::plangroups(p.script, request, changed);
    const bool failedrun = whole.failed != planning::runresult::failure::none;
    const bool nochange = !failedrun && !outcome.ok();
    if (nochange) {
        check(inside(outcome.line, lines), "a contingency error outside the file");
        request.contingency = false;
        outcome = planning::plangroups(p.script, request, alone);
    }
    const checkedsink& planned = nochange ? alone : changed;
    const bool stoplimit = whole.failed == planning::runresult::failure::stoplimit;
    check(outcome.ok() == !failedrun &&
              (outcome.failed == planning::planoutcome::failure::stoplimit) == stoplimit &&
              outcome.line == whole.line && outcome.message == whole.message,
          "the plans alone fail otherwise than the whole file");
    if (!failedrun)
        check(planned.plans == whole.tables.size(), "the plans alone give fewer tables");
    const std::vector<planning::tableout>& tables = planned.tables;
    checkwriters(tables);
    return 0;
}

/*
 * Writes the tables of a run as plain text, as a print job, as CSV and as JSON. Text, CSV and JSON
 * each have an append function for one table; the whole-document functions call it in a loop and
 * the single-table functions wrap it, so both ways give the same output. CSV and JSON need a
 * decision over the whole file first, whether the optional columns or keys appear, and it has to
 * be the same for every table. JSON also has a fast path that puts a plan line together in one
 * buffer and must match what the general writer lays out.
 */
#include "planfile/writers.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <cstddef>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "planfile/jsontext.h"
#include "planfile/numbertext.h"

namespace planfile {

namespace {

constexpr const char* biasnames[4] = {"normal", "-5%", "-10%", "-20%"};

// A gas slot's letter, a to i for 0 to 8.
std::string_view slotletter(int slot)
{
    static constexpr std::string_view letters = "abcdefghi";
    // A slot outside 0 to 8 gives an empty view, which ends up as an empty field or string; slot 2
    // gives "c".
    return slot >= 0 && slot < 9 ? letters.substr(static_cast<std::size_t>(slot), 1) : std::string_view();
}

std::string slotname(int slot) { return std::string(slotletter(slot)); }

const char* kindname(variant kind)
{
    switch (kind) {
    case variant::deeper: return "deeper";
    case variant::longer: return "longer";
    case variant::both: return "deeper and longer";
    case variant::lostgas: return "lost gas";
    case variant::plan: break;
    }
    // A plan has no kind: its CSV field stays empty, and JSON writes null without asking here.
    return "";
}

const char* biasname(int index)
{
    return index >= 0 && index < 4 ? biasnames[index] : "";
}

// Whether the file asks for travel or gradient factors: only then do the
// data carry them, so that other files give the same columns and keys as
// before there were any.
bool rulesgiven(const std::vector<tableout>& tables)
{
    // Failed tables are passed over because neither CSV nor JSON writes their settings. One other
    // table with rules is enough to give the whole file the extra columns and keys.
    for (const tableout& t : tables)
        if (!t.failed && t.table.given.rulesgiven())
            return true;
    return false;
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
    // A missing value is written as null, so every cylinder object has the same keys.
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

void appendtext(std::string* out, const tableout& t, std::size_t index)
{
    // The blank line goes before each table but the first, so the separators fall only between
    // tables.
    if (index > 0)
        *out += '\n';
    if (!t.heading.empty()) {
        out->append(t.heading);
        *out += '\n';
    }
    // A failed table leaves just its heading, if it has one.
    if (!t.failed) {
        for (const std::string& line : t.table.text) {
            out->append(line);
            *out += '\n';
        }
        if (!t.carried.empty())
            out->append(gasplantext(t.carried));
    }
}

std::string texttable(const tableout& t, std::size_t index)
{
    std::string out;
    appendtext(&out, t, index);
    return out;
}

std::string writetext(const std::vector<tableout>& tables)
{
    std::string out;
    for (std::size_t i = 0; i < tables.size(); ++i)
        appendtext(&out, tables[i], i);
    return out;
}

std::vector<std::string> printjob(const std::vector<tableout>& tables)
{
    // Each line is an element of its own with its line end, and each table closes with a form
    // feed, failed ones too, so that the next begins on a new page.
    std::vector<std::string> job;
    for (const tableout& t : tables) {
        if (!t.heading.empty())
            job.push_back(t.heading + "\n");
        if (!t.failed)
            for (const std::string& line : t.table.text)
                job.push_back(line + "\n");
        const std::string gas = gasplantext(t.carried);
        for (std::size_t at = 0; at < gas.size();) {
            // Every line of the gas text must end in a line feed, the last too: `end` is then one
            // past it, and the loop stops when `at` reaches the size. Two lines of two chars and
            // one char give the pieces 0 to 3 and 3 to 5.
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
    // The order carries meaning: the columns before `record` repeat on every row of a table,
    // `descent` to `travel` appear only with rules, `count` and those after it only with
    // cylinders. The names in csvheader() follow the same order, and `columns`, the last, is their
    // number.
    enum : std::size_t { table, contingency, heading, model, bias, rate, po2, record, line, depth, runtime, minutes,
                         slot, gas, o2, he, cuft, cns, otu, note, descent, ascent, gflow, gfhigh, travel, count, water,
                         unit, start, end, startvolume, used, usable, minimum, margin, turn, worst, worstused,
                         worstend, columns };
};

// One row's fields as views: of the table's own strings, of constants, or of
// the numbers written into the row's rooms. Fields copied from another row
// go on viewing that row's rooms, which must outlive them.
class csvrow {
public:
    std::string_view field[col::columns];

    // Keeps a view, not a copy: the string must live until the row is written.
    void text(std::size_t c, std::string_view value) { field[c] = value; }
    void number(std::size_t c, int value)
    {
        const auto written = std::to_chars(room[c].text, room[c].text + sizeof room[c].text, value);
        field[c] = std::string_view(room[c].text, static_cast<std::size_t>(written.ptr - room[c].text));
    }
    // It has a name of its own because a std::size_t argument would be ambiguous between the
    // overloads of number().
    void whole(std::size_t c, std::size_t value)
    {
        const auto written = std::to_chars(room[c].text, room[c].text + sizeof room[c].text, value);
        field[c] = std::string_view(room[c].text, static_cast<std::size_t>(written.ptr - room[c].text));
    }
    void number(std::size_t c, double value) { field[c] = shortest(value, &room[c]); }
    void number(std::size_t c, float value) { field[c] = shortest(value, &room[c]); }
    // A rate or factor of the settings, empty when not given.
    void given(std::size_t c, int value)
    {
        // Zero or less counts as not given and leaves the field untouched, which is empty in a new
        // row.
        if (value > 0)
            number(c, value);
    }

private:
    // One room per column, so that a number in one column does not overwrite another's. Copying a
    // whole csvrow would leave the new row's views pointing into the old row's rooms.
    numberroom room[col::columns];
};

// A CSV field, quoted when it holds a comma, a quote or a line end, its
// quotes doubled.
void appendfield(std::string* out, std::string_view field)
{
    const bool quoted = std::any_of(field.begin(), field.end(),
                                    [](char c) { return c == ',' || c == '"' || c == '\r' || c == '\n'; });
    // An ordinary field is appended in one go; a field such as a"b becomes "a""b".
    if (!quoted) {
        out->append(field);
        return;
    }
    *out += '"';
    for (const char c : field) {
        if (c == '"')
            *out += '"';
        *out += c;
    }
    *out += '"';
}

// The row's fields from column `from` on, which is one of every file's.
void writerow(std::string* out, const csvrow& r, const csvshape& shape, std::size_t from = 0)
{
    for (std::size_t c = from; c < col::columns; ++c) {
        // Columns of a group the file lacks are dropped together with their commas, while an empty
        // field in a kept column still gets its comma, so each line has as many fields as the
        // header.
        if ((c >= col::descent && c < col::count && !shape.rules) || (c >= col::count && !shape.cylinders))
            continue;
        // Compared with `from` rather than 0: the column at `from` is kept in every shape, so what
        // is written here begins without a comma.
        if (c > from)
            *out += ',';
        if (!r.field[c].empty())
            appendfield(out, r.field[c]);
    }
    *out += '\n';
}

}  // namespace

csvshape csvshapeof(const std::vector<tableout>& tables)
{
    // Looks at all the tables, since one header serves every row: a single table with a gas plan
    // gives the cylinder columns to all.
    return csvshape{rulesgiven(tables),
                    std::any_of(tables.begin(), tables.end(), [](const tableout& t) { return !t.carried.empty(); })};
}

std::string csvheader(const csvshape& shape)
{
    static constexpr std::string_view names[col::columns] = {
        "table", "contingency", "heading", "model", "bias", "rate", "po2", "record", "line", "depth",
        "runtime", "minutes", "slot", "gas", "o2", "he", "cuft", "cns", "otu", "note", "descent",
        "ascent", "gf_low", "gf_high", "travel", "count", "water_litres", "unit", "start", "end",
        "start_volume", "used", "usable", "minimum", "margin", "turn", "worst", "worst_used",
        "worst_end"};
    csvrow header;
    for (std::size_t c = 0; c < col::columns; ++c)
        header.text(c, names[c]);
    std::string out;
    // Going through writerow() makes the header drop the same columns as the rows do.
    writerow(&out, header, shape);
    return out;
}

// Rows come in a fixed order: segments and stops, gases, cylinders, warnings and a total, or else
// a single failed row. They all start from `common`, which must be complete before the first
// emit(), because that row's leading columns serve for the rest.
void appendcsv(std::string* out, const tableout& t, std::size_t index, const csvshape& shape)
{
    const plantable& p = t.table;
    // Every row of a table repeats what names it and its settings.
    csvrow common;
    common.whole(col::table, index + 1);
    common.text(col::contingency, kindname(t.kind));
    common.text(col::heading, t.heading);
    csvrow one;
    auto fresh = [&common, &one](std::string_view kind) -> csvrow& {
        // Copying all the fields also clears what the previous row had set. The same row is handed
        // out each time, so it must be emitted before the next call.
        std::copy(std::begin(common.field), std::end(common.field), std::begin(one.field));
        one.text(col::record, kind);
        return one;
    };
    // The columns before the record's kind are the same on every row: the
    // first row writes them, the others copy them.
    std::size_t startat = 0, startlength = 0;
    bool started = false;
    const auto emit = [&](const csvrow& row) {
        if (started) {
            // The repeated part is kept as an offset and a length, not as a view, because `out`
            // may reallocate as it grows.
            out->append(*out, startat, startlength);
        } else {
            startat = out->size();
            // Each of these fields is followed by a comma, so writerow() can go on at `record`
            // without one.
            for (std::size_t c = 0; c < col::record; ++c) {
                appendfield(out, row.field[c]);
                *out += ',';
            }
            startlength = out->size() - startat;
            started = true;
        }
        writerow(out, row, shape, col::record);
    };
    if (t.failed) {
        // Emitted before the settings are filled in, so `model` to `po2` stay empty, and only the
        // table's number, kind and heading stand beside the record.
        emit(fresh("failed"));
        return;
    }
    common.number(col::model, p.model);
    common.text(col::bias, biasname(p.biasindex));
    common.number(col::rate, p.rate);
    common.number(col::po2, p.po2);
    common.given(col::descent, p.given.descent);
    common.given(col::ascent, p.given.ascent);
    common.given(col::gflow, p.given.gflow);
    common.given(col::gfhigh, p.given.gfhigh);
    for (const planrow& r : p.rows) {
        csvrow& row = fresh(r.stop ? "stop" : "segment");
        row.number(col::line, r.line);
        row.number(col::depth, r.depth);
        row.number(col::runtime, r.runtime);
        row.number(col::minutes, r.minutes);
        row.text(col::slot, slotletter(r.slot));
        row.text(col::gas, r.gas);
        row.number(col::o2, r.o2);
        row.number(col::he, r.he);
        row.number(col::travel, r.travel);
        emit(row);
    }
    for (const gasuse& g : p.gases) {
        csvrow& row = fresh("gas");
        row.text(col::slot, slotletter(g.slot));
        row.text(col::gas, g.name);
        row.number(col::cuft, g.cuft);
        emit(row);
    }
    for (const cylinderplan& c : t.carried.cylinders) {
        csvrow& row = fresh("cylinder");
        row.number(col::line, c.set.line);
        row.text(col::slot, slotletter(c.set.slot));
        row.text(col::gas, c.set.gas);
        row.number(col::count, c.set.count);
        row.number(col::water, thousandth(c.water));
        row.text(col::unit, unitname(c.set.unit));
        row.number(col::start, tenth(c.start));
        row.number(col::end, tenth(c.end));
        row.number(col::startvolume, tenth(c.startvolume));
        row.number(col::used, tenth(c.used));
        row.number(col::usable, tenth(c.usable));
        // The margin is read on the strength of the minimum alone, so a plan has to set both or
        // neither.
        if (c.minimum) {
            row.number(col::minimum, tenth(*c.minimum));
            row.number(col::margin, tenth(*c.margin));
        }
        if (c.turn)
            row.number(col::turn, tenth(*c.turn));
        if (c.worst) {
            row.text(col::worst, c.worst->contingency);
            row.number(col::worstused, tenth(c.worst->used));
            row.number(col::worstend, tenth(c.worst->end));
        }
        emit(row);
    }
    for (const std::string& w : t.warnings) {
        csvrow& row = fresh("warning");
        row.text(col::note, w);
        emit(row);
    }
    // Closes the table; `otu` stays empty when the table has no value for it.
    csvrow& total = fresh("total");
    total.number(col::line, p.line);
    total.number(col::cns, p.cns);
    if (t.otu)
        total.number(col::otu, *t.otu);
    emit(total);
}

// Writes no header: the caller must pass the same shape its header was written with, or the
// columns would not line up.
std::string csvtable(const tableout& t, std::size_t index, const csvshape& shape)
{
    std::string out;
    appendcsv(&out, t, index, shape);
    return out;
}

std::string writecsv(const std::vector<tableout>& tables)
{
    const csvshape shape = csvshapeof(tables);
    std::string out = csvheader(shape);
    for (std::size_t i = 0; i < tables.size(); ++i)
        appendcsv(&out, tables[i], i, shape);
    return out;
}

std::string jsonopening()
{
    // There is no line end after the bracket, as each table brings its own.
    return "{\n  \"tables\": [";
}

namespace {

// What every line object of a table's list of lines writes between its
// values, made once for the table: each member's comma, line end,
// indentation and key, and the line end and indentation of the closing
// brace. Each piece has room after it, so that it is copied a whole slot at
// once and the length taken afterwards.
class lineframe {
public:
    static constexpr std::size_t slot = 64;
    // The members stand in the order they have in the object, and keys[] below follows it; `end`
    // is the closing brace and has no key.
    enum piece : std::size_t { depth, runtime, minutes, slotname, gas, o2, he, stop, line, travel, end, pieces };

    explicit lineframe(std::size_t outer)
    {
        static constexpr std::string_view keys[end] = {"{",     ",\"runtime\": ", ",\"minutes\": ", ",\"slot\": \"",
                                                        "\",\"gas\": \"", "\",\"o2\": ",      ",\"he\": ",
                                                        ",\"stop\": ", ",\"line\": ",      ",\"travel\": "};
        // Holds the indentation to 48: the longest piece, a comma, a line end, the indentation and
        // the 11 chars of the runtime key, then takes 61 and fits a slot.
        const std::size_t inner = std::min<std::size_t>(outer + 2, slot - 16);
        for (std::size_t p = 0; p < end; ++p) {
            // The first piece opens the object before its first key.
            std::string_view before = keys[p], key = "\"depth\": ";
            if (p != depth) {
                // Parts what finishes the value before from the key itself, as the line end goes
                // between them: the gas entry splits into a quote with a comma and the key with
                // its opening quote. A leading quote closes the previous string, so the search
                // starts after it.
                const std::size_t quote = before.find('"', before[0] == '"' ? 1 : 0);
                key = before.substr(quote);
                before = before.substr(0, quote);
            }
            std::size_t n = 0;
            before.copy(text[p], before.size());
            n += before.size();
            text[p][n++] = '\n';
            std::memset(text[p] + n, ' ', inner);
            n += inner;
            key.copy(text[p] + n, key.size());
            length[p] = n + key.size();
        }
        std::size_t n = 0;
        text[end][n++] = '\n';
        // The brace stands two spaces left of the members; `inner` is at least 2, so the
        // subtraction cannot wrap.
        std::memset(text[end] + n, ' ', inner - 2);
        n += inner - 2;
        text[end][n++] = '}';
        length[end] = n;
    }

    // Piece `p` at `at`, which has a slot's room; the chars it took.
    std::size_t put(char* at, piece p) const
    {
        // The copy has a constant size; bytes past the piece's length are overwritten by what
        // follows or left out of the final append.
        std::memcpy(at, text[p], slot);
        return length[p];
    }

private:
    char text[pieces][slot] = {};
    std::size_t length[pieces] = {};
};

// One line of a plan as its object in the list of lines, where `w` stands at
// its place, put together in one buffer and appended at once, as most of a
// document is these; false, and nothing written, for a gas name that needs
// escaping or is long, which `w` then writes.
bool linequickly(std::string* out, jsonwriter* w, const lineframe& frame, const planrow& r, bool rules)
{
    constexpr std::size_t longestgas = 64;
    // The length limit bounds the buffer below, and a name that is not plain from end to end needs
    // the general writer's escaping.
    if (r.gas.size() > longestgas || jsonplainrun(r.gas) != r.gas.size())
        return false;
    // Eleven pieces and five numbers of a slot each, two decimals and the gas.
    char text[16 * lineframe::slot + 3 * 64 + longestgas];
    std::size_t length = 0;
    const auto piece = [&](lineframe::piece p) { length += frame.put(text + length, p); };
    const auto whole = [&](int value) {
        const auto written = std::to_chars(text + length, text + sizeof text, value);
        length = static_cast<std::size_t>(written.ptr - text);
    };
    const auto put = [&](std::string_view value) {
        std::memcpy(text + length, value.data(), value.size());
        length += value.size();
    };
    // Keys, order and layout must be those of the general path in appendjson(), as one list may
    // mix both. The quotes round slot and gas come from the pieces on either side of them.
    piece(lineframe::depth);
    whole(r.depth);
    piece(lineframe::runtime);
    whole(r.runtime);
    piece(lineframe::minutes);
    whole(r.minutes);
    piece(lineframe::slotname);
    put(slotletter(r.slot));
    piece(lineframe::gas);
    put(r.gas);
    piece(lineframe::o2);
    put(w->decimaltext(r.o2));
    piece(lineframe::he);
    put(w->decimaltext(r.he));
    piece(lineframe::stop);
    put(r.stop ? "true" : "false");
    piece(lineframe::line);
    whole(r.line);
    if (rules) {
        piece(lineframe::travel);
        char digits[64];
        put(std::string_view(digits, jsondigits(digits, r.travel)));
    }
    piece(lineframe::end);
    // This goes to the string directly, not through the writer, so `out` must be the string the
    // writer was started on, and the caller must have called item() first.
    out->append(text, length);
    return true;
}

}  // namespace

void appendjson(std::string* out, const tableout& t, std::size_t index, bool rules)
{
    // Makes a writer for this one call; the overload below takes one from outside, so that a
    // caller with many tables can reuse it.
    jsonwriter w(out, 2);
    appendjson(out, t, index, rules, &w);
}

void appendjson(std::string* out, const tableout& t, std::size_t index, bool rules, jsonwriter* layout)
{
    const plantable& p = t.table;
    // Tables must be appended in order from index 0, as only the first goes without a comma.
    out->append(index > 0 ? ",\n    " : "\n    ");
    // The table is an element of the list of tables, two levels deep.
    jsonwriter& w = *layout;
    w.start(out, 2);
    // Zero or less counts as not given and becomes null, where CSV leaves the field empty.
    const auto givenornull = [&w](int value) {
        if (value > 0)
            w.number(value);
        else
            w.null();
    };
    w.open('{');
    w.key("contingency");
    // A plan has a null contingency and no heading key. The other variants get an object with the
    // members that fit their kind; deeper and longer together has both feet and minutes.
    if (t.kind == variant::plan) {
        w.null();
    } else {
        w.open('{');
        w.key("kind");
        w.string(kindname(t.kind));
        if (t.kind == variant::deeper || t.kind == variant::both) {
            w.key("feet");
            w.number(t.feet);
        }
        if (t.kind == variant::longer || t.kind == variant::both) {
            w.key("minutes");
            w.number(t.minutes);
        }
        if (t.kind == variant::lostgas) {
            w.key("slot");
            w.string(slotletter(t.lostslot));
        }
        w.close('}');
        w.key("heading");
        w.string(t.heading);
    }
    w.key("failed");
    w.boolean(t.failed);
    // A failed table ends after the flag, without settings, lines or warnings.
    if (!t.failed) {
        w.key("settings");
        w.open('{');
        w.key("model");
        w.number(p.model);
        w.key("bias");
        w.string(biasname(p.biasindex));
        w.key("rate");
        w.decimal(p.rate);
        w.key("po2");
        w.decimal(p.po2);
        if (rules) {
            w.key("descent");
            givenornull(p.given.descent);
            w.key("ascent");
            givenornull(p.given.ascent);
            w.key("gf_low");
            givenornull(p.given.gflow);
            w.key("gf_high");
            givenornull(p.given.gfhigh);
        }
        w.close('}');
        w.key("lines");
        w.open('[');
        // Made after the list is opened, so that it takes the indentation the lines stand at.
        const lineframe frame(w.indent());
        for (const planrow& r : p.rows) {
            w.item();
            if (linequickly(out, &w, frame, r, rules))
                continue;
            // A member added here has to be added to lineframe and linequickly() too, or the lines
            // of one list would differ by their gas names.
            w.open('{');
            w.key("depth");
            w.number(r.depth);
            w.key("runtime");
            w.number(r.runtime);
            w.key("minutes");
            w.number(r.minutes);
            w.key("slot");
            w.string(slotletter(r.slot));
            w.key("gas");
            w.string(r.gas);
            w.key("o2");
            w.decimal(r.o2);
            w.key("he");
            w.decimal(r.he);
            w.key("stop");
            w.boolean(r.stop);
            w.key("line");
            w.number(r.line);
            if (rules) {
                w.key("travel");
                w.number(r.travel);
            }
            w.close('}');
        }
        w.close(']');
        w.key("gases");
        w.open('[');
        for (const gasuse& g : p.gases) {
            w.item();
            w.open('{');
            w.key("slot");
            w.string(slotletter(g.slot));
            w.key("gas");
            w.string(g.name);
            w.key("cuft");
            w.decimal(g.cuft);
            w.close('}');
        }
        w.close(']');
        // The gas plan is rare beside the lines, and nlohmann lays it out.
        if (!t.carried.empty()) {
            w.key("cylinders");
            // With the replace handler, bytes that are not valid UTF-8 become the replacement
            // character; nlohmann's default handler would throw.
            w.raw(cylinderlist(t.carried).dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
        }
        w.key("cns");
        w.decimal(p.cns);
        // Without a value the key is left out altogether, unlike the settings above, which become
        // null.
        if (t.otu) {
            w.key("otu");
            w.decimal(*t.otu);
        }
        w.key("warnings");
        w.open('[');
        for (const std::string& warning : t.warnings)
            w.stringitem(warning);
        w.close(']');
        w.key("line");
        w.number(p.line);
        w.key("text");
        w.open('[');
        for (const std::string& line : p.text)
            w.stringitem(line);
        w.close(']');
    }
    w.close('}');
}

std::string jsontable(const tableout& t, std::size_t index, bool rules)
{
    std::string out;
    // The result begins with its separator, so joined tables need their true index and the one
    // `rules` value of the whole file.
    appendjson(&out, t, index, rules);
    return out;
}

std::string jsonclosing(std::size_t count)
{
    // With no tables the bracket closes on the line that opened it, giving an empty list as [].
    return count > 0 ? "\n  ]\n}\n" : "]\n}\n";
}

std::string writejson(const std::vector<tableout>& tables)
{
    // Decided over all the tables before the first is written, so that their settings and lines
    // have the same keys throughout.
    const bool rules = rulesgiven(tables);
    std::string out = jsonopening();
    for (std::size_t i = 0; i < tables.size(); ++i)
        appendjson(&out, tables[i], i, rules);
    return out + jsonclosing(tables.size());
}

}  // namespace planfile

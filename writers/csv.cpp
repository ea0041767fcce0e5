#include "writers/csv.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <iterator>
#include <string_view>

#include "tabletext/numbertext.h"
#include "writers/jsonkeys.h"
#include "writers/tablefields.h"

namespace writers {

using namespace planning;
using tabletext::numberroom;
using tabletext::shortest;

namespace {

// The CSV columns, in order: those of every file, then the travel columns,
// then the standard ascent's, then the gas plan's.
struct col {
    enum : std::size_t { table, contingency, heading, model, bias, rate, po2, record, line, depth, runtime, minutes,
                         slot, gas, o2, he, cuft, cns, otu, note, descent, ascent, gflow, gfhigh, travel, units,
                         density, surface, laststop, switchtime, safetystop, decorate, count, water, unit, start,
                         end, startvolume, used, usable, minimum, margin, turn, worst, worstused, worstend,
                         columns };
};

// One row's fields as views: of the table's own strings, of constants, or of
// the numbers written into the row's rooms. Fields copied from another row
// go on viewing that row's rooms, which must outlive them.
class csvrow {
public:
    std::string_view field[col::columns];

    void text(std::size_t c, std::string_view value) { field[c] = value; }
    void number(std::size_t c, int value)
    {
        const auto written = std::to_chars(room[c].text, room[c].text + sizeof room[c].text, value);
        field[c] = std::string_view(room[c].text, static_cast<std::size_t>(written.ptr - room[c].text));
    }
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
        if (value > 0)
            number(c, value);
    }
    void given(std::size_t c, float value)
    {
        if (value > 0.0f)
            number(c, value);
    }

private:
    numberroom room[col::columns];
};

// A CSV field, quoted when it holds a comma, a quote or a line end, its
// quotes doubled.
void appendfield(std::string* out, std::string_view field)
{
    const bool quoted = std::any_of(field.begin(), field.end(),
                                    [](char c) { return c == ',' || c == '"' || c == '\r' || c == '\n'; });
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
        if ((c >= col::descent && c < col::units && !shape.rules) ||
            (c >= col::units && c < col::count && !shape.units) || (c >= col::count && !shape.cylinders))
            continue;
        if (c > from)
            *out += ',';
        if (!r.field[c].empty())
            appendfield(out, r.field[c]);
    }
    *out += '\n';
}

// The columns of travel, of the gas plan and of the standard ascent, as
// `tables` give them.
csvshape csvshapeof(const std::vector<tableout>& tables)
{
    const tablestyle units = unitsgiven(tables);
    return csvshape{rulesgiven(tables),
                    std::any_of(tables.begin(), tables.end(), [](const tableout& t) { return !t.carried.empty(); }),
                    units.named, units.metric};
}

// The header row, and in a document that names its units the row of them:
// each in the column of a quantity in that unit.
std::string csvheader(const csvshape& shape)
{
    static constexpr std::string_view names[col::columns] = {
        "table", "contingency", "heading", "model", "bias", "rate", "po2", "record", "line", "depth",
        "runtime", "minutes", "slot", "gas", "o2", "he", cuftkey.imperial, "cns", "otu", "note", "descent",
        "ascent", "gf_low", "gf_high", "travel", settingkeys[settingkey::units], settingkeys[settingkey::water],
        settingkeys[settingkey::surface], settingkeys[settingkey::laststop], settingkeys[settingkey::switchtime],
        settingkeys[settingkey::safetystop], settingkeys[settingkey::decorate], "count", "water_litres", "unit",
        "start", "end", "start_volume", "used", "usable", "minimum", "margin", "turn", "worst", "worst_used",
        "worst_end"};
    csvrow header;
    for (std::size_t c = 0; c < col::columns; ++c)
        header.text(c, names[c]);
    header.text(col::cuft, cuftkey(shape.metric));
    std::string out;
    writerow(&out, header, shape);
    if (shape.units) {
        const unitnames u = unitnamesof(shape.style());
        csvrow units;
        units.text(col::record, documentunitskey);
        units.text(col::units, u.system);
        units.text(col::depth, u.depth);
        units.text(col::cuft, u.volume);
        units.text(col::rate, u.rate);
        units.text(col::unit, u.pressure);
        writerow(&out, units, shape);
    }
    return out;
}

// The settings of the standard ascent, each empty when not given.
void standardcolumns(csvrow* row, const settings& set)
{
    row->text(col::units, systemname(set.metric));
    row->given(col::density, set.density);
    row->given(col::surface, set.surfacembar);
    row->given(col::laststop, set.laststop);
    if (set.switchgiven)
        row->number(col::switchtime, set.switchminutes);
    if (set.safetygiven)
        row->number(col::safetystop, set.safetyminutes);
    row->given(col::decorate, set.decorate);
}

// A table's rows appended to `out`, which a caller may reuse from table to
// table so that writing allocates nothing once it is large enough. `index`
// counts the tables from 0.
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
            out->append(*out, startat, startlength);
        } else {
            startat = out->size();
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
        emit(fresh("failed"));
        return;
    }
    const settings& set = p.given;
    const tablestyle style = shape.style();
    if (set.model == zhl16c_model)
        common.text(col::model, zhl16cname);
    else
        common.number(col::model, set.model);
    common.text(col::bias, biasname(set.biasindex));
    if (style.metric)
        common.number(col::rate, datalitres(p.resolved.rate));
    else
        common.number(col::rate, p.resolved.rate);
    common.number(col::po2, p.resolved.po2);
    common.given(col::descent, set.descent);
    common.given(col::ascent, set.ascent);
    common.given(col::gflow, set.gflow);
    common.given(col::gfhigh, set.gfhigh);
    standardcolumns(&common, set);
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
        if (style.metric)
            row.number(col::cuft, datalitres(g.cuft));
        else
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
        const auto pressure = [&](double value) { return tenth(pressurein(style, value, c.set.unit)); };
        const auto volume = [&](double cuft) { return tenth(volumein(style, cuft)); };
        row.text(col::unit, unitname(pressureunitin(style, c.set.unit)));
        row.number(col::start, pressure(c.start));
        row.number(col::end, pressure(c.end));
        row.number(col::startvolume, volume(c.startvolume));
        row.number(col::used, volume(c.used));
        row.number(col::usable, volume(c.usable));
        if (c.minimum) {
            row.number(col::minimum, pressure(*c.minimum));
            row.number(col::margin, pressure(*c.margin));
        }
        if (c.turn)
            row.number(col::turn, pressure(*c.turn));
        if (c.worst) {
            row.text(col::worst, c.worst->contingency);
            row.number(col::worstused, volume(c.worst->used));
            row.number(col::worstend, pressure(c.worst->end));
        }
        emit(row);
    }
    for (const std::string& w : t.warnings) {
        csvrow& row = fresh("warning");
        row.text(col::note, w);
        emit(row);
    }
    csvrow& total = fresh("total");
    total.number(col::line, p.line);
    total.number(col::cns, p.cns);
    if (t.otu)
        total.number(col::otu, *t.otu);
    emit(total);
}

// The CSV written a table at a time, the header first, each table into one
// buffer that serves every table.
class csvwriter final : public documentwriter {
public:
    csvwriter(textsink& document, const csvshape& columns) : out(document), shape(columns)
    {
        out.write(csvheader(shape));
    }
    void add(std::span<const tableout> group) override;
    void finish() override {}

private:
    textsink& out;
    csvshape shape;
    std::size_t count = 0;  // tables so far
    std::string piece;      // a table's rows as they are written
};

void csvwriter::add(std::span<const tableout> group)
{
    for (const tableout& t : group) {
        piece.clear();
        appendcsv(&piece, t, count++, shape);
        out.write(piece);
    }
}

}  // namespace

std::string writecsv(const std::vector<tableout>& tables)
{
    const csvshape shape = csvshapeof(tables);
    std::string out = csvheader(shape);
    for (std::size_t i = 0; i < tables.size(); ++i)
        appendcsv(&out, tables[i], i, shape);
    return out;
}

tablestyle csvshape::style() const
{
    tablestyle s;
    s.named = units;
    s.metric = metric;
    return s;
}

csvshape fileshape(const settings& set, bool cylinders)
{
    const tablestyle units = tablestyleof(set);
    return csvshape{set.rulesgiven(), cylinders, units.named, units.metric};
}

std::unique_ptr<documentwriter> makecsvwriter(textsink& document, const csvshape& shape)
{
    return std::make_unique<csvwriter>(document, shape);
}

}  // namespace writers

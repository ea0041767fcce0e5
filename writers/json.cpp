#include "writers/json.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <optional>
#include <string_view>

#include "writers/jsonkeys.h"
#include "writers/jsontext.h"
#include "writers/tablefields.h"

namespace writers {

using namespace planning;

namespace {

void tenthornull(jsonwriter& w, const std::optional<double>& value)
{
    if (value)
        w.number(tenth(*value));
    else
        w.null();
}

// The cylinders' plan, its pressures and volumes in the units of `style`.
void cylinderlist(jsonwriter& w, const gasplan& plan, const tablestyle& style)
{
    w.open('[');
    for (const cylinderplan& c : plan.cylinders) {
        const auto pressure = [&](double value) { return pressurein(style, value, c.set.unit); };
        const auto volume = [&](double cuft) { return tenth(volumein(style, cuft)); };
        const auto pressureornull = [&](const std::optional<double>& value) {
            tenthornull(w, value ? std::optional<double>(pressure(*value)) : std::nullopt);
        };
        w.item();
        w.open('{');
        w.member(cylinderkeys[cylinderkey::slot], slotletter(c.set.slot));
        w.member(cylinderkeys[cylinderkey::gas], c.set.gas);
        w.member(cylinderkeys[cylinderkey::count], c.set.count);
        w.member(cylinderkeys[cylinderkey::water], thousandth(c.water));
        w.member(cylinderkeys[cylinderkey::unit], unitname(pressureunitin(style, c.set.unit)));
        w.member(cylinderkeys[cylinderkey::start], tenth(pressure(c.start)));
        w.member(cylinderkeys[cylinderkey::end], tenth(pressure(c.end)));
        w.member(cylinderkeys[cylinderkey::startvolume], volume(c.startvolume));
        w.member(cylinderkeys[cylinderkey::used], volume(c.used));
        w.member(cylinderkeys[cylinderkey::usable], volume(c.usable));
        w.key(cylinderkeys[cylinderkey::minimum]);
        pressureornull(c.minimum);
        w.key(cylinderkeys[cylinderkey::margin]);
        pressureornull(c.margin);
        w.key(cylinderkeys[cylinderkey::turn]);
        pressureornull(c.turn);
        w.key(cylinderkeys[cylinderkey::worst]);
        if (c.worst) {
            w.open('{');
            w.member(worstkeys[worstkey::contingency], c.worst->contingency);
            w.member(worstkeys[worstkey::used], volume(c.worst->used));
            w.member(worstkeys[worstkey::end], tenth(pressure(c.worst->end)));
            w.close('}');
        } else {
            w.null();
        }
        w.close('}');
    }
    w.close(']');
}

// What every line object of a table's list of lines writes between its
// values, made once for the table from the line's keys: each member's comma
// (after the closing quote of a string before it), line end, indentation,
// key and the opening quote of a string, and the line end and indentation of
// the closing brace. Each piece has room after it, so that it is copied a
// whole slot at once and the length taken afterwards.
class lineframe {
public:
    static constexpr std::size_t slot = 64;
    static constexpr std::size_t pieces = static_cast<std::size_t>(linekey::members) + 1;
    static constexpr std::size_t end = pieces - 1;  // the closing brace

    explicit lineframe(std::size_t outer)
    {
        const std::size_t inner = std::min<std::size_t>(outer + 2, slot - 16);
        for (std::size_t p = 0; p < end; ++p) {
            const std::string_view key = linekeys.names[p];
            std::size_t n = 0;
            if (p == 0)
                text[p][n++] = '{';
            else if (quoted(p - 1))
                n += std::string_view("\",").copy(text[p], slot);
            else
                text[p][n++] = ',';
            text[p][n++] = '\n';
            std::memset(text[p] + n, ' ', inner);
            n += inner;
            text[p][n++] = '"';
            n += key.copy(text[p] + n, slot - n - 4);
            n += std::string_view("\": ").copy(text[p] + n, 3);
            if (quoted(p))
                text[p][n++] = '"';
            length[p] = n;
        }
        std::size_t n = 0;
        text[end][n++] = '\n';
        std::memset(text[end] + n, ' ', inner - 2);
        n += inner - 2;
        text[end][n++] = '}';
        length[end] = n;
    }

    // Piece `p` at `at`, which has a slot's room; the chars it took.
    std::size_t put(char* at, linekey p) const { return put(at, static_cast<std::size_t>(p)); }
    std::size_t put(char* at, std::size_t p) const
    {
        std::memcpy(at, text[p], slot);
        return length[p];
    }

private:
    // Every piece fits its slot: a quote and comma, the line end, the
    // indentation, the key in quotes with its colon and space, and a quote.
    static_assert(std::ranges::all_of(linekeys.names,
                                      [](std::string_view k) { return 2 + 1 + (slot - 16) + k.size() + 5 <= slot; }));

    // Whether member `p`'s value is a string.
    static constexpr bool quoted(std::size_t p)
    {
        return p == static_cast<std::size_t>(linekey::slot) || p == static_cast<std::size_t>(linekey::gas);
    }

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
    if (r.gas.size() > longestgas || jsonplainrun(r.gas) != r.gas.size())
        return false;
    // Eleven pieces and five numbers of a slot each, two decimals and the gas.
    char text[16 * lineframe::slot + 3 * 64 + longestgas];
    std::size_t length = 0;
    const auto piece = [&](auto p) { length += frame.put(text + length, p); };
    const auto whole = [&](int value) {
        const auto written = std::to_chars(text + length, text + sizeof text, value);
        length = static_cast<std::size_t>(written.ptr - text);
    };
    const auto put = [&](std::string_view value) {
        std::memcpy(text + length, value.data(), value.size());
        length += value.size();
    };
    piece(linekey::depth);
    whole(r.depth);
    piece(linekey::runtime);
    whole(r.runtime);
    piece(linekey::minutes);
    whole(r.minutes);
    piece(linekey::slot);
    put(slotletter(r.slot));
    piece(linekey::gas);
    put(r.gas);
    piece(linekey::o2);
    put(w->decimaltext(r.o2));
    piece(linekey::he);
    put(w->decimaltext(r.he));
    piece(linekey::stop);
    put(r.stop ? "true" : "false");
    piece(linekey::line);
    whole(r.line);
    if (rules) {
        piece(linekey::travel);
        char digits[64];
        put(std::string_view(digits, jsondigits(digits, r.travel)));
    }
    piece(lineframe::end);
    out->append(text, length);
    return true;
}

// The document's opening, which comes before its first table: the units
// first when the document names them.
std::string jsonopening(const csvshape& shape)
{
    std::string out;
    jsonwriter w(&out, 0);
    w.open('{');
    if (shape.units) {
        const unitnames u = unitnamesof(shape.style());
        w.key(documentunitskey);
        w.open('{');
        w.member(unitkeys[unitkey::depth], u.depth);
        w.member(unitkeys[unitkey::volume], u.volume);
        w.member(unitkeys[unitkey::pressure], u.pressure);
        w.member(unitkeys[unitkey::rate], u.rate);
        w.close('}');
    }
    w.key(documentkey);
    w.open('[');
    return out;
}

// The settings of the standard ascent, each null when not given.
void standardsettings(jsonwriter& w, const settings& set)
{
    const auto givenornull = [&w](std::string_view key, float value) {
        w.key(key);
        if (value > 0.0f)
            w.decimal(value);
        else
            w.null();
    };
    w.member(settingkeys[settingkey::units], systemname(set.metric));
    givenornull(settingkeys[settingkey::water], set.density);
    givenornull(settingkeys[settingkey::surface], set.surfacembar);
    w.key(settingkeys[settingkey::laststop]);
    if (set.laststop > 0)
        w.number(set.laststop);
    else
        w.null();
    const auto minutesornull = [&w](std::string_view key, bool given, int minutes) {
        w.key(key);
        if (given)
            w.number(minutes);
        else
            w.null();
    };
    minutesornull(settingkeys[settingkey::switchtime], set.switchgiven, set.switchminutes);
    minutesornull(settingkeys[settingkey::safetystop], set.safetygiven, set.safetyminutes);
    givenornull(settingkeys[settingkey::decorate], set.decorate);
}

// A table's piece appended to `out` laid out by `layout`, which keeps the
// digits of decimals from table to table: `index` counts the tables from 0,
// `shape` gives the keys of travel and gradient factors and of the
// standard ascent, and the units.
void appendjson(std::string* out, const tableout& t, std::size_t index, const csvshape& shape, jsonwriter* layout)
{
    const plantable& p = t.table;
    const bool rules = shape.rules;
    const tablestyle style = shape.style();
    out->append(index > 0 ? ",\n    " : "\n    ");
    // The table is an element of the list of tables, two levels deep.
    jsonwriter& w = *layout;
    w.start(out, 2);
    const auto givenornull = [&w](int value) {
        if (value > 0)
            w.number(value);
        else
            w.null();
    };
    w.open('{');
    w.key(tablekeys[tablekey::contingency]);
    if (t.kind == variant::plan) {
        w.null();
    } else {
        w.open('{');
        w.member(contingencykeys[contingencykey::kind], kindname(t.kind));
        if (t.kind == variant::deeper || t.kind == variant::both)
            w.member(feetkey(style.metric), t.feet);
        if (t.kind == variant::longer || t.kind == variant::both)
            w.member(contingencykeys[contingencykey::minutes], t.minutes);
        if (t.kind == variant::lostgas)
            w.member(contingencykeys[contingencykey::slot], slotletter(t.lostslot));
        w.close('}');
        w.member(tablekeys[tablekey::heading], t.heading);
    }
    w.member(tablekeys[tablekey::failed], t.failed);
    if (!t.failed) {
        w.key(tablekeys[tablekey::settings]);
        w.open('{');
        if (p.given.model == zhl16c_model)
            w.member(settingkeys[settingkey::model], zhl16cname);
        else
            w.member(settingkeys[settingkey::model], p.given.model);
        w.member(settingkeys[settingkey::bias], biasname(p.given.biasindex));
        if (style.metric)
            w.member(settingkeys[settingkey::rate], datalitres(p.resolved.rate));
        else
            w.member(settingkeys[settingkey::rate], p.resolved.rate);
        w.member(settingkeys[settingkey::po2], p.resolved.po2);
        if (rules) {
            w.key(settingkeys[settingkey::descent]);
            givenornull(p.given.descent);
            w.key(settingkeys[settingkey::ascent]);
            givenornull(p.given.ascent);
            w.key(settingkeys[settingkey::gflow]);
            givenornull(p.given.gflow);
            w.key(settingkeys[settingkey::gfhigh]);
            givenornull(p.given.gfhigh);
        }
        if (shape.units)
            standardsettings(w, p.given);
        w.close('}');
        w.key(tablekeys[tablekey::lines]);
        w.open('[');
        const lineframe frame(w.indent());
        for (const planrow& r : p.rows) {
            w.item();
            if (linequickly(out, &w, frame, r, rules))
                continue;
            w.open('{');
            w.member(linekeys[linekey::depth], r.depth);
            w.member(linekeys[linekey::runtime], r.runtime);
            w.member(linekeys[linekey::minutes], r.minutes);
            w.member(linekeys[linekey::slot], slotletter(r.slot));
            w.member(linekeys[linekey::gas], r.gas);
            w.member(linekeys[linekey::o2], r.o2);
            w.member(linekeys[linekey::he], r.he);
            w.member(linekeys[linekey::stop], r.stop);
            w.member(linekeys[linekey::line], r.line);
            if (rules)
                w.member(linekeys[linekey::travel], r.travel);
            w.close('}');
        }
        w.close(']');
        w.key(tablekeys[tablekey::gases]);
        w.open('[');
        for (const gasuse& g : p.gases) {
            w.item();
            w.open('{');
            w.member(gaskeys[gaskey::slot], slotletter(g.slot));
            w.member(gaskeys[gaskey::gas], g.name);
            if (style.metric)
                w.member(cuftkey.metric, datalitres(g.cuft));
            else
                w.member(gaskeys[gaskey::cuft], g.cuft);
            w.close('}');
        }
        w.close(']');
        if (!t.carried.empty()) {
            w.key(tablekeys[tablekey::cylinders]);
            cylinderlist(w, t.carried, style);
        }
        w.member(tablekeys[tablekey::cns], p.cns);
        if (t.otu)
            w.member(tablekeys[tablekey::otu], *t.otu);
        w.key(tablekeys[tablekey::warnings]);
        w.open('[');
        for (const std::string& warning : t.warnings)
            w.stringitem(warning);
        w.close(']');
        w.member(tablekeys[tablekey::line], p.line);
        w.key(tablekeys[tablekey::text]);
        w.open('[');
        for (const std::string& line : p.text)
            w.stringitem(line);
        w.close(']');
    }
    w.close('}');
}

// The same with a layout of its own.
void appendjson(std::string* out, const tableout& t, std::size_t index, const csvshape& shape)
{
    jsonwriter w(out, 2);
    appendjson(out, t, index, shape, &w);
}

// The document's closing, after `count` tables.
std::string jsonclosing(std::size_t count)
{
    return count > 0 ? "\n  ]\n}\n" : "]\n}\n";
}

// The JSON written a table at a time, the opening first and the closing at
// finish(), each table into one buffer that serves every table, laid out by
// one writer that keeps the digits of decimals.
class jsondocument final : public documentwriter {
public:
    jsondocument(textsink& document, const csvshape& shape) : out(document), keys(shape)
    {
        out.write(jsonopening(keys));
    }
    void add(std::span<const tableout> group) override;
    void finish() override { out.write(jsonclosing(count)); }

private:
    textsink& out;
    csvshape keys;          // the keys of travel, gradient factors and the standard ascent, and the units
    std::size_t count = 0;  // tables so far
    std::string piece;      // a table's text as it is written
    jsonwriter layout{&piece, 2};
};

void jsondocument::add(std::span<const tableout> group)
{
    for (const tableout& t : group) {
        piece.clear();
        appendjson(&piece, t, count++, keys, &layout);
        out.write(piece);
    }
}

}  // namespace

std::string writejson(const std::vector<tableout>& tables)
{
    const tablestyle units = unitsgiven(tables);
    csvshape shape;
    shape.rules = rulesgiven(tables);
    shape.units = units.named;
    shape.metric = units.metric;
    std::string out = jsonopening(shape);
    for (std::size_t i = 0; i < tables.size(); ++i)
        appendjson(&out, tables[i], i, shape);
    return out + jsonclosing(tables.size());
}

std::unique_ptr<documentwriter> makejsonwriter(textsink& document, const csvshape& shape)
{
    return std::make_unique<jsondocument>(document, shape);
}

}  // namespace writers

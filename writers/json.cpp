#include "writers/json.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstring>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "writers/tablefields.h"

namespace writers {

using namespace planning;

namespace {

std::string slotname(int slot) { return std::string(slotletter(slot)); }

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

std::string jsonopening()
{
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
    enum piece : std::size_t { depth, runtime, minutes, slotname, gas, o2, he, stop, line, travel, end, pieces };

    explicit lineframe(std::size_t outer)
    {
        static constexpr std::string_view keys[end] = {"{",     ",\"runtime\": ", ",\"minutes\": ", ",\"slot\": \"",
                                                        "\",\"gas\": \"", "\",\"o2\": ",      ",\"he\": ",
                                                        ",\"stop\": ", ",\"line\": ",      ",\"travel\": "};
        const std::size_t inner = std::min<std::size_t>(outer + 2, slot - 16);
        for (std::size_t p = 0; p < end; ++p) {
            // The first piece opens the object before its first key.
            std::string_view before = keys[p], key = "\"depth\": ";
            if (p != depth) {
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
        std::memset(text[end] + n, ' ', inner - 2);
        n += inner - 2;
        text[end][n++] = '}';
        length[end] = n;
    }

    // Piece `p` at `at`, which has a slot's room; the chars it took.
    std::size_t put(char* at, piece p) const
    {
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
    out->append(text, length);
    return true;
}

}  // namespace

void appendjson(std::string* out, const tableout& t, std::size_t index, bool rules)
{
    jsonwriter w(out, 2);
    appendjson(out, t, index, rules, &w);
}

void appendjson(std::string* out, const tableout& t, std::size_t index, bool rules, jsonwriter* layout)
{
    const plantable& p = t.table;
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
    w.key("contingency");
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
        const lineframe frame(w.indent());
        for (const planrow& r : p.rows) {
            w.item();
            if (linequickly(out, &w, frame, r, rules))
                continue;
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
            w.raw(cylinderlist(t.carried).dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
        }
        w.key("cns");
        w.decimal(p.cns);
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
    appendjson(&out, t, index, rules);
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
        appendjson(&out, tables[i], i, rules);
    return out + jsonclosing(tables.size());
}

jsondocument::jsondocument(textsink& document, bool rules) : out(document), keys(rules)
{
    out.write(jsonopening());
}

void jsondocument::add(std::span<const tableout> group)
{
    for (const tableout& t : group) {
        piece.clear();
        appendjson(&piece, t, count++, keys, &layout);
        out.write(piece);
    }
}

void jsondocument::finish()
{
    out.write(jsonclosing(count));
}

}  // namespace writers

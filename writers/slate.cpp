#include "writers/slate.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <string_view>
#include <utility>

#include "writers/tablefields.h"

namespace writers {

using namespace planning;

namespace {

// The widest a slate's line may be.
constexpr std::size_t slate_width = 80;
constexpr std::string_view gap = "  ";

// A column's short title: what the contingency changes, its depth in the
// unit of `units`.
std::string titleof(const tableout& t, int plan, const unitnames& units)
{
    const std::string feet = std::to_string(t.feet) + units.depth, minutes = std::to_string(t.minutes) + "min";
    std::string title;
    switch (t.kind) {
    case variant::plan: title.append("Plan ").append(std::to_string(plan)); break;
    case variant::deeper: title.append("+").append(feet); break;
    case variant::longer: title.append("+").append(minutes); break;
    case variant::both: title.append("+").append(feet).append(" +").append(minutes); break;
    case variant::lostgas: title.append("lost gas ").push_back(static_cast<char>('a' + t.lostslot)); break;
    }
    return title;
}

std::string padleft(const std::string& text, std::size_t width)
{
    return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
}

// The run time at the surface, as the table prints it: with an ascent rate
// the summary's "Surface at N min", otherwise the last line's run time.
int surfaceof(const plantable& t)
{
    return t.timeline.empty() ? 0 : t.timeline.back().printed;
}

// One table's column: its title, a line per plan line ("DEPTHft RUNTIME'"
// and the slot of a gas first breathed there), and the totals at its foot,
// depths and volumes in the units of `style`.
struct column {
    std::vector<std::string> head, rows, foot;

    std::size_t width() const
    {
        std::size_t w = 0;
        for (const auto* part : {&head, &rows, &foot})
            for (const std::string& line : *part)
                w = std::max(w, line.size());
        return w;
    }
};

column columnof(const tableout& t, int plan, const tablestyle& style)
{
    const unitnames units = unitnamesof(style);
    column c{{titleof(t, plan, units)}, {}, {}};
    if (t.failed) {
        c.rows.emplace_back("no table");
        return c;
    }
    const plantable& table = t.table;
    std::size_t depthwidth = 1, timewidth = 1;
    for (const planrow& r : table.rows) {
        depthwidth = std::max(depthwidth, std::to_string(r.depth).size());
        timewidth = std::max(timewidth, std::to_string(r.runtime).size());
    }
    std::string last;
    for (const planrow& r : table.rows) {
        const bool change = r.gas != last;
        last = r.gas;
        std::string row = padleft(std::to_string(r.depth), depthwidth);
        row.append(units.depth).append(" ").append(padleft(std::to_string(r.runtime), timewidth)).append("'");
        if (change)
            row.append(" ").push_back(static_cast<char>('a' + r.slot));
        c.rows.push_back(row);
    }
    c.foot.push_back("run " + std::to_string(surfaceof(table)) + "'");
    // Rounded as the table's summary rounds them.
    char total[64];
    std::snprintf(total, sizeof total, "CNS %.0f%%", static_cast<double>(table.cns) * 100.0);
    c.foot.emplace_back(total);
    for (const gasuse& g : table.gases) {
        std::snprintf(total, sizeof total, "%c %.0f%s", 'a' + g.slot, volumein(style, static_cast<double>(g.cuft)),
                      style.metric ? "l" : "cuft");
        c.foot.emplace_back(total);
    }
    return c;
}

// Columns side by side, each padded to its widest line: the titles, a
// rule, the plan lines, a rule, the totals, each part as long as the
// longest of the block.
std::string block(const std::vector<column>& columns)
{
    std::vector<std::size_t> widths;
    std::size_t rows = 0, foot = 0;
    for (const column& c : columns) {
        widths.push_back(c.width());
        rows = std::max(rows, c.rows.size());
        foot = std::max(foot, c.foot.size());
    }
    std::string out;
    const auto lines = [&](auto part, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            std::string line;
            for (std::size_t k = 0; k < columns.size(); ++k) {
                const std::vector<std::string>& cells = columns[k].*part;
                const std::string cell = i < cells.size() ? cells[i] : std::string();
                if (k > 0)
                    line.append(gap);
                line.append(cell).append(widths[k] - cell.size(), ' ');
            }
            while (!line.empty() && line.back() == ' ')
                line.pop_back();
            out.append(line).push_back('\n');
        }
    };
    const auto rule = [&] {
        std::string line;
        for (std::size_t k = 0; k < columns.size(); ++k)
            line.append(k > 0 ? gap : "").append(widths[k], '-');
        out.append(line).push_back('\n');
    };
    lines(&column::head, 1);
    rule();
    lines(&column::rows, rows);
    if (foot > 0) {
        rule();
        lines(&column::foot, foot);
    }
    return out;
}

// The gases of the plan lines, by slot, as words of the key.
std::vector<std::string> keyof(std::span<const tableout> tables)
{
    std::vector<std::pair<int, std::string>> gases;
    for (const tableout& t : tables)
        for (const planrow& r : t.table.rows)
            if (!t.failed && std::find(gases.begin(), gases.end(), std::pair(r.slot, r.gas)) == gases.end())
                gases.emplace_back(r.slot, r.gas);
    std::sort(gases.begin(), gases.end());
    std::vector<std::string> words;
    words.reserve(gases.size());
    for (const auto& [slot, name] : gases)
        words.push_back(std::string(1, static_cast<char>('a' + slot)) + " " + name);
    return words;
}

// One plan's blocks: its settings' caption when its file names them, as
// many columns to a block as fit the width, then the key of the gases'
// slots, wrapped to the width. The plan's units are those of every column,
// a contingency without a table's too.
std::string planslate(std::span<const tableout> tables, int plan)
{
    const tablestyle style = tablestyleof(tables.front().table.given);
    std::string out;
    if (style.named)
        out.append(settingscaption(style)).push_back('\n');
    std::vector<column> columns;
    std::size_t used = 0;
    bool blocks = false;
    const auto flush = [&] {
        if (blocks)
            out += "\n";
        blocks = true;
        out += block(columns);
        columns.clear();
        used = 0;
    };
    for (const tableout& t : tables) {
        column c = columnof(t, plan, style);
        const std::size_t w = c.width();
        if (!columns.empty() && used + gap.size() + w > slate_width)
            flush();
        used += (columns.empty() ? 0 : gap.size()) + w;
        columns.push_back(std::move(c));
    }
    flush();
    // The key's words after "gases:", and on its further lines after a blank.
    std::string line("gases:");
    for (const std::string& word : keyof(tables)) {
        if (line.size() + 2 + word.size() > slate_width) {
            out.append(line).push_back('\n');
            line.assign(1, ' ');
        } else {
            line.append(2, ' ');
        }
        line.append(word);
    }
    return out.append(line).append("\n");
}

// The blocks of each plan as it comes, counting the plans for their titles.
class slatewriter final : public documentwriter {
public:
    slatewriter(textsink& document, bool printing) : out(document), job(printing) {}

    void add(std::span<const tableout> group) override
    {
        const std::string slate = planslate(group, ++plans);
        if (plans > 1 && !job)
            out.write("\n");
        out.write(slate);
        if (job)
            out.write("\f");
    }

    void finish() override {}

private:
    textsink& out;
    bool job;
    int plans = 0;  // so far
};

}  // namespace

std::unique_ptr<documentwriter> makeslatewriter(textsink& document, bool printing)
{
    return std::make_unique<slatewriter>(document, printing);
}

std::string writeslate(const std::vector<tableout>& tables)
{
    std::string out;
    stringsink document(out);
    slatewriter writer(document, false);
    writeall(writer, tables);
    return out;
}

}  // namespace writers

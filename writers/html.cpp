/*
 * Builds the dive brief as a stream: the page head is written when the writer is made, each group
 * of tables becomes one section, and finish() closes the page. A section holds the plan's title,
 * settings, table, notes and profile, then a grid of its contingencies, then the gas plans. The
 * helpers append to the writer's one buffer, so the order of the calls is the order on the page.
 * They escape the text that comes from the tables and write their own markup as it is.
 */
#include "writers/html.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <string_view>

#include "planning/gasplan.h"
#include "tabletext/numbertext.h"
#include "writers/gasplantext.h"
#include "writers/markup.h"
#include "writers/svg.h"
#include "writers/tablefields.h"

namespace writers {

using namespace planning;
using namespace tabletext;

namespace {

// Each plan begins a page, its contingencies the page after; no table, card
// or picture is split across pages, on A4 as on Letter.
constexpr const char* page_head =
    "<!DOCTYPE html>\n"
    "<html lang=\"en\">\n"
    "<head>\n"
    "<meta charset=\"utf-8\">\n"
    "<title>Dive brief</title>\n"
    "<style>\n"
    "@page { margin: 12mm; }\n"
    "body { font-family: sans-serif; font-size: 10pt; color: #000000; background: #ffffff; margin: 0 auto; max-width: 186mm; }\n"
    "section.plan { break-before: page; }\n"
    "section.plan:first-of-type { break-before: auto; }\n"
    "section.plan + section.plan { margin-top: 10mm; }\n"
    "h1 { font-size: 15pt; margin: 0 0 3mm; }\n"
    "h2 { font-size: 11pt; margin: 3mm 0 2mm; }\n"
    "h3 { font-size: 8pt; margin: 0 0 1mm; }\n"
    "pre { font-size: 9pt; margin: 0; break-inside: avoid; }\n"
    ".top { display: flex; gap: 8mm; align-items: flex-start; break-inside: avoid; }\n"
    "table.settings { border-collapse: collapse; break-inside: avoid; }\n"
    "table.settings th { text-align: left; padding: 0 3mm 0 0; font-weight: normal; color: #444444; }\n"
    "ul.notes { margin: 2mm 0; padding-left: 5mm; color: #a00000; break-inside: avoid; }\n"
    ".profile { break-inside: avoid; margin-top: 3mm; }\n"
    ".profile svg { width: 100%; height: auto; display: block; }\n"
    ".contingencies { break-before: page; display: grid; grid-template-columns: repeat(3, 1fr); gap: 4mm; }\n"
    ".contingency { break-inside: avoid; border: 0.3mm solid #999999; padding: 2mm; }\n"
    ".contingency pre { font-size: 7.5pt; }\n"
    ".gases { break-inside: avoid; margin-top: 3mm; }\n"
    ".gases pre { font-size: 7.5pt; }\n"
    "</style>\n"
    "</head>\n"
    "<body>\n";

// Only the value is escaped: a name goes into the page as it stands, so it must be a literal
// without markup characters.
void row(textout& out, std::string_view name, const std::string& value)
{
    out += "<tr><th>";
    out += name;
    out += "</th><td>";
    out += markupescape(value, apostrophe::numeric);
    out += "</td></tr>\n";
}

// The settings of a table, and of the standard ascent those its file gives,
// in the units of the table.
void settingsof(textout& out, const tableout& t)
{
    const plantable& p = t.table;
    const settings& set = p.given;
    const tablestyle style = tablestyleof(set);
    const unitnames units = unitnamesof(style);
    const std::string speed = std::string(" ") + units.depth + "/min";
    out += "<table class=\"settings\">\n";
    row(out, "model", modelname(set.model));
    row(out, "bias", std::string(biasname(set.biasindex)));
    // The rate is the resolved one, not the one given; a metric table has it converted first, so
    // that the number agrees with the unit put after it.
    const std::string rate = style.metric ? plain(datalitres(p.resolved.rate)) : plain(p.resolved.rate);
    row(out, "rate", rate + " " + units.rate);
    row(out, "PO2 on decompression", plain(p.resolved.po2) + " atm");
    // Zero stands for not given in the numeric settings, so such a row is left out rather than
    // shown as 0.
    if (set.descent > 0)
        row(out, "descent", std::to_string(set.descent) + speed);
    if (set.ascent > 0)
        row(out, "ascent", std::to_string(set.ascent) + speed);
    if (style.gflow > 0)
        row(out, "gradient factors", std::to_string(style.gflow) + "/" + std::to_string(style.gfhigh));
    // A table whose style names no units stops here, even if some of the settings below hold a
    // value.
    if (style.named) {
        row(out, "units", std::string(units.system) + ": " + units.depth + ", " + units.volume + ", " + units.pressure);
        if (set.density > 0.0f)
            row(out, "water", plain(set.density) + " kg/l");
        if (set.surfacembar > 0.0f)
            row(out, "surface", plain(set.surfacembar) + " mbar");
        if (set.laststop > 0)
            row(out, "last stop", std::to_string(set.laststop) + " " + units.depth);
        // The switch and the safety stop carry a flag of their own, so a given 0 min is still
        // shown, unlike a zero in the rows above.
        if (set.switchgiven)
            row(out, "gas switch", std::to_string(set.switchminutes) + " min");
        if (set.safetygiven)
            row(out, "safety stop", std::to_string(set.safetyminutes) + " min");
        if (set.decorate > 0.0f)
            row(out, "rate on decompression", plain(set.decorate) + " " + units.rate);
    }
    // Rounded to a whole number, halves away from zero: 27.5 shows as 28.
    if (t.otu)
        row(out, "OTU", std::to_string(std::lround(static_cast<double>(*t.otu))));
    out += "</table>\n";
}

void printed(textout& out, const plantable& p)
{
    out += "<pre>";
    for (const std::string& line : p.text) {
        out += markupescape(line, apostrophe::numeric);
        out += '\n';
    }
    out += "</pre>\n";
}

// The gas plan of a table that has cylinders, as the text tables print it.
void gasblock(textout& out, const tableout& t)
{
    if (t.carried.empty())
        return;
    out += "<pre class=\"gasplan\">";
    // The gas plan's text begins with an empty line, and HTML drops a newline that comes straight
    // after the pre tag, so no gap shows under the heading.
    out += markupescape(gasplantext(t.carried, tablestyleof(t.table.given)), apostrophe::numeric);
    out += "</pre>\n";
}

// An empty list gives a sentence of its own, so that a plan without warnings says so; add() calls
// this for a contingency only when it has some.
void notes(textout& out, const tableout& t)
{
    if (t.warnings.empty()) {
        out += "<p class=\"notes\">No safety notes.</p>\n";
        return;
    }
    out += "<ul class=\"notes\">\n";
    for (const std::string& w : t.warnings) {
        out += "<li>warning: ";
        out += markupescape(w, apostrophe::numeric);
        out += "</li>\n";
    }
    out += "</ul>\n";
}

// The page written as each plan comes, counting the plans for their titles.
class htmlwriter final : public documentwriter {
public:
    explicit htmlwriter(textsink& document);
    void add(std::span<const tableout> group) override;
    void finish() override;

private:
    // Keeps a reference to the sink, which must therefore outlive the writer.
    textout out;
    int plans = 0;  // so far
};

// The head goes out before any group, so a run without tables still gives a complete page once
// finish() is called.
htmlwriter::htmlwriter(textsink& document) : out(document) { out += page_head; }

// The group must not be empty, as its first table is read at once. That table gets the title and
// the full layout, and those after it are treated as contingencies.
void htmlwriter::add(std::span<const tableout> group)
{
    const tableout& plan = group.front();
    // Counted before the test for failure, so a plan that failed still takes its number: if the
    // second of three fails, the last is still counted as 3. A group that begins without a plan
    // leaves the count as it was.
    if (plan.kind == variant::plan)
        ++plans;
    const std::string title = tabletitle(plan, plans);
    out += "<section class=\"plan\">\n<h1>";
    out += markupescape(title, apostrophe::numeric);
    out += "</h1>\n";
    // A failed plan keeps its section and title but has no settings, table, notes or profile; its
    // contingencies still follow.
    if (!plan.failed) {
        out += "<div class=\"top\">\n";
        settingsof(out, plan);
        printed(out, plan.table);
        out += "</div>\n";
        notes(out, plan);
        out += "<div class=\"profile\">\n";
        svgpanel(out, plan, title);
        out += "</div>\n";
    }
    if (group.size() > 1) {
        out += "<div class=\"contingencies\">\n";
        for (const tableout& c : group.subspan(1)) {
            out += "<div class=\"contingency\">\n<h3>";
            out += markupescape(c.heading, apostrophe::numeric);
            out += "</h3>\n";
            // A failed contingency keeps its card with the heading alone.
            if (!c.failed) {
                printed(out, c.table);
                if (!c.warnings.empty())
                    notes(out, c);
            }
            out += "</div>\n";
        }
        out += "</div>\n";
    }
    // The gas plans are as wide as the text tables print them: after the
    // contingencies' grid, the plan's (which names its worst contingency)
    // first.
    for (std::size_t k = 0; k < group.size(); ++k) {
        const tableout& c = group[k];
        // Skipped before the div is opened, so that no heading stands over an empty block.
        if (c.failed || c.carried.empty())
            continue;
        out += "<div class=\"gases\">\n<h3>";
        // The first table is headed by the numbered title made above, the others by their own
        // headings.
        out += markupescape(k == 0 ? title : c.heading, apostrophe::numeric);
        out += "</h3>\n";
        gasblock(out, c);
        out += "</div>\n";
    }
    out += "</section>\n";
}

void htmlwriter::finish()
{
    out += "</body>\n</html>\n";
    // The buffer passes text on by itself only at 64 KiB and does not flush when destroyed, so
    // without this call the end of the page, or the whole of a short one, would be lost.
    out.flush();
}

}  // namespace

std::unique_ptr<documentwriter> makehtmlwriter(textsink& document)
{
    return std::make_unique<htmlwriter>(document);
}

// The sink appends to the local string, which is complete only after writeall() has called
// finish(); the return must stay after it.
std::string writehtml(const std::vector<tableout>& tables)
{
    std::string out;
    stringsink document(out);
    htmlwriter writer(document);
    writeall(writer, tables);
    return out;
}

}  // namespace writers

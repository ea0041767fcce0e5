#include "writers/svg.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>

#include "writers/markup.h"
#include "writers/tablefields.h"

namespace writers {

using namespace planning;

namespace {

// The panel's layout in pixels: the plot of depth against time, under it
// the heat map of the compartments, one row each, and its legend.
constexpr double width = 800.0;
constexpr double left = 64.0;
constexpr double plotwidth = 712.0;
constexpr double plottop = 40.0;
constexpr double plotheight = 280.0;
constexpr double heattop = plottop + plotheight + 48.0;
constexpr double rowheight = 9.0;
constexpr double failedheight = 60.0;

constexpr const char* profilecolour = "#1f4e9c";
constexpr const char* ceilingcolour = "#c0392b";

// A number as the document writes it: at most three decimals, no trailing
// zeros, in the C locale whatever the user's.
std::string num(double value)
{
    if (!std::isfinite(value))
        return "0";
    char text[64];
    const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 3);
    std::string s(text, written.ptr);
    while (s.back() == '0')
        s.pop_back();
    if (s.back() == '.')
        s.pop_back();
    return s == "-0" ? "0" : s;
}

// The step of an axis's grid: the first of `steps` that divides `extent`
// into at most `most` parts; the extent is then a whole number of steps.
double gridstep(double extent, int most)
{
    static constexpr double steps[] = {1, 2, 5, 10, 20, 25, 50, 100, 200, 250, 500, 1000, 2000, 2500, 5000, 10000};
    for (const double s : steps)
        if (extent / s <= most)
            return s;
    return std::ceil(extent / most / 10000.0) * 10000.0;
}

double roundup(double value, double step) { return std::max(step, std::ceil(value / step) * step); }

struct point {
    double minutes;
    double depth;  // in the table's unit
};

// A sample's ceiling as the plot draws it: ZH-L16C's is above the surface, a
// negative depth, while the tissues would tolerate less than the surface's
// pressure, and is drawn at the surface.
double ceilingof(const modelsample& s) { return std::max(0.0, static_cast<double>(s.ceiling)); }

// A depth of the timeline in the unit of a table of `style`.
double depthin(const tablestyle& style, units::depth d) { return style.metric ? d.inmetres() : d.infeet(); }

// The profile, on the run times the table prints: the surface at 0, then
// each line reached (its run time less the minutes held there) and left
// (its run time), then the surface after the travel up to it; the travel
// between them is the slope from one to the next, a vertical edge when it
// takes no time.
std::vector<point> profileof(const plantable& t, const tablestyle& style)
{
    std::vector<point> points{{0.0, 0.0}};
    double end = 0.0;
    double travel = 0.0;         // minutes of the travel before the line being read
    units::duration linestart;   // its first segment's start
    bool online = false, lines = false;
    for (const divesegment& s : t.timeline) {
        if (!online) {
            linestart = s.start;
            travel = 0.0;
            online = true;
        }
        switch (s.kind) {
        case segmentkind::descent:
        case segmentkind::ascent: {
            // The minutes the plan line has for it: its depth at the plan's rate.
            const int rate = s.kind == segmentkind::descent ? t.given.descent : t.given.ascent;
            if (rate > 0)
                travel = std::abs(depthin(style, s.to) - depthin(style, s.from)) / rate;
            break;
        }
        case segmentkind::level:
        case segmentkind::stop: {
            // A stop holds its whole minutes; a level's whole minutes hold the
            // travel to it.
            const double held = s.kind == segmentkind::stop
                                    ? std::round(s.end.inminutes() - s.start.inminutes())
                                    : std::round(s.end.inminutes() - linestart.inminutes()) - travel;
            const double depth = depthin(style, s.to);
            points.push_back({s.printed - held, depth});
            points.push_back({static_cast<double>(s.printed), depth});
            end = s.printed;
            online = false;
            lines = true;
            break;
        }
        case segmentkind::surface:
            if (lines)
                points.push_back({end + travel, 0.0});
            break;
        case segmentkind::gasswitch:
            break;
        }
    }
    return points;
}

// The heat map's colour of a compartment's load against its limit, in
// tenths as the tissue graph draws its bars: blue below the baseline,
// through yellow to red at the limit, darker past it up to twice the limit.
const char* heatcolour(float load, float limit)
{
    static constexpr const char* colours[22] = {
        "#2c7bb6", "#4a91c2", "#69a7cf", "#88bddb", "#a7d3e7", "#c6e9f3", "#e4f2c6", "#fdf2a5", "#fdd27e",
        "#fbb05c", "#ee6a3b", "#d7191c", "#cf1720", "#c61524", "#bd1327", "#b4112a", "#aa0f2c", "#a00d2e",
        "#960b2f", "#8c0930", "#820731", "#780532"};
    const double tenths = std::ceil(static_cast<double>(load) / static_cast<double>(limit) * 10.0);
    if (!(tenths > 0.0))
        return colours[0];
    return colours[tenths > 21.0 ? 21 : static_cast<int>(tenths)];
}

double panelheight(const tableout& t)
{
    if (t.failed)
        return failedheight;
    const int rows = t.table.given.model == 12 ? 12 : 16;
    return heattop + rows * rowheight + 44.0;
}

// Appends each part to `out`.
template <class... Parts>
void put(textout& out, const Parts&... parts)
{
    (out.append(parts), ...);
}

void text(textout& out, double x, double y, std::string_view anchor, std::string_view cls, std::string_view body)
{
    put(out, "<text x=\"", num(x), "\" y=\"", num(y), "\"");
    if (!anchor.empty())
        put(out, " text-anchor=\"", anchor, "\"");
    if (!cls.empty())
        put(out, " class=\"", cls, "\"");
    put(out, ">", markupescape(body, apostrophe::numeric), "</text>\n");
}

void line(textout& out, double x1, double y1, double x2, double y2, std::string_view stroke)
{
    put(out, "<line x1=\"", num(x1), "\" y1=\"", num(y1), "\" x2=\"", num(x2), "\" y2=\"", num(y2), "\" stroke=\"", stroke,
        "\"/>\n");
}

void rect(textout& out, double x, double y, double w, double h, std::string_view fill)
{
    put(out, "<rect x=\"", num(x), "\" y=\"", num(y), "\" width=\"", num(w), "\" height=\"", num(h), "\" fill=\"", fill,
        "\"/>\n");
}

// One table's panel, its top at 0: the settings' caption at the right of
// the title when the table names them.
void panel(textout& out, const tableout& t, std::string_view title)
{
    text(out, left, 22.0, "", "title", title);
    if (t.failed) {
        text(out, left, 44.0, "", "", "no table");
        return;
    }
    const plantable& table = t.table;
    const tablestyle style = tablestyleof(table.given);
    if (style.named)
        text(out, left + plotwidth, 22.0, "end", "settings", settingscaption(style));
    const std::vector<point> profile = profileof(table, style);
    double lastminute = 1.0, deepest = 10.0;
    for (const point& p : profile) {
        lastminute = std::max(lastminute, p.minutes);
        deepest = std::max(deepest, p.depth);
    }
    for (const modelsample& s : table.samples) {
        lastminute = std::max(lastminute, s.runtime);
        deepest = std::max(deepest, ceilingof(s));
    }
    const double timestep = gridstep(lastminute, 12), depthstep = gridstep(deepest, 8);
    const double minutes = roundup(lastminute, timestep), depths = roundup(deepest, depthstep);
    const double sx = plotwidth / minutes, sy = plotheight / depths;
    const auto px = [&](double m) { return left + m * sx; };
    const auto py = [&](double f) { return plottop + f * sy; };

    // The grid, its labels and the axes' names.
    put(out, "<g class=\"grid\" font-size=\"10\">\n");
    for (double m = 0.0; m <= minutes; m += timestep) {
        line(out, px(m), plottop, px(m), plottop + plotheight, "#dddddd");
        text(out, px(m), plottop + plotheight + 14.0, "middle", "minutes", num(m));
    }
    for (double f = 0.0; f <= depths; f += depthstep) {
        line(out, left, py(f), left + plotwidth, py(f), "#dddddd");
        text(out, left - 6.0, py(f) + 3.5, "end", style.metric ? "metres" : "feet", num(f));
    }
    put(out, "</g>\n<rect class=\"frame\" x=\"", num(left), "\" y=\"", num(plottop), "\" width=\"", num(plotwidth),
        "\" height=\"", num(plotheight), "\" fill=\"none\" stroke=\"#555555\"/>\n");
    text(out, left + plotwidth / 2.0, plottop + plotheight + 30.0, "middle", "axis", "run time (min)");
    const std::string middle = num(plottop + plotheight / 2.0);
    put(out, "<text x=\"14\" y=\"", middle, "\" text-anchor=\"middle\" class=\"axis\" transform=\"rotate(-90 14 ", middle,
        ")\">depth (", unitnamesof(style).depth, ")</text>\n");

    // The ceiling from the surface at the start, then the profile over it.
    const auto at = [&](double m, double f) {
        std::string xy = num(px(m));
        xy.push_back(',');
        return xy.append(num(py(f)));
    };
    put(out, "<polyline class=\"ceiling\" fill=\"none\" stroke=\"", ceilingcolour,
        "\" stroke-width=\"1.5\" stroke-dasharray=\"5 3\" points=\"", at(0.0, 0.0));
    for (const modelsample& s : table.samples)
        put(out, " ", at(s.runtime, ceilingof(s)));
    put(out, "\"/>\n<polyline class=\"profile\" fill=\"none\" stroke=\"", profilecolour,
        "\" stroke-width=\"2.5\" stroke-linejoin=\"round\" points=\"");
    for (std::size_t i = 0; i < profile.size(); ++i)
        put(out, i == 0 ? "" : " ", at(profile[i].minutes, profile[i].depth));
    put(out, "\"/>\n");

    // Each stop's label above its line, each gas where it is first breathed,
    // its name below the mark, or above it in the lowest part of the plot.
    std::string last;
    for (std::size_t i = 0; i < table.rows.size(); ++i) {
        const planrow& r = table.rows[i];
        const point reached = profile[1 + 2 * i];
        if (r.stop)
            text(out, px((reached.minutes + r.runtime) / 2.0), py(r.depth) - 4.0, "middle", "stop",
                 std::to_string(r.depth) + unitnamesof(style).depth + " " + std::to_string(r.minutes) + "'");
        if (r.gas != last) {
            const double x = px(reached.minutes), y = py(r.depth);
            put(out, "<circle class=\"gas\" cx=\"", num(x), "\" cy=\"", num(y),
                "\" r=\"4\" fill=\"#ffffff\" stroke=\"#2e7d32\" stroke-width=\"2\"/>\n");
            text(out, x + 6.0, y > plottop + plotheight * 0.8 ? y - 7.0 : y + 13.0, "", "gasname", r.gas);
            last = r.gas;
        }
    }

    // The heat map: a row per compartment, fastest on top, a cell per sample
    // from the sample before it, on the plot's time axis.
    const int rows = table.given.model == 12 ? 12 : 16;
    text(out, left, heattop - 4.0, "", "axis", "compartments, load against the limit");
    for (int i = 0; i < rows; i += rows - 1)
        text(out, left - 6.0, heattop + (i + 1) * rowheight - 1.0, "end", "", std::to_string(i + 1));
    put(out, "<g class=\"heat\" shape-rendering=\"crispEdges\">\n");
    for (int i = 0; i < rows; ++i) {
        double from = 0.0;
        for (const modelsample& s : table.samples) {
            if (i < s.compartments)
                rect(out, px(from), heattop + i * rowheight, px(s.runtime) - px(from), rowheight,
                     heatcolour(s.load[i], s.limit[i]));
            from = s.runtime;
        }
    }
    put(out, "</g>\n");

    // The legend: the colours in tenths of the limit.
    const double legendtop = heattop + rows * rowheight + 12.0;
    put(out, "<g class=\"legend\" font-size=\"10\">\n");
    for (int k = 0; k <= 21; ++k)
        rect(out, left + k * 14.0, legendtop, 14.0, 10.0, heatcolour(static_cast<float>(k) / 10.0f, 1.0f));
    for (int k = 0; k <= 20; k += 5)
        text(out, left + k * 14.0 + 7.0, legendtop + 22.0, "middle", "", std::to_string(k * 10) + "%");
    text(out, left + 22 * 14.0 + 8.0, legendtop + 9.0, "", "", "of the limit; ceiling dashed");
    put(out, "</g>\n");
}

}  // namespace

std::string tabletitle(const tableout& t, int plans)
{
    return t.kind == variant::plan ? "Plan " + std::to_string(plans) : t.heading;
}

void svgpanel(textout& out, const tableout& table, std::string_view title)
{
    const std::string w = num(width), h = num(panelheight(table));
    put(out, "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 ", w, " ", h,
        "\" font-family=\"sans-serif\" font-size=\"11\">\n");
    panel(out, table, title);
    put(out, "</svg>\n");
}

namespace {

// The panels written into `held` as they come, their height summed for the
// head.
class svgwriter final : public documentwriter {
public:
    svgwriter(textsink& document, heldtext& panels);
    void add(std::span<const tableout> group) override;
    void finish() override;

private:
    textsink& out;
    heldtext& held;
    textout body;
    double height = 0.0;  // of the panels so far
    int plans = 0;        // so far
};

svgwriter::svgwriter(textsink& document, heldtext& panels) : out(document), held(panels), body(panels) {}

void svgwriter::add(std::span<const tableout> group)
{
    for (const tableout& t : group) {
        if (t.kind == variant::plan)
            ++plans;
        put(body, "<g class=\"panel\" transform=\"translate(0 ", num(height), ")\">\n");
        panel(body, t, tabletitle(t, plans));
        put(body, "</g>\n");
        height += panelheight(t);
    }
}

void svgwriter::finish()
{
    body.flush();
    const std::string w = num(width), h = num(height);
    {
        textout head(out);
        put(head, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"", w,
            "\" height=\"", h, "\" viewBox=\"0 0 ", w, " ", h, "\" font-family=\"sans-serif\" font-size=\"11\">\n");
        rect(head, 0.0, 0.0, width, height, "#ffffff");
        head.flush();
    }
    held.copyto(out);
    out.write("</svg>\n");
}

}  // namespace

std::unique_ptr<documentwriter> makesvgwriter(textsink& document, heldtext& panels)
{
    return std::make_unique<svgwriter>(document, panels);
}

std::string writesvg(const std::vector<tableout>& tables)
{
    std::string out, panels;
    stringsink document(out), held(panels);
    svgwriter writer(document, held);
    writeall(writer, tables);
    return out;
}

}  // namespace writers

#include "tabletext/tablelines.h"

#include <cstddef>
#include <cstring>

#include "gas/units.h"
#include "tabletext/linetext.h"

namespace {

// The printed table begins with this warning, then an empty line.
constexpr const char* table_warning[] = {"This dive table is experimental", "and potentially unsafe", ""};

constexpr char cut_line[] = "*** plan cut: too many lines";

// Line `i` of the summary `s`: the surface time when travelled, an empty
// line, the rate, a line per gas breathed and the dose; the rate and the
// volumes in litres for `metric`.
void summaryline(const plansummary& s, bool metric, int i, char line[plan_width])
{
    linetext text(line, plan_width);
    if (s.travelled) {
        if (i == 0) {
            text.word("Surface at ").number(static_cast<long>(s.surface)).word(" min");
            return;
        }
        --i;
    }
    if (i == 0)
        return;
    const double scale = metric ? units::litres_per_cuft : 1.0;
    if (i == 1) {
        text.word("         Sac Rate = ").fixed(static_cast<double>(s.rate) * scale, 1, 2);
        if (metric)
            text.word(" l/min");
        return;
    }
    if (i - 2 < s.gases) {
        const gasvolume& g = s.used[i - 2];
        text.padded(g.name, 17).word(" - ").fixed(static_cast<double>(g.cuft) * scale, 0, 3);
        text.word(metric ? "l" : "cuft");
        return;
    }
    text.word("  CNS Oxygen Dose = ").fixed(static_cast<double>(s.cns) * 100.0, 0, 0).word("%");
}

// Writes `value` in decimal at `out`, a minus sign before it if negative and
// spaces before that up to `width` characters; returns the end. At most 11
// characters when `width` is at most 11.
char* putnumber(char* out, std::int32_t value, int width)
{
    // The magnitude in unsigned arithmetic, so the most negative value has one too.
    std::uint32_t magnitude = static_cast<std::uint32_t>(value);
    if (value < 0)
        magnitude = 0u - magnitude;
    char digits[10];  // 4294967295 at most
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10u);
        magnitude /= 10u;
    } while (magnitude != 0u);
    for (int used = count + (value < 0 ? 1 : 0); used < width; ++used)
        *out++ = ' ';
    if (value < 0)
        *out++ = '-';
    while (count > 0)
        *out++ = digits[--count];
    return out;
}

// Writes the characters of `word` (a literal) at `out`; returns the end.
template <std::size_t size>
char* putword(char* out, const char (&word)[size])
{
    std::memcpy(out, word, size - 1);
    return out + (size - 1);
}

}  // namespace

int planlinetext(char line[plan_width], int depth, std::int32_t runtime, const char* gas, bool metric)
{
    // The two numbers (11 characters each at most) and the words always fit;
    // only the gas name may be cut.
    static_assert(11 + sizeof "ft / " - 1 + 11 + sizeof "min " - 1 <= plan_width - 1);
    char* out = putnumber(line, static_cast<std::int32_t>(depth), 3);
    out = metric ? putword(out, "m / ") : putword(out, "ft / ");
    out = putnumber(out, runtime, 2);
    out = putword(out, "min ");
    char* const last = line + (plan_width - 1);
    while (out < last && *gas != '\0')
        *out++ = *gas++;
    *out = '\0';
    return static_cast<int>(out - line);
}

void modeltext(const tablestyle& style, char line[plan_width])
{
    linetext text(line, plan_width);
    text.word(style.model);
    if (style.gflow > 0)
        text.word(", GF ").number(style.gflow).word("/").number(style.gfhigh);
}

const char* unitstext(bool metric) { return metric ? "Units: m, l, bar" : "Units: ft, cu ft, psi"; }

void tableline(const planstore& store, const tablestyle& style, int i, char line[plan_width])
{
    linetext text(line, plan_width);
    if (i == 0) {
        text.word(plan_title);
        return;
    }
    if (style.named) {
        if (i == 1) {
            modeltext(style, line);
            return;
        }
        if (i == 2) {
            text.word(unitstext(style.metric));
            return;
        }
        i -= 2;
    }
    if (i == 1) {
        text.word(plan_rule);
        return;
    }
    i -= heading_lines;
    if (i < store.planlines()) {
        const storedline& r = store.line(i);
        planlinetext(line, r.depth, r.runtime, r.gas, style.metric);
        return;
    }
    i -= store.planlines();
    if (store.cut()) {
        if (i == 0) {
            text.word(cut_line);
            return;
        }
        --i;
    }
    summaryline(*store.summary(), style.metric, i, line);
}

void tableline(const planstore& store, int i, char line[plan_width]) { tableline(store, tablestyle{}, i, line); }

int tablelines(const planstore& store, const tablestyle& style)
{
    return store.tablelines() + (style.named ? 2 : 0);
}

linebuffer tableline(const planstore& store, int i)
{
    linebuffer b{};
    tableline(store, i, b.text);
    return b;
}

void printedtable(const planstore& store, const tablestyle& style, textsink line)
{
    for (const char* text : table_warning)
        line(text);
    const int lines = tablelines(store, style);
    for (int i = 0; i < lines; ++i) {
        char text[plan_width];
        tableline(store, style, i, text);
        line(text);
    }
}

void printedtable(const planstore& store, textsink line) { printedtable(store, tablestyle{}, line); }

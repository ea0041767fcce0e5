#include "tabletext/tablelines.h"

#include <cstddef>
#include <cstring>

#include "tabletext/linetext.h"

namespace {

// The printed table begins with this warning, then an empty line.
constexpr const char* table_warning[] = {"This dive table is experimental", "and potentially unsafe", ""};

constexpr char cut_line[] = "*** plan cut: too many lines";

// Line `i` of the summary `s`: the surface time when travelled, an empty
// line, the rate, a line per gas breathed and the dose.
void summaryline(const plansummary& s, int i, char line[plan_width])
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
    if (i == 1) {
        text.word("         Sac Rate = ").fixed(static_cast<double>(s.rate), 1, 2);
        return;
    }
    if (i - 2 < s.gases) {
        const gasvolume& g = s.used[i - 2];
        text.padded(g.name, 17).word(" - ").fixed(static_cast<double>(g.cuft), 0, 3).word("cuft");
        return;
    }
    text.word("  CNS Oxygen Dose = ").fixed(static_cast<double>(s.cns) * 100.0, 0, 0).word("%");
}

}  // namespace

int planlinetext(char line[plan_width], int depth, std::int32_t runtime, const char* gas)
{
    linetext text(line, plan_width);
    // Numbers right-aligned as "%3d" and "%2d": at most 11 characters each,
    // so only the gas name may be cut.
    char digits[12];
    linetext(digits, sizeof digits).number(static_cast<long>(depth));
    text.padded(digits, 3).word("ft / ");
    linetext(digits, sizeof digits).number(static_cast<long>(runtime));
    text.padded(digits, 2).word("min ").word(gas);
    return static_cast<int>(std::strlen(line));
}

void tableline(const planstore& store, int i, char line[plan_width])
{
    linetext text(line, plan_width);
    if (i == 0) {
        text.word(plan_title);
        return;
    }
    if (i == 1) {
        text.word(plan_rule);
        return;
    }
    i -= heading_lines;
    if (i < store.planlines()) {
        const storedline& r = store.line(i);
        planlinetext(line, r.depth, r.runtime, r.gas);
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
    summaryline(*store.summary(), i, line);
}

linebuffer tableline(const planstore& store, int i)
{
    linebuffer b;
    tableline(store, i, b.text);
    return b;
}

void printedtable(const planstore& store, textsink line)
{
    for (const char* text : table_warning)
        line(text);
    const int lines = store.tablelines();
    for (int i = 0; i < lines; ++i) {
        char text[plan_width];
        tableline(store, i, text);
        line(text);
    }
}

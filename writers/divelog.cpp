/*
 * Turns planned tables into an XML dive log, one dive element for each table handed to dive(). The
 * constructor writes the opening tags, add() appends dives and finish() closes the document, so
 * calls must come in that order. For each dive, a profile of points in time and depth is taken
 * from the table, the gases breathed become numbered cylinders, and the points become gas change
 * events and samples. The table count, the dive count and the start times carry over from one
 * add() to the next, so numbering runs on across groups.
 */
#include "writers/divelog.h"

#include <cmath>
#include <cstddef>
#include <utility>

#include "writers/markup.h"

namespace writers {

using namespace planning;
using namespace tabletext;

namespace {

// Seconds as the divelog writes times: "M:SS min".
std::string clock(long long seconds)
{
    // Minutes are not carried into hours: 3725 seconds gives "62:05 min".
    return std::to_string(seconds / 60) + ":" + padded(seconds % 60, 2) + " min";
}

// Feet, whole or not, as metres to a tenth: "39.6 m".
std::string depthof(double feet)
{
    // Rounding to whole tenths before splitting lets a carry reach the metres: 130 feet is 396.24
    // tenths, so 396 and "39.6 m". The split needs a depth of zero or more.
    const long long tenths = std::llround(feet * 3.048);
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " m";
}

// A fraction held as a float as a percentage to a tenth: "18.0%".
long long permille(float fraction) { return std::llround(decimalof(fraction) * 1000.0); }

std::string percent(float fraction)
{
    const long long p = permille(fraction);
    return std::to_string(p / 10) + "." + std::to_string(p % 10) + "%";
}

// A quantity to a tenth with its unit: "11.1 l".
std::string tenths(double value, const char* unit)
{
    const long long t = std::llround(value * 10.0);
    return std::to_string(t / 10) + "." + std::to_string(t % 10) + " " + unit;
}

// The slot counts as well as the mix, so the same mix in two slots makes two cylinders.
bool samegas(const planrow& a, const planrow& b)
{
    return a.slot == b.slot && a.gas == b.gas && a.o2 == b.o2 && a.he == b.he;
}

// The dives written as they come, numbered and started one after another.
class divelogwriter final : public documentwriter {
public:
    divelogwriter(textsink& document, cylindersource cylinders);
    void add(std::span<const tableout> group) override;
    void finish() override;

private:
    textout out;
    cylindersource cylindersof;
    divestarts starts;
    std::size_t tables = 0;  // so far
    std::size_t dives = 0;   // so far

    // The dive of `t`, the table at `index` among all.
    void dive(const tableout& t, std::size_t index);
};

divelogwriter::divelogwriter(textsink& document, cylindersource cylinders)
    : out(document), cylindersof(std::move(cylinders))
{
    out += "<divelog program='teskplan' version='3'>\n<dives>\n";
}

void divelogwriter::add(std::span<const tableout> group)
{
    eachmade(group, &tables, [this](const tableout& t, std::size_t index) { dive(t, index); });
}

void divelogwriter::dive(const tableout& t, std::size_t index)
{
    const plantable& p = t.table;
    const diveprofile profile = profileof(p);
    // Each call passes this dive's length to the shared starts, so dives must be written in order
    // and ask once each.
    const plandate s = starts.next(p.given.date, profile.seconds);
    const std::vector<logcylinder> cylindersheld = cylindersof(t, index);
    out += "<dive number='" + std::to_string(++dives) + "' date='" + padded(s.year, 4) + "-" + padded(s.month, 2) +
           "-" + padded(s.day, 2) + "' time='" + padded(s.hour, 2) + ":" + padded(s.minute, 2) +
           ":00' duration='" + clock(profile.seconds) + "'>\n";
    out += "  <notes>" +
           markupescape(t.heading.empty() ? settingsnote(p) : t.heading + "\n" + settingsnote(p), apostrophe::named) +
           "</notes>\n";
    // A cylinder per gas switched to, in the order breathed: the first
    // line breathing it, and the cylinder of each point.
    std::vector<std::size_t> cylinders;
    // Runs parallel to the profile's points, each entry an index into `cylinders`; without rows
    // the loop below is skipped and they all stay 0.
    std::vector<std::size_t> cylinderat(profile.points.size());
    for (std::size_t i = 0; i < profile.points.size() && !p.rows.empty(); ++i) {
        const planrow& gas = p.rows[profile.points[i].row];
        std::size_t c = 0;
        // Going back to an earlier gas finds its first entry again: gases A, B, A give cylinders
        // 0, 1, 0.
        while (c < cylinders.size() && !samegas(p.rows[cylinders[c]], gas))
            ++c;
        if (c == cylinders.size())
            cylinders.push_back(profile.points[i].row);
        cylinderat[i] = c;
    }
    for (const std::size_t row : cylinders) {
        const planrow& r = p.rows[row];
        out += "  <cylinder";
        // A slot without a known cylinder gives null, and the element then keeps only its gas,
        // without size or pressures.
        if (const logcylinder* c = cylinderof(cylindersheld, r.slot))
            out += " size='" + tenths(c->litres, "l") + "' workpressure='" + tenths(c->workbar, "bar") + "'";
        out += " description='" + markupescape(r.gas, apostrophe::named) + "' o2='" + percent(r.o2) + "' he='" +
               percent(r.he) + "'";
        if (const logcylinder* c = cylinderof(cylindersheld, r.slot))
            out += " start='" + tenths(c->startbar, "bar") + "' end='" + tenths(c->endbar, "bar") + "'";
        out += " />\n";
    }
    out += "  <divecomputer model='planned dive'>\n";
    out += "  <depth max='" + depthof(profile.deepest.infeet()) + "' />\n";
    // Starts at 1 because the first point's gas is breathed from the beginning and is already
    // cylinder 0.
    for (std::size_t i = 1; i < profile.points.size(); ++i) {
        if (!profile.points[i].switched)
            continue;
        const planrow& r = p.rows[profile.points[i].row];
        // Packs whole percentages, fractions dropped, with oxygen in the low 16 bits and helium
        // above: 18% and 45% give 18 + 45 * 65536 = 2949138.
        out += "  <event time='" + clock(profile.points[i].seconds) + "' type='25' value='" +
               std::to_string(permille(r.o2) / 10 + (permille(r.he) / 10) * 65536) +
               "' name='gaschange' cylinder='" + std::to_string(cylinderat[i]) + "' />\n";
    }
    for (std::size_t i = 0; i < profile.points.size(); ++i) {
        const profilepoint& here = profile.points[i];
        out += "  <sample time='" + clock(here.seconds) + "' depth='" + depthof(here.depth.infeet()) + "' />\n";
        if (i + 1 == profile.points.size())
            break;
        // Between two points, a sample each minute on the straight line
        // from one to the other.
        const profilepoint& next = profile.points[i + 1];
        const double from = here.depth.infeet(), to = next.depth.infeet();
        // Minutes count from this point, and the strict bound leaves the next point to write its
        // own sample: from 0 to 150 seconds adds 60 and 120. Points at the same time add none, so
        // the division below never meets a zero span.
        for (long long at = here.seconds + 60; at < next.seconds; at += 60) {
            const double share = static_cast<double>(at - here.seconds) / static_cast<double>(next.seconds - here.seconds);
            out += "  <sample time='" + clock(at) + "' depth='" + depthof(from + (to - from) * share) + "' />\n";
        }
    }
    out += "  </divecomputer>\n</dive>\n";
}

void divelogwriter::finish()
{
    out += "</dives>\n</divelog>\n";
    out.flush();
}

}  // namespace

std::unique_ptr<documentwriter> makedivelogwriter(textsink& document, cylindersource cylinders)
{
    return std::make_unique<divelogwriter>(document, std::move(cylinders));
}

std::string writedivelog(const std::vector<tableout>& tables, const logbookinput& input)
{
    std::string out;
    stringsink document(out);
    // The same class serves makedivelogwriter, so both ways of writing share one path.
    divelogwriter writer(document, cylindersofinput(input));
    writeall(writer, tables);
    return out;
}

}  // namespace writers

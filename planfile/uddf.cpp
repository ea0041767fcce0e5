/*
 * Builds the UDDF document as one string in two passes over the tables. The first skips failed
 * tables and collects the gases, profiles and durations of the others, from which the start times
 * are worked out. The second writes one dive per remaining table, with its cylinders, waypoints
 * and notes. Both passes share one list of mixes, whose positions become the ids that link the
 * dives to the gas definitions.
 */
#include "planfile/uddf.h"

#include <cmath>
#include <cstddef>

namespace planfile {

namespace {

// A gas as the tables name it; one mix per gas however many slots or tables
// breathe it.
struct gaskey {
    std::string name;
    float o2, he;

    // Name and both fractions must match exactly, so equal fractions under two names make two
    // mixes.
    bool operator==(const gaskey&) const = default;
};

gaskey keyof(const planrow& r) { return {r.gas, r.o2, r.he}; }

// m³ in a cubic foot: 0.3048³.
constexpr double cubicfoot = 0.028316846592;

// Ids count from 1: index 0 gives "mix1".
std::string mixid(std::size_t index) { return "mix" + std::to_string(index + 1); }

// The nitrogen as the remainder of the decimals held, to a millionth.
std::string nitrogen(float o2, float he)
{
    const double rest = 1.0 - decimalof(o2) - decimalof(he);
    // Adding 0.0 turns a negative zero into plain 0: a remainder of -1e-9 rounds to -0 and would
    // otherwise keep its sign.
    return shortest(std::round(rest * 1e6) / 1e6 + 0.0);
}

// The value goes in as it is, so free text such as names and headings must be escaped by the
// caller.
std::string element(const char* name, const std::string& value)
{
    return std::string("<") + name + ">" + value + "</" + name + ">";
}

}  // namespace

std::string writeuddf(const std::vector<tableout>& tables, const logbookinput& input)
{
    std::vector<gaskey> mixes;
    // Gives the position of the row's gas in the list, adding it at the end when new. Positions
    // never change afterwards, so ids made from them stay valid.
    auto mixof = [&mixes](const planrow& r) {
        std::size_t i = 0;
        while (i < mixes.size() && !(mixes[i] == keyof(r)))
            ++i;
        if (i == mixes.size())
            mixes.push_back(keyof(r));
        return i;
    };
    std::vector<std::size_t> written;  // the tables with a dive
    std::vector<diveprofile> profiles;
    std::vector<long long> durations;
    for (std::size_t i = 0; i < tables.size(); ++i) {
        if (tables[i].failed)
            continue;
        // Every gas must be listed before the definitions are written; one first met while writing
        // a dive would get an id that nothing defines.
        for (const planrow& r : tables[i].table.rows)
            mixof(r);
        // From here on, written, profiles and durations share one index. If table 1 of 0 to 2
        // failed, written holds 0 and 2, and table 2 is found at index 1.
        written.push_back(i);
        profiles.push_back(profileof(tables[i].table));
        durations.push_back(profiles.back().seconds);
    }
    // The first table worked out gives the date the starts are reckoned from; front() may not be
    // called on an empty list, hence the default date.
    const std::vector<plandate> starts =
        divestarts(written.empty() ? plandate{} : tables[written.front()].table.given.date, durations);

    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<uddf xmlns=\"http://www.streit.cc/uddf/3.2/\" version=\"3.2.2\">\n"
                      "  <generator>\n"
                      "    <name>teskplan</name>\n"
                      "    <version>" + xmlescaped(input.version) + "</version>\n"
                      "  </generator>\n";
    if (!mixes.empty()) {
        out += "  <gasdefinitions>\n";
        for (std::size_t i = 0; i < mixes.size(); ++i) {
            const gaskey& m = mixes[i];
            out += "    <mix id=\"" + mixid(i) + "\">" + element("name", xmlescaped(m.name)) +
                   element("o2", shortest(m.o2)) + element("n2", nitrogen(m.o2, m.he)) +
                   element("he", shortest(m.he)) + "</mix>\n";
        }
        out += "  </gasdefinitions>\n";
    }
    if (!written.empty()) {
        out += "  <profiledata>\n"
               "    <repetitiongroup id=\"plans\">\n";
        for (std::size_t n = 0; n < written.size(); ++n) {
            const tableout& t = tables[written[n]];
            const plantable& p = t.table;
            const diveprofile& profile = profiles[n];
            const plandate& s = starts[n];
            // Dives are numbered by their place among the tables written, so a failed table leaves
            // no gap.
            out += "      <dive id=\"dive" + std::to_string(n + 1) + "\">\n"
                   "        <informationbeforedive>" + element("divenumber", std::to_string(n + 1)) +
                   element("datetime", padded(s.year, 4) + "-" + padded(s.month, 2) + "-" + padded(s.day, 2) + "T" +
                                           padded(s.hour, 2) + ":" + padded(s.minute, 2) + ":00") +
                   element("apparatus", "open-scuba") + "</informationbeforedive>\n";
            // Paired by index with slots: the same mix breathed from two slots gives two entries,
            // since each slot may have its own cylinder.
            std::vector<std::size_t> breathed;  // the mixes of this dive, in the order first breathed
            std::vector<int> slots;
            for (const planrow& r : p.rows) {
                const std::size_t m = mixof(r);
                bool seen = false;
                for (std::size_t b = 0; b < breathed.size(); ++b)
                    seen = seen || (breathed[b] == m && slots[b] == r.slot);
                if (!seen) {
                    breathed.push_back(m);
                    slots.push_back(r.slot);
                }
            }
            for (std::size_t b = 0; b < breathed.size(); ++b) {
                // Cylinders are looked up by the table's index in the full list, not by the dive's
                // number. A slot without one gets no tank data.
                const logcylinder* c = cylinderof(input, written[n], slots[b]);
                if (c == nullptr)
                    continue;
                // Converted to SI: 12 litres become 0.012 m³, 200 bar become 20000000 Pa, and a
                // rate of 1 cubic foot a minute becomes about 0.000472 m³ a second.
                out += "        <tankdata><link ref=\"" + mixid(breathed[b]) + "\"/>" +
                       element("tankvolume", shortest(c->litres / 1000.0)) +
                       element("tankpressurebegin", shortest(c->startbar * 1e5)) +
                       element("tankpressureend", shortest(c->endbar * 1e5)) +
                       element("breathingconsumptionvolume", shortest(decimalof(p.rate) * cubicfoot / 60.0)) +
                       "</tankdata>\n";
            }
            out += "        <samples>\n";
            for (const profilepoint& point : profile.points) {
                out += "          <waypoint>" + element("depth", metresof(point.feet)) +
                       element("divetime", std::to_string(point.seconds));
                // The point's row names the gas switched to. The first pass has listed it already,
                // so this only looks up its id.
                if (point.switched && !p.rows.empty())
                    out += "<switchmix ref=\"" + mixid(mixof(p.rows[point.row])) + "\"/>";
                out += "</waypoint>\n";
            }
            out += "        </samples>\n"
                   "        <informationafterdive>" + element("greatestdepth", metresof(profile.deepest)) +
                   element("diveduration", std::to_string(profile.seconds)) + "<notes>";
            // A plan has no heading and so gets the settings paragraph alone.
            if (!t.heading.empty())
                out += element("para", xmlescaped(t.heading));
            out += element("para", xmlescaped(settingsnote(p))) + "</notes></informationafterdive>\n"
                   "      </dive>\n";
        }
        out += "    </repetitiongroup>\n"
               "  </profiledata>\n";
    }
    return out + "</uddf>\n";
}

}  // namespace planfile

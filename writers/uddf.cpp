/*
 * Turns planned tables into one UDDF XML document. A table passes through add() to dive(), which
 * writes its dive into the held text and registers the gases it breathes, while the document
 * itself stays untouched. The mix definitions precede the dives in the output yet are complete
 * only after the last table, so finish() writes the head first, then copies the held dives behind
 * it and closes the elements. It therefore has to run once, after the last add().
 */
#include "writers/uddf.h"

#include <cmath>
#include <cstddef>
#include <utility>

#include "writers/markup.h"

namespace writers {

using namespace planning;
using namespace tabletext;

namespace {

// m³ in a cubic foot: 0.3048³.
constexpr double cubicfoot = 0.028316846592;

// Index 0 gives "mix1". Definitions and references both build their ids here, which keeps the
// links matching.
std::string mixid(std::size_t index) { return "mix" + std::to_string(index + 1); }

// The nitrogen as the remainder of the decimals held, to a millionth.
std::string nitrogen(float o2, float he)
{
    // Subtracting doubles can leave a tiny residue, which the rounding removes. A residue just
    // below zero would round to -0.0, and adding 0.0 turns that into plain 0.
    const double rest = 1.0 - decimalof(o2) - decimalof(he);
    return plain(std::round(rest * 1e6) / 1e6 + 0.0);
}

// The value goes in as it stands, so free text has to pass through markupescape first.
std::string element(const char* name, const std::string& value)
{
    return std::string("<") + name + ">" + value + "</" + name + ">";
}

// The dives written into `held` as they come, the mixes they breathe kept
// for the head.
class uddfwriter final : public documentwriter {
public:
    uddfwriter(textsink& document, heldtext& dives, std::string version, cylindersource cylinders);
    void add(std::span<const tableout> group) override;
    void finish() override;

private:
    // A gas as the tables name it; one mix per gas however many slots or
    // tables breathe it.
    struct gaskey {
        std::string name;
        float o2, he;

        // Fractions compare exactly and the name counts too, so equal fractions under two names
        // make two mixes.
        bool operator==(const gaskey&) const = default;
    };

    textsink& out;
    heldtext& held;
    textout body;
    std::string generator;
    cylindersource cylindersof;
    // Only ever appended to: ids already written into the held dives depend on these positions.
    std::vector<gaskey> mixes;  // in the order first breathed
    divestarts starts;
    std::size_t tables = 0;  // so far
    // Numbers the dives written, whereas `tables` supplies the index that selects a table's
    // cylinders.
    std::size_t dives = 0;   // so far

    // The index of the mix of `r`'s gas, a new one when none has it.
    std::size_t mixof(const planrow& r);
    // The dive of `t`, the table at `index` among all, into `body`.
    void dive(const tableout& t, std::size_t index);
};

uddfwriter::uddfwriter(textsink& document, heldtext& dives, std::string version, cylindersource cylinders)
    : out(document), held(dives), body(dives), generator(std::move(version)), cylindersof(std::move(cylinders))
{
}

std::size_t uddfwriter::mixof(const planrow& r)
{
    std::size_t i = 0;
    while (i < mixes.size() && !(mixes[i] == gaskey{r.gas, r.o2, r.he}))
        ++i;
    if (i == mixes.size())
        mixes.push_back({r.gas, r.o2, r.he});
    return i;
}

void uddfwriter::add(std::span<const tableout> group)
{
    // The counter goes by address, so that indexes run on from one group to the next.
    eachmade(group, &tables, [this](const tableout& t, std::size_t index) { dive(t, index); });
}

void uddfwriter::dive(const tableout& t, std::size_t index)
{
    const plantable& p = t.table;
    // The mixes in the order the tables first breathe them.
    for (const planrow& r : p.rows)
        mixof(r);
    const diveprofile profile = profileof(p);
    const plandate s = starts.next(p.given.date, profile.seconds);
    const std::vector<logcylinder> cylinders = cylindersof(t, index);
    const std::string number = std::to_string(++dives);
    body += "      <dive id=\"dive" + number + "\">\n"
            "        <informationbeforedive>" + element("divenumber", number) +
            element("datetime", padded(s.year, 4) + "-" + padded(s.month, 2) + "-" + padded(s.day, 2) + "T" +
                                    padded(s.hour, 2) + ":" + padded(s.minute, 2) + ":00") +
            element("apparatus", "open-scuba") + "</informationbeforedive>\n";
    // Parallel to `slots`: entry b of both describes one cylinder. The same gas in slots 1 and 2
    // gives two entries with one mix, while returning to slot 1 later adds none.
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
        // A slot without a cylinder gets no tankdata, but its mix stays defined for the waypoints
        // that switch to it.
        const logcylinder* c = cylinderof(cylinders, slots[b]);
        if (c == nullptr)
            continue;
        // Litres become m³ (12 gives 0.012), bar becomes pascal (200 gives 20000000), and cubic
        // feet a minute become m³ a second (0.75 gives about 0.000354).
        body += "        <tankdata><link ref=\"" + mixid(breathed[b]) + "\"/>" +
                element("tankvolume", plain(c->litres / 1000.0)) +
                element("tankpressurebegin", plain(c->startbar * 1e5)) +
                element("tankpressureend", plain(c->endbar * 1e5)) +
                element("breathingconsumptionvolume", plain(decimalof(p.resolved.rate) * cubicfoot / 60.0)) +
                "</tankdata>\n";
    }
    body += "        <samples>\n";
    for (const profilepoint& point : profile.points) {
        body += "          <waypoint>" + element("depth", metresof(point.depth)) +
                element("divetime", std::to_string(point.seconds));
        // The test for rows comes before the lookup, as `point.row` indexes them directly.
        if (point.switched && !p.rows.empty())
            body += "<switchmix ref=\"" + mixid(mixof(p.rows[point.row])) + "\"/>";
        body += "</waypoint>\n";
    }
    body += "        </samples>\n"
            "        <informationafterdive>" + element("greatestdepth", metresof(profile.deepest)) +
            element("diveduration", std::to_string(profile.seconds)) + "<notes>";
    if (!t.heading.empty())
        body += element("para", markupescape(t.heading, apostrophe::named));
    body += element("para", markupescape(settingsnote(p), apostrophe::named)) + "</notes></informationafterdive>\n"
            "      </dive>\n";
}

void uddfwriter::finish()
{
    // Text still buffered in `body` has to reach `held` before the copy below, or the last dives
    // would be cut short.
    body.flush();
    {
        textout head(out);
        head += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                "<uddf xmlns=\"http://www.streit.cc/uddf/3.2/\" version=\"3.2.2\">\n"
                "  <generator>\n"
                "    <name>teskplan</name>\n"
                "    <version>" + markupescape(generator, apostrophe::named) + "</version>\n"
                "  </generator>\n";
        // With no gas registered the element is left out rather than written empty.
        if (!mixes.empty()) {
            head += "  <gasdefinitions>\n";
            for (std::size_t i = 0; i < mixes.size(); ++i) {
                const gaskey& m = mixes[i];
                head += "    <mix id=\"" + mixid(i) + "\">" + element("name", markupescape(m.name, apostrophe::named)) +
                        element("o2", plain(m.o2)) + element("n2", nitrogen(m.o2, m.he)) +
                        element("he", plain(m.he)) + "</mix>\n";
            }
            head += "  </gasdefinitions>\n";
        }
        if (dives > 0)
            head += "  <profiledata>\n"
                    "    <repetitiongroup id=\"plans\">\n";
        // The copy below writes straight to `out`, so the buffered head has to be there first.
        head.flush();
    }
    held.copyto(out);
    // Tests the same count as the opening tags did, so the group is closed exactly when it was
    // opened.
    out.write(dives > 0 ? "    </repetitiongroup>\n  </profiledata>\n</uddf>\n" : "</uddf>\n");
}

}  // namespace

// The writer keeps references to `document` and `dives`, so both have to outlive it.
std::unique_ptr<documentwriter> makeuddfwriter(textsink& document, heldtext& dives, std::string version,
                                               cylindersource cylinders)
{
    return std::make_unique<uddfwriter>(document, dives, std::move(version), std::move(cylinders));
}

std::string writeuddf(const std::vector<tableout>& tables, const logbookinput& input)
{
    std::string out, dives;
    stringsink document(out), held(dives);
    uddfwriter writer(document, held, input.version, cylindersofinput(input));
    writeall(writer, tables);
    return out;
}

}  // namespace writers

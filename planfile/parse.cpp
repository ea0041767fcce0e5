#include "planfile/parse.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

#include "engine/settings.h"
#include "gas/units.h"
#include "planfile/escaped.h"
#include "planfile/gasdirectives.h"
#include "planfile/readdate.h"

namespace planfile {

using namespace planning;

namespace {

using words = std::vector<std::string_view>;

// The words of one line, its comment left out, into `found`, whose room is
// reused from line to line. A carriage return counts as a blank, so a file
// saved with CR LF line ends reads as it looks.
void split(std::string_view line, words* found)
{
    const std::size_t hash = line.find('#');
    if (hash != std::string_view::npos)
        line = line.substr(0, hash);
    found->clear();
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
            ++i;
        if (i > start)
            found->push_back(line.substr(start, i - start));
    }
}

// A slot letter a to i as 0 to 8.
bool slot(std::string_view word, int* index)
{
    // Capitals are refused too: only "a" to "i" pass.
    if (word.size() != 1 || word[0] < 'a' || word[0] > 'i')
        return false;
    *index = word[0] - 'a';
    return true;
}

// Digits only, 0 to 9999: no sign, point or exponent.
bool whole(std::string_view word, int* value)
{
    if (word.empty())
        return false;
    for (const char c : word)
        if (c < '0' || c > '9')
            return false;
    int parsed = 0;
    // All characters are digits by now, so the only error left is a number too large for int.
    // Leading zeros are harmless: "007" is 7.
    const auto [where, error] = std::from_chars(word.data(), word.data() + word.size(), parsed);
    if (error != std::errc() || where != word.data() + word.size() || parsed > most_feet_or_minutes)
        return false;
    *value = parsed;
    return true;
}

// A finite number filling the whole word, held as a float the way a typed
// number is: from_chars ignores the locale; one leading plus sign is taken
// as typing takes it.
bool finite(std::string_view word, float* value)
{
    // from_chars takes no plus sign, so "+5" is read as "5". In "+-5" and "++5" the plus stays and
    // makes from_chars refuse the word.
    if (word.size() > 1 && word[0] == '+' && word[1] != '-' && word[1] != '+')
        word.remove_prefix(1);
    float parsed = 0.0f;
    const char* end = word.data() + word.size();
    const auto [where, error] = std::from_chars(word.data(), end, parsed, std::chars_format::general);
    // from_chars also reads "inf" and "nan", which isfinite turns away; `where` short of the end
    // means trailing characters, as in "12x".
    if (error != std::errc() || where != end || word.empty() || !std::isfinite(parsed))
        return false;
    *value = parsed;
    return true;
}

// A rate is taken only when it reads as the same float as one of the rate
// menu's entries.
bool rate(std::string_view word, int* index)
{
    float parsed = 0.0f;
    const int entry = finite(word, &parsed) ? rateentry(parsed) : -1;
    if (entry < 0)
        return false;
    *index = entry;
    return true;
}

// The waters by name, kg/l; EN 13319's is the one of the standard for
// depth gauges.
struct namedwater {
    std::string_view name;
    float density;
};
constexpr namedwater waters[] = {
    {"salt", 1.030f}, {"fresh", 1.000f}, {"en13319", static_cast<float>(units::en13319_density)}};

// The directives whose numbers `units` says how to read.
bool measures(std::string_view name)
{
    return name == "rate" || name == "descent" || name == "ascent" || name == "laststop" || name == "optimise" ||
           name == "level";
}

// The bias with the ZH-L16C model, whichever of the two comes first.
constexpr const char* zhl16c_bias = "model zhl16c takes the normal bias only: gradient factors are its conservatism";

class reader {
public:
    parsed result;

    void line(int number, std::string_view text)
    {
        if (!result.ok())
            return;
        lineno = number;
        // A carriage return with more than blanks after it ends a line that
        // the file does not end: lines ended by CR alone would all read as
        // one.
        const std::size_t cr = text.find('\r');
        if (cr != std::string_view::npos && text.find_first_not_of(" \t\r", cr) != std::string_view::npos)
            return fail("a carriage return inside the line: lines ended by CR alone are not read; "
                        "save the file with LF or CR LF line ends");
        split(text, &f);
        if (f.empty())
            return;
        const std::string_view name = f[0];
        if (name == "rate" || name == "model" || name == "bias" || name == "po2")
            setting(name);
        else if (name == "descent" || name == "ascent")
            travelrate(name);
        else if (name == "gf")
            gradientfactors();
        else if (name == "units")
            unitsystem();
        else if (name == "water")
            water();
        else if (name == "altitude" || name == "surface")
            surface(name);
        else if (name == "laststop")
            laststop();
        else if (name == "switch" || name == "safetystop")
            heldminutes(name);
        else if (name == "date")
            date();
        else if (name == "gas")
            gas();
        else if (name == "optimise")
            optimise();
        else if (name == "level")
            level();
        else if (name == "deco")
            deco();
        else if (name == "reset" || name == "table")
            bare(name);
        else if (gasdirectivename(name))
            gasplan();
        else
            fail("unknown directive " + quoted(name));
        measured = measured || measures(name);
    }

private:
    int lineno = 0;
    words f;
    bool begun = false;  // a directive other than a setting has come
    bool levelled = false;  // a level has come
    bool rateset = false, modelset = false, biasset = false;
    bool descentset = false, ascentset = false, gfset = false, dateset = false;
    bool unitsset = false, waterset = false, altitudeset = false, surfaceset = false;
    bool laststopset = false, switchset = false, safetyset = false;
    bool measured = false;  // a directive whose numbers depend on the units has come

    // When the dive begins in the logbook formats: once, anywhere, even
    // before the settings, which it leaves open.
    void date()
    {
        if (dateset)
            return fail("date is given twice");
        if (!fields(1, "date YYYY-MM-DDTHH:MM"))
            return;
        if (!readdate(f[1], &result.script.set.date))
            return fail("date must be a day and time YYYY-MM-DDTHH:MM from 1900 on, not " + quoted(f[1]));
        result.script.set.date.line = lineno;
        dateset = true;
    }

    // Travel and gradient factors: each once, before the first level.
    bool beforelevels(std::string_view name, bool* given)
    {
        // Reports its own error, so that a caller which gets false only has to return.
        if (levelled) {
            fail(std::string(name) + " may come only before the first level");
            return false;
        }
        if (*given) {
            fail(std::string(name) + " is given twice");
            return false;
        }
        *given = true;
        // Marked before the fields are checked; this does no harm, as a bad field ends the reading
        // anyway.
        return true;
    }

    // A setting of one word before the first level; after it the dialogue's
    // settings may no longer come.
    bool lateword(std::string_view name, bool* given, const char* usage)
    {
        if (!beforelevels(name, given) || !fields(1, usage))
            return false;
        begun = true;
        return true;
    }

    // The one word of `name` as a whole number of `unit` from `least` to `most`.
    bool wholeword(std::string_view name, const char* unit, int least, int most, int* value)
    {
        if (whole(f[1], value) && *value >= least && *value <= most)
            return true;
        fail(std::string(name) + " must be a whole number of " + unit + " from " + std::to_string(least) + " to " +
             std::to_string(most) + ", not " + quoted(f[1]));
        return false;
    }

    void travelrate(std::string_view name)
    {
        const bool down = name == "descent";
        settings& set = result.script.set;
        int rate = 0;
        if (lateword(name, down ? &descentset : &ascentset, down ? "descent R" : "ascent R") &&
            wholeword(name, set.metric ? "m/min" : "ft/min", 1, mostspeed(set.metric), &rate))
            (down ? set.descent : set.ascent) = rate;
    }

    void gradientfactors()
    {
        if (!beforelevels("gf", &gfset) || !fields(2, "gf LOW HIGH"))
            return;
        int low = 0, high = 0;
        // LOW of at least 1 leaves gflow at 0 to mean no gradient factors, as settingsnote reads
        // it. "gf 30 85" and "gf 100 100" pass, "gf 85 30" does not.
        if (!whole(f[1], &low) || !whole(f[2], &high) || low < 1 || high > 100 || low > high)
            return fail("gf takes whole percentages with 1 <= LOW <= HIGH <= 100, not " + quoted(f[1]) + " " +
                        quoted(f[2]));
        // The bias is final at this point: a later bias line fails because this directive sets
        // `begun`. Checking here therefore covers both orders.
        if (result.script.set.biasindex != 0)
            return fail("gf takes the normal bias only: gradient factors are the conservatism");
        result.script.set.gflow = low;
        result.script.set.gfhigh = high;
        begun = true;
    }

    // Feet or metres: before every number it changes the reading of, so
    // that no line means another thing for a line further on.
    void unitsystem()
    {
        if (measured)
            return fail("units must come before the first depth or rate");
        if (!beforelevels("units", &unitsset) || !fields(1, "units metric|imperial"))
            return;
        if (f[1] != "metric" && f[1] != "imperial")
            return fail("units must be metric or imperial, not " + quoted(f[1]));
        result.script.set.metric = f[1] == "metric";
        result.script.set.unitsgiven = true;
    }

    void water()
    {
        if (!lateword("water", &waterset, "water salt|fresh|en13319|DENSITY"))
            return;
        for (const namedwater& w : waters)
            if (f[1] == w.name) {
                result.script.set.density = w.density;
                return;
            }
        float density = 0.0f;
        if (!finite(f[1], &density) || !density_allowed(density))
            return fail("water must be salt, fresh, en13319 or a density from 0.990 to 1.050 kg/l, not " +
                        quoted(f[1]));
        result.script.set.density = density;
    }

    // The pressure at the surface, by the height above the sea or as read
    // off a barometer: one of the two.
    void surface(std::string_view name)
    {
        const bool high = name == "altitude";
        if (!lateword(name, high ? &altitudeset : &surfaceset, high ? "altitude M" : "surface MBAR"))
            return;
        if (altitudeset && surfaceset)
            return fail("altitude and surface both give the pressure at the surface: give one of them");
        settings& set = result.script.set;
        int value = 0;
        if (!wholeword(name, high ? "metres" : "mbar", high ? 0 : least_surface_mbar,
                       high ? most_altitude : most_surface_mbar, &value))
            return;
        // The other models' tensions and limits are those of the sea.
        if (set.model != zhl16c_model)
            return fail(std::string(name) + " takes model zhl16c: the 12- and 16-compartment models are reckoned at the sea");
        if (high) {
            set.altitude = value;
            set.surfacembar = static_cast<float>(units::surfacembar(static_cast<double>(value)));
        } else {
            set.surfacembar = static_cast<float>(value);
        }
    }

    void laststop()
    {
        if (!lateword("laststop", &laststopset, "laststop D"))
            return;
        settings& set = result.script.set;
        int depth = 0;
        if (!whole(f[1], &depth) || !laststop_allowed(depth, set.metric))
            return fail(std::string(set.metric ? "laststop must be 3 or 6 m, not "
                                               : "laststop must be 10 or 20 ft, not ") +
                        quoted(f[1]));
        set.laststop = depth;
    }

    // Minutes held on the ascent: at each gas switch, or at the last stop
    // on top of what it owes.
    void heldminutes(std::string_view name)
    {
        const bool atswitch = name == "switch";
        settings& set = result.script.set;
        int minutes = 0;
        if (!lateword(name, atswitch ? &switchset : &safetyset, atswitch ? "switch MIN" : "safetystop MIN") ||
            !wholeword(name, "minutes", 0, atswitch ? most_switch_minutes : most_safety_minutes, &minutes))
            return;
        (atswitch ? set.switchminutes : set.safetyminutes) = minutes;
        (atswitch ? set.switchgiven : set.safetygiven) = true;
    }

    // Returns nothing, so that a directive method can report and leave in one statement, `return
    // fail(...)`.
    void fail(std::string message)
    {
        result.errorline = lineno;
        result.error = std::move(message);
    }

    bool fields(std::size_t count, const char* usage) { return fields(count, count, usage); }

    // From `least` to `most` fields after the directive's name.
    bool fields(std::size_t least, std::size_t most, const char* usage)
    {
        if (f.size() >= least + 1 && f.size() <= most + 1)
            return true;
        fail(std::string("usage: ") + usage);
        return false;
    }

    void setting(std::string_view name)
    {
        static constexpr const char* usages[] = {"rate R [DECO]", "model 12|16|zhl16c", "bias normal|-5%|-10%|-20%",
                                                 "po2 P"};
        const int which = name == "rate" ? 0 : name == "model" ? 1 : name == "bias" ? 2 : 3;
        if (begun) {
            fail(std::string(name) + " may come only before the first other directive");
            return;
        }
        bool* given[] = {&rateset, &modelset, &biasset, &result.script.set.po2set};
        if (*given[which]) {
            fail(std::string(name) + " is given twice");
            return;
        }
        if (!fields(1, which == 0 ? 2 : 1, usages[which]))
            return;
        const std::string_view value = f[1];
        settings& set = result.script.set;
        switch (which) {
        case 0:
            if (!rates())
                return;
            break;
        case 1:
            if (value != "12" && value != "16" && value != "zhl16c")
                return fail("model must be 12, 16 or zhl16c, not " + quoted(value));
            set.model = value == "12" ? 12 : value == "16" ? 16 : zhl16c_model;
            if (set.model == zhl16c_model && set.biasindex != 0)
                return fail(zhl16c_bias);
            break;
        case 2: {
            int index = 0;
            while (index < 4 && biasnames[static_cast<std::size_t>(index)] != value)
                ++index;
            if (index == 4)
                return fail("bias must be normal, -5%, -10% or -20%, not " + quoted(value));
            if (index != 0 && set.model == zhl16c_model)
                return fail(zhl16c_bias);
            set.biasindex = index;
            break;
        }
        default: {
            float po2 = 0.0f;
            if (!finite(value, &po2) || !decompo2_allowed(po2))
                return fail("po2 must be a number from 0.4 to 3.0, not " + quoted(value));
            set.po2 = po2;
            break;
        }
        }
        *given[which] = true;
    }

    // A breathing rate in l/min in a metric file, into `litres`; otherwise
    // one of the rate menu's, its entry into `index`.
    bool breathing(std::string_view word, float* litres, int* index)
    {
        const bool metric = result.script.set.metric;
        if (metric ? finite(word, litres) && litresrate_allowed(*litres) : rate(word, index))
            return true;
        fail(std::string(metric ? "rate must be a number of l/min from 5 to 50, not "
                                : "rate must be one of 0.2, 0.3, ... 1.0, not ") +
             quoted(word));
        return false;
    }

    // `rate BOTTOM [DECO]`: the second, when given, breathed on the ascent
    // and its stops, in the unit of the first.
    bool rates()
    {
        settings& set = result.script.set;
        if (!breathing(f[1], &set.metricrate, &set.rateindex))
            return false;
        if (f.size() < 3)
            return true;
        int entry = 0;
        if (!breathing(f[2], &set.decorate, &entry))
            return false;
        if (!set.metric)
            set.decorate = sacrate_for(entry);
        return true;
    }

    // A directive of the kind `Directive`, its line this one, after its
    // figures.
    template <class Directive, class... Figures>
    void add(Figures&&... figures)
    {
        begun = true;
        result.script.steps.emplace_back(Directive{lineno, std::forward<Figures>(figures)...});
    }

    bool slotfield(std::string_view word, int* index)
    {
        if (slot(word, index))
            return true;
        fail("gas must be a letter from a to i, not " + quoted(word));
        return false;
    }

    bool number(std::string_view word, const char* what, float* value)
    {
        if (finite(word, value))
            return true;
        fail(std::string(what) + " must be a finite number, not " + quoted(word));
        return false;
    }

    void gas()
    {
        int index = 0;
        float o2 = 0.0f, he = 0.0f;
        if (!fields(3, "gas S O2 HE") || !slotfield(f[1], &index))
            return;
        if (!finite(f[2], &o2) || !(o2 >= 0.0f && o2 <= 100.0f))
            return fail("O2 must be a number from 0 to 100, not " + quoted(f[2]));
        if (!finite(f[3], &he) || !(he >= 0.0f && he <= 100.0f))
            return fail("He must be a number from 0 to 100, not " + quoted(f[3]));
        if (static_cast<double>(o2) + static_cast<double>(he) > 100.0)
            return fail("O2 + He must not be above 100");
        add<directives::gas>(index, o2, he);
    }

    void optimise()
    {
        int index = 0;
        float depth = 0.0f, end = 0.0f, po2 = 0.0f;
        if (!fields(4, "optimise S DEPTH END PO2") || !slotfield(f[1], &index) || !number(f[2], "depth", &depth) ||
            !number(f[3], "END", &end) || !number(f[4], "PO2", &po2))
            return;
        add<directives::optimise>(index, depth, end, po2);
    }

    void level()
    {
        int index = 0, depth = 0, time = 0;
        if (!fields(3, "level S DEPTH TIME") || !slotfield(f[1], &index))
            return;
        const bool metric = result.script.set.metric;
        if (!whole(f[2], &depth) || depth > mostdepth(metric))
            return fail(std::string(metric ? "depth must be a whole number of metres from 0 to 3000, not "
                                           : "depth must be a whole number from 0 to 9999, not ") +
                        quoted(f[2]));
        if (!whole(f[3], &time))
            return fail("time must be a whole number from 0 to 9999, not " + quoted(f[3]));
        add<directives::level>(index, depth, time);
        levelled = true;
    }

    void deco()
    {
        std::array<bool, 9> marked{};
        for (std::size_t i = 1; i < f.size(); ++i) {
            int index = 0;
            if (!slotfield(f[i], &index))
                return;
            if (marked[static_cast<std::size_t>(index)])
                return fail("deco names gas " + std::string(f[i]) + " twice");
            marked[static_cast<std::size_t>(index)] = true;
        }
        add<directives::deco>(marked);
    }

    void gasplan()
    {
        gasdirective d;
        std::string error;
        if (!readgasdirective(f, lineno, &d, &error))
            return fail(error);
        add<directives::gasplan>(std::make_shared<const gasdirective>(std::move(d)));
    }

    void bare(std::string_view name)
    {
        const bool isreset = name == "reset";
        if (!fields(0, isreset ? "reset" : "table"))
            return;
        if (isreset)
            add<directives::reset>();
        else
            add<directives::table>();
    }
};

}  // namespace

parsed parse(std::string_view text)
{
    // A byte-order mark, which some editors write at the start of a UTF-8
    // file, is no part of the first directive.
    constexpr std::string_view bom = "\xef\xbb\xbf";
    if (text.starts_with(bom))
        text.remove_prefix(bom.size());
    reader r;
    int number = 0;
    std::size_t start = 0;
    // A last line without a line end is still read, while a line end at the very end opens no
    // further line: "a\nb" and "a\nb\n" both have 2.
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        r.line(++number, text.substr(start, end - start));
        start = end + 1;
    }
    // The loop goes on after an error, though the reader then ignores the lines, so this counts
    // the whole file. An empty text gives 0.
    r.result.script.lastline = number;
    return r.result;
}

}  // namespace planfile

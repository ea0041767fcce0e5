/*
 * Works out how much real gas each cylinder set holds and what a plan leaves in it, then puts that
 * into a text block and safety notes. plangas builds one entry per occupied cylinder slot;
 * takeworst can then be called once per contingency table to record the largest need; gasplantext
 * and gasnotes only read the result. The arithmetic runs in bar and surface litres, and results
 * are stored in the cylinder's own unit and in cu ft. pressurefor inverts gaslitres, so a change
 * to the compressibility model must reach both.
 */
#include "planfile/gasplan.h"

#include "planfile/numbertext.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdio>

#include "gas/seawater.h"

namespace planfile {

namespace {

// Cubic virial fit of Z - 1 in bar for each gas, at 300 K, to the data of
// Perry's Chemical Engineers' Handbook (7th ed.).
struct virial {
    double c1, c2, c3;
    // With no constant term this gives 0 at 0 bar, where the gas then counts as ideal.
    double at(double p) const { return p * (c1 + p * (c2 + p * c3)); }
};
constexpr virial oxygen{-7.18092073703e-04, +2.81852572808e-06, -1.50290620492e-09};
constexpr virial nitrogen{-2.19260353292e-04, +2.92844845532e-06, -2.07613482075e-09};
constexpr virial helium{+4.87320026468e-04, -8.83632921053e-08, +5.33304543646e-11};

constexpr double air_o2 = 0.21;
constexpr double lowest_end_bar = 10.0;
constexpr double highest_bar = 500.0;

double inunit(double bar, pressureunit unit) { return unit == pressureunit::psi ? bar * psi_per_bar : bar; }
double asbar(double value, pressureunit unit) { return unit == pressureunit::psi ? value / psi_per_bar : value; }
const char* unitname(pressureunit unit) { return unit == pressureunit::psi ? "psi" : "bar"; }

// Cu ft breathed in `minutes` at `depth` ft, counted as the summary counts it.
double breathed(double rate, double depth, double minutes)
{
    // The 1.0 is the surface atmosphere: at a depth equal to gasuse_feet_per_atm, 10 minutes at
    // 0.5 cu ft/min count as 10 cu ft.
    return minutes * rate * (1.0 + depth / gasuse_feet_per_atm);
}

// Fixed notation, halves rounded away from zero and without a minus sign for
// a value that rounds to zero.
std::string roundedfixed(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    double shown = std::round(value * scale) / scale;
    // Rounding -0.04 to whole units gives -0.0, which compares equal to 0.0; the assignment drops
    // its sign.
    if (shown == 0.0)
        shown = 0.0;
    return fixed(shown, decimals);
}


std::string pressuretext(double value, pressureunit unit) { return roundedfixed(value, 0) + " " + unitname(unit); }

// A pressure below `limit` with as many decimals as it takes not to read as
// the limit shown in whole units: 9.6 bar, never 10 bar, below 10 bar.
std::string below(double value, double limit, pressureunit unit)
{
    int decimals = 0;
    while (decimals < 6 && roundedfixed(value, decimals) == roundedfixed(limit, 0))
        ++decimals;
    return roundedfixed(value, decimals) + " " + unitname(unit);
}

}  // namespace

double compressibility(double bar, double o2, double he)
{
    const double p = std::clamp(bar, 0.0, highest_bar);
    // Each gas's deviation is weighted by its fraction. For air at 200 bar oxygen adds about 0.21
    // x -0.043 and nitrogen 0.79 x 0.057, so Z is about 1.036.
    return 1.0 + o2 * oxygen.at(p) + (1.0 - o2 - he) * nitrogen.at(p) + he * helium.at(p);
}

double gaslitres(double water, double bar, double o2, double he)
{
    // Ten litres of air at 200 bar thus hold about 1931 surface litres, not the ideal 2000.
    return water * bar / compressibility(bar, o2, he);
}

double pressurefor(double water, double litres, double o2, double he)
{
    // A plan that breathes more than the set holds arrives here with a negative volume and ends at
    // 0. The negated test sends NaN the same way.
    if (!(litres > 0.0))
        return 0.0;
    // Beyond the fit's range Z stays at its value at 500 bar.
    const double most = gaslitres(water, highest_bar, o2, he);
    // Z is constant from here up, so the equation solves directly; at exactly `most` it gives 500
    // bar and joins the search below without a jump.
    if (litres >= most)
        return litres / water * compressibility(highest_bar, o2, he);
    // P / Z(P) rises with P over the fit's range: halving the interval 60
    // times leaves it far below a thousandth of a bar.
    double low = 0.0, high = highest_bar;
    for (int i = 0; i < 60; ++i) {
        const double mid = (low + high) / 2.0;
        if (gaslitres(water, mid, o2, he) < litres)
            low = mid;
        else
            high = mid;
    }
    return (low + high) / 2.0;
}

double waterlitres(const cylinder& c)
{
    if (c.unit == pressureunit::bar)
        return c.litres;
    // The rated pressure must be above zero, as it divides below. A cylinder of 80 cu ft at 3000
    // psi (about 207 bar, Z about 1.04) comes to some 11.4 litres of water.
    const double rated = c.rated / psi_per_bar;
    return c.cuft * litres_per_cuft * compressibility(rated, air_o2, 0.0) / rated;
}

bool cylinderplan::endslow() const
{
    // Compared in bar, so the limit is the same for psi cylinders.
    return asbar(end, set.unit) < lowest_end_bar;
}

double tenth(double value)
{
    // Halves go away from zero: 0.25 becomes 0.3.
    return std::round(value * 10.0) / 10.0;
}

gasplan plangas(const plantable& table)
{
    gasplan plan;
    plan.reserve = table.carried.reserve;
    plan.rule = table.carried.rule;
    // The bottom gas is that of the last bottom segment; what the ascent after
    // it breathes of the bottom gas is its stops' share of the gas's volume.
    std::optional<std::size_t> last;
    double deepest = 0.0;
    // `last` ends as the index of the final row that is not a stop, while `deepest` covers every
    // such row, whichever gas it breathes.
    for (std::size_t i = 0; i < table.rows.size(); ++i)
        if (!table.rows[i].stop) {
            last = i;
            deepest = std::max(deepest, static_cast<double>(table.rows[i].depth));
        }
    const double rate = static_cast<double>(table.rate);
    // The share scales both the usable volume and the turn pressure: with thirds, a 210 bar fill
    // turns at 140 bar.
    const double share = plan.reserve == reservekind::thirds   ? 2.0 / 3.0
                         : plan.reserve == reservekind::halves ? 0.5
                                                               : 1.0;
    for (const std::optional<cylinder>& c : table.carried.cylinders) {
        if (!c)
            continue;
        cylinderplan one;
        one.set = *c;
        one.water = waterlitres(*c);
        // The cylinders of a set are treated as one volume at one pressure.
        const double water = one.water * c->count;
        const double startbar = asbar(c->fill, c->unit);
        const double held = gaslitres(water, startbar, c->o2, c->he);
        // A gas the table does not list leaves `used` at 0, so the set ends at its starting
        // pressure.
        for (const gasuse& g : table.gases)
            if (g.slot == c->slot)
                one.used = static_cast<double>(g.cuft);
        one.start = c->fill;
        one.startvolume = held / litres_per_cuft;
        one.usable = one.startvolume * share;
        one.end = inunit(pressurefor(water, held - one.used * litres_per_cuft, c->o2, c->he), c->unit);
        // Without a bottom segment no set is the bottom gas, and the test of `last` keeps the
        // dereference from running.
        one.bottomgas = last && table.rows[*last].slot == c->slot;
        if (one.bottomgas) {
            double ascent = 0.0;
            // Only rows after the last bottom segment that breathe this same slot count; stops on
            // other gases draw on their own sets.
            for (std::size_t i = *last + 1; i < table.rows.size(); ++i)
                if (table.rows[i].slot == c->slot)
                    ascent += breathed(rate, table.rows[i].depth, table.rows[i].minutes);
            // With a factor of 1.5, 5 cu ft breathed at the deepest and 10 on the ascent, the
            // minimum is 22.5 cu ft.
            const double minimum = plan.rule.factor * (breathed(rate, deepest, plan.rule.minutes) + ascent);
            // `used` covers the whole plan, so the ascent's part is added back: 100 cu ft held, 40
            // used and 10 of them on the ascent leave 70.
            const double afterbottom = held - (one.used - ascent) * litres_per_cuft;
            one.minimumvolume = minimum;
            one.minimum = inunit(pressurefor(water, minimum * litres_per_cuft, c->o2, c->he), c->unit);
            // A difference of two pressures, not the pressure of a volume difference, because
            // pressure is not proportional to volume here. It needs `minimum` set first.
            one.margin = inunit(pressurefor(water, afterbottom, c->o2, c->he), c->unit) - *one.minimum;
            if (plan.reserve != reservekind::none)
                one.turn = one.start * share;
        }
        plan.cylinders.push_back(one);
    }
    return plan;
}

void takeworst(gasplan* plan, const plantable& table, const std::string& name)
{
    for (cylinderplan& one : plan->cylinders) {
        double used = 0.0;
        for (const gasuse& g : table.gases)
            if (g.slot == one.set.slot)
                used = static_cast<double>(g.cuft);
        // The first table is taken even when its need is 0; after that only a strictly larger need
        // replaces it, so a tie keeps the earlier name.
        if (one.worst && !(used > one.worst->used))
            continue;
        const cylinder& c = one.set;
        const double water = one.water * c.count;
        // The litres held at the start are recovered from the stored volume; the end pressure is 0
        // if the need exceeds them.
        const double left = one.startvolume * litres_per_cuft - used * litres_per_cuft;
        one.worst = worstcase{name, used, inunit(pressurefor(water, left, c.o2, c.he), c.unit)};
    }
}

std::string gasplantext(const gasplan& plan)
{
    if (plan.empty())
        return "";
    std::string out = "\nGas plan: ";
    out += plan.reserve == reservekind::none ? std::string("no reserve")
                                             : std::string("reserve ") + reservename(plan.reserve);
    // The rule to a hundredth keeps the line within 80 columns.
    const auto hundredth = [](double value) { return shortest(std::round(value * 100.0) / 100.0); };
    out += ", minimum gas " + hundredth(plan.rule.factor) + " x (" + hundredth(plan.rule.minutes) +
           " min at the deepest + ascent)\n";
    char line[160];
    std::snprintf(line, sizeof line, "%-18s %9s %8s %8s %9s %8s\n", "Gas", "Start", "cu ft", "Used", "End", "Usable");
    out += line;
    for (const cylinderplan& one : plan.cylinders) {
        const cylinder& c = one.set;
        // A set can be both; the low end pressure takes precedence, and the notes of gasnotes
        // report each condition.
        const char* flag = one.endslow() ? "  short" : one.overreserve() ? "  over reserve" : "";
        // The letter and space plus 16 characters of gas name fill the 18 columns of the heading,
        // and longer names are cut. The size has no such limit and goes on a line of its own,
        // outside the buffer.
        std::snprintf(line, sizeof line, "%c %-16.16s %9s %8s %8s %9s %8s%s\n", static_cast<char>('a' + c.slot),
                      c.gas.c_str(), pressuretext(one.start, c.unit).c_str(), roundedfixed(one.startvolume, 1).c_str(),
                      roundedfixed(one.used, 1).c_str(), pressuretext(one.end, c.unit).c_str(),
                      roundedfixed(one.usable, 1).c_str(), flag);
        out += line;
        out += "    cylinders " + c.size + "\n";
        // plangas sets the minimum, its volume and the margin together, so one test covers all
        // three; the turn pressure also depends on the reserve and is tested apart.
        if (one.minimum) {
            out += "    minimum   " + roundedfixed(*one.minimumvolume, 1) + " cu ft, " + pressuretext(*one.minimum, c.unit) +
                   "; margin " + pressuretext(*one.margin, c.unit);
            if (one.turn)
                out += "; turn " + pressuretext(*one.turn, c.unit);
            out += "\n";
        }
        if (one.worst)
            out += "    worst     " + one.worst->contingency + "\n              " + roundedfixed(one.worst->used, 1) +
                   " cu ft used, " + pressuretext(one.worst->end, c.unit) + " left\n";
    }
    return out;
}

std::vector<safetynote> gasnotes(const gasplan& plan, std::string_view contingency)
{
    std::vector<safetynote> notes;
    for (const cylinderplan& one : plan.cylinders) {
        // One set gets at most one note, which gathers whichever of these conditions hold.
        if (!one.overreserve() && !one.endslow() && !one.shortmargin())
            continue;
        const cylinder& c = one.set;
        const double lowest = inunit(lowest_end_bar, c.unit);
        std::string text;
        if (!contingency.empty())
            text = "contingency " + std::string(contingency) + ": ";
        // The need as the summary prints it, in whole cu ft.
        text += c.gas + " needs " + roundedfixed(one.used, 0) + " cu ft, " + c.size + " holds " +
                roundedfixed(one.startvolume, 1) + " cu ft";
        // With no reserve the usable volume equals what the set holds, so it would only repeat the
        // figure above.
        if (plan.reserve != reservekind::none)
            text += " (" + roundedfixed(one.usable, 1) + " usable with " + reservename(plan.reserve) + ")";
        if (one.endslow())
            text += "; it ends at " + below(one.end, lowest, c.unit) + ", below " + pressuretext(lowest, c.unit);
        // Adding the minimum back to the margin gives the pressure at the end of the bottom: a
        // margin of -15 bar on a minimum of 60 means 45 bar left.
        if (one.shortmargin())
            text += "; the bottom leaves " + below(*one.margin + *one.minimum, *one.minimum, c.unit) +
                    ", below its minimum gas of " + pressuretext(*one.minimum, c.unit);
        notes.push_back({c.line, text});
    }
    return notes;
}

}  // namespace planfile

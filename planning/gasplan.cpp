/*
 * Works out what each cylinder set holds, what the dive leaves in it and, for the bottom gas, its
 * minimum gas and margin. plangas builds this from the plan's table, takeworst compares the use in
 * another table with the heaviest seen so far, and gasnotes words the sets that fall short.
 * Volumes are kept in cu ft but pass through the gas functions in litres; pressures are computed
 * in bar and kept in the unit of the set.
 */
#include "planning/gasplan.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "gas/breathing.h"
#include "gas/realgas.h"
#include "gas/units.h"
#include "tabletext/numbertext.h"

namespace planning {

using tabletext::roundedfixed;
using units::litres_per_cuft;

namespace {

// Compared in bar whatever the unit of the set; a psi set shows this limit as 145 psi.
constexpr double lowest_end_bar = 10.0;

double inunit(double bar, pressureunit unit) { return unit == pressureunit::psi ? bar * psi_per_bar : bar; }
double asbar(double value, pressureunit unit) { return unit == pressureunit::psi ? value / psi_per_bar : value; }

// Cu ft breathed in `minutes` at `depth` ft, in the water the summary counts
// gas use in; the rule states a surface volume, so that comes first.
double breathed(double rate, double depth, double minutes)
{
    return breathing::atdepth(minutes * rate, units::gasuse_water.atm(depth));
}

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

std::string pressuretext(double value, pressureunit unit) { return roundedfixed(value, 0) + " " + unitname(unit); }

double waterlitres(const cylinder& c)
{
    if (c.unit == pressureunit::bar)
        return c.litres;
    // The leading :: reaches the function of the same name outside this namespace, which the one
    // defined here would otherwise hide.
    return ::waterlitres(c.cuft, c.rated / psi_per_bar);
}

bool cylinderplan::endslow() const
{
    return asbar(end, set.unit) < lowest_end_bar;
}

double tenth(double value)
{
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
    // Taken over all bottom rows, so it need not be the depth of the last one. Without a bottom
    // row `last` stays empty and no set counts as bottom gas.
    double deepest = 0.0;
    for (std::size_t i = 0; i < table.rows.size(); ++i)
        if (!table.rows[i].stop) {
            last = i;
            deepest = std::max(deepest, static_cast<double>(table.rows[i].depth));
        }
    const double rate = static_cast<double>(table.resolved.rate);
    // The part of the gas that may be used: with thirds, 150 cu ft held give 100 usable, and a
    // fill of 3000 psi gives a turn at 2000 psi.
    const double share = plan.reserve == reservekind::thirds   ? 2.0 / 3.0
                         : plan.reserve == reservekind::halves ? 0.5
                                                               : 1.0;
    for (const std::optional<cylinder>& c : table.carried.cylinders) {
        if (!c)
            continue;
        cylinderplan one;
        one.set = *c;
        one.water = waterlitres(*c);
        const double water = one.water * c->count;
        const double startbar = asbar(c->fill, c->unit);
        const double held = gaslitres(water, startbar, c->o2, c->he);
        for (const gasuse& g : table.gases)
            if (g.slot == c->slot)
                one.used = static_cast<double>(g.cuft);
        one.start = c->fill;
        one.startvolume = held / litres_per_cuft;
        one.usable = one.startvolume * share;
        one.end = inunit(pressurefor(water, held - one.used * litres_per_cuft, c->o2, c->he), c->unit);
        one.bottomgas = last && table.rows[*last].slot == c->slot;
        if (one.bottomgas) {
            // Sums what the stops after the last bottom segment breathe from this slot; stops on
            // other gases do not count.
            double ascent = 0.0;
            for (std::size_t i = *last + 1; i < table.rows.size(); ++i)
                if (table.rows[i].slot == c->slot)
                    ascent += breathed(rate, table.rows[i].depth, table.rows[i].minutes);
            // The factor covers both parts: with factor 4, 12 cu ft for the minutes at the deepest
            // depth and 5 for the ascent, the minimum is 4 * (12 + 5) = 68 cu ft.
            const double minimum = plan.rule.factor * (breathed(rate, deepest, plan.rule.minutes) + ascent);
            // Takes off only the use before the ascent: of 200 cu ft held, with 90 used and 10 of
            // them on the ascent, 120 are left.
            const double afterbottom = held - (one.used - ascent) * litres_per_cuft;
            one.minimumvolume = minimum;
            one.minimum = inunit(pressurefor(water, minimum * litres_per_cuft, c->o2, c->he), c->unit);
            // A difference of two pressures in the unit of the set, negative when the bottom
            // leaves less than the minimum.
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
        // The first table is recorded even if it uses nothing of this gas; after that only a
        // greater use replaces it, so the earlier name stays on a tie.
        if (one.worst && !(used > one.worst->used))
            continue;
        const cylinder& c = one.set;
        const double water = one.water * c.count;
        // The start volume was stored in cu ft, so it goes back to litres before the pressure is
        // worked out.
        const double left = one.startvolume * litres_per_cuft - used * litres_per_cuft;
        one.worst = worstcase{name, used, inunit(pressurefor(water, left, c.o2, c.he), c.unit)};
    }
}

std::vector<safetynote> gasnotes(const gasplan& plan, std::string_view contingency, bool metric)
{
    std::vector<safetynote> notes;
    for (const cylinderplan& one : plan.cylinders) {
        // A set with none of the three problems gets no note; one with several gets a single note
        // that joins them.
        if (!one.overreserve() && !one.endslow() && !one.shortmargin())
            continue;
        const cylinder& c = one.set;
        const double lowest = inunit(lowest_end_bar, c.unit);
        std::string text;
        if (!contingency.empty())
            text = "contingency " + std::string(contingency) + ": ";
        // The need as the summary prints it, in whole cu ft or litres.
        const double scale = metric ? litres_per_cuft : 1.0;
        const char* const unit = metric ? " l" : " cu ft";
        text += c.gas + " needs " + roundedfixed(one.used * scale, 0) + unit + ", " + c.size + " holds " +
                roundedfixed(one.startvolume * scale, metric ? 0 : 1) + unit;
        if (plan.reserve != reservekind::none)
            text += " (" + roundedfixed(one.usable * scale, metric ? 0 : 1) + " usable with " +
                    reservename(plan.reserve) + ")";
        if (one.endslow())
            text += "; it ends at " + below(one.end, lowest, c.unit) + ", below " + pressuretext(lowest, c.unit);
        // The pressure left after the bottom is not stored, so it is rebuilt from the margin: a
        // minimum of 60 bar and a margin of -15 give 45 bar.
        if (one.shortmargin())
            text += "; the bottom leaves " + below(*one.margin + *one.minimum, *one.minimum, c.unit) +
                    ", below its minimum gas of " + pressuretext(*one.minimum, c.unit);
        notes.push_back({c.line, text});
    }
    return notes;
}

}  // namespace planning

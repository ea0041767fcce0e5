/*
 * Cuts a parsed script into stand-alone pieces and derives from one plan the changed copies whose
 * tables a diver carries, with the lines that head them. eachpiece walks the steps and hands out
 * each piece behind the gas setup in force before it, and plansof keeps the pieces that are plans.
 * contingencies copies such a plan once per change and edits the level or deco steps of the copy.
 * The heading functions then word an alternative, finding a lost gas in the table of the unchanged
 * plan. No table is computed here: an alternative is a script still to be run.
 */
#include "planning/contingency.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <optional>
#include <utility>
#include <variant>

namespace planning {

namespace {

// The slot whose gas `d` sets whole, a `gas` or `optimise`; none for the rest.
std::optional<int> setsgas(const directive& d)
{
    if (const auto* g = std::get_if<directives::gas>(&d))
        return g->slot;
    if (const auto* o = std::get_if<directives::optimise>(&d))
        return o->slot;
    return std::nullopt;
}

// A piece keeps the settings and last line of the whole script; only its steps differ.
planscript withsteps(const planscript& from, std::vector<directive> steps)
{
    planscript script;
    script.set = from.set;
    script.steps = std::move(steps);
    script.lastline = from.lastline;
    return script;
}

}  // namespace

void eachpiece(const planscript& script, const std::function<bool(const planscript&, bool)>& each)
{
    // The gas setup in force: the last `gas` or `optimise` of each slot, as
    // each replaces the slot's gas whole; and the gas plan's, each slot's last
    // `cylinder`, the last `reserve` and the last `mingas`.
    std::array<std::optional<directive>, 9> inforce;
    std::array<std::optional<directive>, 9> cylinders;
    std::optional<directive> reserve, mingas;
    // One piece, its steps made anew for each: the piece's own directives are
    // steps [begin, end) of the script, copied once.
    planscript piece = withsteps(script, {});
    // Steps before `begin` have been handed out already; `segment` tells whether a level has come
    // up since then.
    std::size_t begin = 0;
    bool segment = false;
    // Hands out steps [begin, end) behind the kept setup and only afterwards folds those same
    // steps into the setup. Folding them first would put a gas set inside the piece into it twice,
    // once from the setup and once in its own place.
    auto give = [&](std::size_t end, bool plan) {
        piece.steps.clear();
        for (const auto* kept : {&inforce, &cylinders})
            for (const std::optional<directive>& s : *kept)
                if (s)
                    piece.steps.push_back(*s);
        for (const std::optional<directive>* s : {&reserve, &mingas})
            if (*s)
                piece.steps.push_back(**s);
        std::sort(piece.steps.begin(), piece.steps.end(),
                  [](const directive& a, const directive& b) { return lineof(a) < lineof(b); });
        const auto first = script.steps.begin() + static_cast<std::ptrdiff_t>(begin);
        const auto last = script.steps.begin() + static_cast<std::ptrdiff_t>(end);
        piece.steps.insert(piece.steps.end(), first, last);
        const bool more = each(piece, plan);
        // A piece ended by `reset` is folded in as well, so its gases stay in force for the pieces
        // after it.
        for (auto s = first; s != last; ++s) {
            if (const std::optional<int> slot = setsgas(*s))
                inforce[static_cast<std::size_t>(*slot)] = *s;
            const auto* plan = std::get_if<directives::gasplan>(&*s);
            if (plan == nullptr)
                continue;
            const gasdirective& d = *plan->what;
            // A cylinder of no slot is refused when its piece runs.
            if (d.what == gasdirective::kind::cylinder && d.set.slot >= 0 && d.set.slot < 9)
                cylinders[static_cast<std::size_t>(d.set.slot)] = *s;
            if (d.what == gasdirective::kind::reserve)
                reserve = *s;
            if (d.what == gasdirective::kind::mingas)
                mingas = *s;
        }
        // The next piece starts right behind this one and must find a segment of its own to count
        // as a plan at the end of the file.
        begin = end;
        segment = false;
        return more;
    };
    for (std::size_t i = 0; i < script.steps.size(); ++i) {
        const directive& d = script.steps[i];
        const bool table = std::holds_alternative<directives::table>(d);
        segment = segment || std::holds_alternative<directives::level>(d);
        // The closing `table` or `reset` belongs to its piece, hence i + 1, and only `table` makes
        // the piece a plan. With level, table, gas, level the pieces are steps [0, 2) here and [2,
        // 4) after the loop. When `each` returns false the walk ends at once, leaving out that
        // last piece too.
        if ((table || std::holds_alternative<directives::reset>(d)) && !give(i + 1, table))
            return;
    }
    // The end of the file finishes a plan that holds a segment, as `table` does.
    if (begin < script.steps.size())
        give(script.steps.size(), segment);
}

std::vector<planscript> plansof(const planscript& script)
{
    std::vector<planscript> plans;
    eachpiece(script, [&plans](const planscript& piece, bool plan) {
        if (plan)
            plans.push_back(piece);
        return true;
    });
    return plans;
}

derived contingencies(const planscript& plan, const contingencysteps& steps)
{
    derived result;
    contingencies(plan, steps, &result);
    return result;
}

void contingencies(const planscript& plan, const contingencysteps& steps, derived* into)
{
    derived& result = *into;
    result.errorline = 0;
    result.error.clear();
    // Each alternative a copy of the plan, made over one from before.
    std::size_t made = 0;
    // Gives the next alternative as an unchanged copy of the plan, reusing an element left by an
    // earlier call where there is one. The caller must set `kind` and `depth`, which may still
    // hold old values, and must drop the reference before calling again, since growing the vector
    // can move its elements.
    const auto next = [&]() -> alternative& {
        if (made == result.alternatives.size())
            result.alternatives.emplace_back();
        alternative& a = result.alternatives[made++];
        a.lostslot = 0;
        a.time = 0;
        a.script.set = plan.set;
        a.script.steps.assign(plan.steps.begin(), plan.steps.end());
        a.script.lastline = plan.lastline;
        return a;
    };
    // Stays -1 when the plan has no level step, which is how that case is told apart from a
    // segment at depth 0.
    int greatest = -1;
    std::size_t last = 0;  // the last segment at the greatest depth
    std::array<bool, 9> decogas{}, bottomgas{};
    for (std::size_t i = 0; i < plan.steps.size(); ++i) {
        if (const auto* l = std::get_if<directives::level>(&plan.steps[i])) {
            bottomgas[static_cast<std::size_t>(l->slot)] = true;
            // On equal depth the later segment wins: with 100 ft for 20 min, 60 ft for 10 min and
            // 100 ft for 10 min, `last` is the third.
            if (l->depth >= greatest) {
                greatest = l->depth;
                last = i;
            }
        }
        if (const auto* d = std::get_if<directives::deco>(&plan.steps[i]))
            for (std::size_t g = 0; g < 9; ++g)
                decogas[g] = decogas[g] || d->marked[g];
    }
    // A plan without a segment is no error: the list is emptied and `error` stays empty, so ok()
    // holds.
    if (greatest < 0) {
        result.alternatives.clear();
        return;
    }

    // Clears the alternatives too, so that a caller never gets an error together with those of an
    // earlier plan.
    auto fail = [&](int line, std::string message) {
        result.errorline = line;
        result.error = std::move(message);
        result.alternatives.clear();
    };
    const bool metric = plan.set.metric;
    const int added = deeperby(steps, metric);
    const int deepest = metric ? most_metres : most_feet_or_minutes;
    const std::string unit = metric ? " m" : " ft";
    // Both limits are checked before the first copy is made, so `changed` can add without
    // checking. The error names the first segment at the greatest depth.
    if (greatest + added > deepest)
        for (const directive& d : plan.steps)
            if (const auto* l = std::get_if<directives::level>(&d); l != nullptr && l->depth == greatest)
                return fail(l->line, std::to_string(added) + unit + " deeper is past " + std::to_string(deepest) + unit);
    const std::string most = std::to_string(most_feet_or_minutes);
    const directives::level& longest = std::get<directives::level>(plan.steps[last]);
    if (longest.time + steps.longer > most_feet_or_minutes)
        return fail(longest.line, std::to_string(steps.longer) + " min longer is past " + most + " min");

    // Deepening moves every segment at the greatest depth, while lengthening touches only the last
    // of them. With 10 ft and 5 min, the segments 100 ft for 20, 60 ft for 10 and 100 ft for 10
    // min become 110 for 20, 60 for 10 and 110 for 15, and the alternative records 110 ft and 15
    // min.
    auto changed = [&](bool deeper, bool longer) {
        alternative& a = next();
        a.kind = deeper && longer ? variant::both : deeper ? variant::deeper : variant::longer;
        a.depth = greatest + (deeper ? added : 0);
        for (std::size_t i = 0; i < a.script.steps.size(); ++i) {
            auto* l = std::get_if<directives::level>(&a.script.steps[i]);
            if (l == nullptr || l->depth != greatest)
                continue;
            if (deeper)
                l->depth = a.depth;
            if (longer && i == last)
                l->time += steps.longer;
        }
        a.time = std::get<directives::level>(a.script.steps[last]).time;
    };
    changed(true, false);
    changed(false, true);
    changed(true, true);
    for (std::size_t g = 0; g < 9; ++g) {
        // A gas also breathed on a segment gets no lost gas plan, as the bottom part could not be
        // dived without it. If deco marks b and c and a segment uses b, only c is taken away.
        if (!decogas[g] || bottomgas[g])
            continue;
        alternative& a = next();
        a.kind = variant::lostgas;
        a.lostslot = static_cast<int>(g);
        a.depth = greatest;
        // The mark goes from every deco step, but the step that defines the gas stays in the
        // script.
        for (directive& d : a.script.steps)
            if (auto* deco = std::get_if<directives::deco>(&d))
                deco->marked[g] = false;
    }
    // Drops what an earlier, longer result left behind the alternatives made now.
    result.alternatives.resize(made);
}

std::string heading(const alternative& a, const contingencysteps& steps, const plantable& plan)
{
    std::string text;
    heading(a, steps, plan, &text);
    return text;
}

void heading(const alternative& a, const contingencysteps& steps, const plantable& plan, std::string* into)
{
    std::string& text = *into;
    // Appends the number without a temporary string; 16 characters are ample for an int and its
    // sign.
    const auto whole = [&text](int value) {
        char digits[16];
        const auto written = std::to_chars(digits, digits + sizeof digits, value);
        text.append(digits, written.ptr);
    };
    const bool metric = plan.given.metric;
    const char* const unit = metric ? " m" : " ft";
    const auto deeper = [&] {
        whole(deeperby(steps, metric));
        text += unit;
        text += " deeper";
    };
    const auto longer = [&] {
        whole(steps.longer);
        text += " min longer";
    };
    const auto at = [&] {
        whole(a.time);
        text += " min at ";
        whole(a.depth);
        text += unit;
    };
    text = "Contingency: ";
    switch (a.kind) {
    case variant::deeper:
        deeper();
        text += ", ";
        whole(a.depth);
        text += unit;
        return;
    case variant::longer:
        longer();
        text += ", ";
        at();
        return;
    // Reads, for example, "Contingency: 10 ft deeper and 5 min longer, 15 min at 110 ft".
    case variant::both:
        deeper();
        text += " and ";
        longer();
        text += ", ";
        at();
        return;
    case variant::lostgas: {
        const char letter = static_cast<char>('a' + a.lostslot);
        // The first row on the lost slot supplies the gas's name. A gas can be marked for deco and
        // still appear in no row, and then only its letter is given.
        const auto breathed = std::find_if(plan.rows.begin(), plan.rows.end(),
                                           [&](const planrow& r) { return r.slot == a.lostslot; });
        if (breathed == plan.rows.end()) {
            text += "gas ";
            text += letter;
            text += " lost (not breathed on this plan)";
            return;
        }
        text += breathed->gas;
        text += " (gas ";
        text += letter;
        text += ") lost";
        return;
    }
    case variant::plan:
        break;
    }
    // The plan itself is no contingency, so its heading is left empty, without even the prefix.
    text.clear();
}

std::string failedheading(const std::string& heading, const runresult& result)
{
    if (result.failed == runresult::failure::stoplimit)
        return heading + ": stop time limit exceeded, no table";
    return heading + " - no table: " + result.message;
}

}  // namespace planning

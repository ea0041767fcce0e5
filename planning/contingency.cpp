#include "planning/contingency.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <optional>
#include <utility>

namespace planning {

namespace {

bool setsgas(const step& s)
{
    return s.kind == stepkind::gas || s.kind == stepkind::optimise;
}

planscript withsteps(const planscript& from, std::vector<step> steps)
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
    std::array<std::optional<step>, 9> inforce;
    std::array<std::optional<step>, 9> cylinders;
    std::optional<step> reserve, mingas;
    // One piece, its steps made anew for each: the piece's own directives are
    // steps [begin, end) of the script, copied once.
    planscript piece = withsteps(script, {});
    std::size_t begin = 0;
    bool segment = false;
    auto give = [&](std::size_t end, bool plan) {
        piece.steps.clear();
        for (const auto* kept : {&inforce, &cylinders})
            for (const std::optional<step>& s : *kept)
                if (s)
                    piece.steps.push_back(*s);
        for (const std::optional<step>* s : {&reserve, &mingas})
            if (*s)
                piece.steps.push_back(**s);
        std::sort(piece.steps.begin(), piece.steps.end(), [](const step& a, const step& b) { return a.line < b.line; });
        const auto first = script.steps.begin() + static_cast<std::ptrdiff_t>(begin);
        const auto last = script.steps.begin() + static_cast<std::ptrdiff_t>(end);
        piece.steps.insert(piece.steps.end(), first, last);
        const bool more = each(piece, plan);
        for (auto s = first; s != last; ++s) {
            if (setsgas(*s))
                inforce[static_cast<std::size_t>(s->slot)] = *s;
            if (s->kind != stepkind::gasplan)
                continue;
            const gasdirective& d = *s->gasplan;
            // A cylinder of no slot is refused when its piece runs.
            if (d.what == gasdirective::kind::cylinder && d.set.slot >= 0 && d.set.slot < 9)
                cylinders[static_cast<std::size_t>(d.set.slot)] = *s;
            if (d.what == gasdirective::kind::reserve)
                reserve = *s;
            if (d.what == gasdirective::kind::mingas)
                mingas = *s;
        }
        begin = end;
        segment = false;
        return more;
    };
    for (std::size_t i = 0; i < script.steps.size(); ++i) {
        const step& s = script.steps[i];
        if (s.kind == stepkind::level)
            segment = true;
        if ((s.kind == stepkind::reset || s.kind == stepkind::table) && !give(i + 1, s.kind == stepkind::table))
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
    int greatest = -1;
    std::size_t last = 0;  // the last segment at the greatest depth
    std::array<bool, 9> decogas{}, bottomgas{};
    for (std::size_t i = 0; i < plan.steps.size(); ++i) {
        const step& s = plan.steps[i];
        if (s.kind == stepkind::level) {
            bottomgas[static_cast<std::size_t>(s.slot)] = true;
            if (s.leveldepth >= greatest) {
                greatest = s.leveldepth;
                last = i;
            }
        }
        if (s.kind == stepkind::deco)
            for (std::size_t g = 0; g < 9; ++g)
                decogas[g] = decogas[g] || s.marked[g];
    }
    if (greatest < 0) {
        result.alternatives.clear();
        return;
    }

    auto fail = [&](int line, std::string message) {
        result.errorline = line;
        result.error = std::move(message);
        result.alternatives.clear();
    };
    const std::string most = std::to_string(most_feet_or_minutes);
    if (greatest + steps.deeper > most_feet_or_minutes)
        for (const step& s : plan.steps)
            if (s.kind == stepkind::level && s.leveldepth == greatest)
                return fail(s.line, std::to_string(steps.deeper) + " ft deeper is past " + most + " ft");
    if (plan.steps[last].time + steps.longer > most_feet_or_minutes)
        return fail(plan.steps[last].line, std::to_string(steps.longer) + " min longer is past " + most + " min");

    auto changed = [&](bool deeper, bool longer) {
        alternative& a = next();
        a.kind = deeper && longer ? variant::both : deeper ? variant::deeper : variant::longer;
        a.depth = greatest + (deeper ? steps.deeper : 0);
        for (std::size_t i = 0; i < a.script.steps.size(); ++i) {
            step& s = a.script.steps[i];
            if (s.kind != stepkind::level || s.leveldepth != greatest)
                continue;
            if (deeper)
                s.leveldepth = a.depth;
            if (longer && i == last)
                s.time += steps.longer;
        }
        a.time = a.script.steps[last].time;
    };
    changed(true, false);
    changed(false, true);
    changed(true, true);
    for (std::size_t g = 0; g < 9; ++g) {
        if (!decogas[g] || bottomgas[g])
            continue;
        alternative& a = next();
        a.kind = variant::lostgas;
        a.lostslot = static_cast<int>(g);
        a.depth = greatest;
        for (step& s : a.script.steps)
            if (s.kind == stepkind::deco)
                s.marked[g] = false;
    }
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
    const auto whole = [&text](int value) {
        char digits[16];
        const auto written = std::to_chars(digits, digits + sizeof digits, value);
        text.append(digits, written.ptr);
    };
    const auto deeper = [&] {
        whole(steps.deeper);
        text += " ft deeper";
    };
    const auto longer = [&] {
        whole(steps.longer);
        text += " min longer";
    };
    const auto at = [&] {
        whole(a.time);
        text += " min at ";
        whole(a.depth);
        text += " ft";
    };
    text = "Contingency: ";
    switch (a.kind) {
    case variant::deeper:
        deeper();
        text += ", ";
        whole(a.depth);
        text += " ft";
        return;
    case variant::longer:
        longer();
        text += ", ";
        at();
        return;
    case variant::both:
        deeper();
        text += " and ";
        longer();
        text += ", ";
        at();
        return;
    case variant::lostgas: {
        const char letter = static_cast<char>('a' + a.lostslot);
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
    text.clear();
}

std::string failedheading(const std::string& heading, const runresult& result)
{
    if (result.failed == runresult::failure::stoplimit)
        return heading + ": stop time limit exceeded, no table";
    return heading + " - no table: " + result.message;
}

}  // namespace planning

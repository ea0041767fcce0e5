#include "planning/scriptcheck.h"

#include <variant>

#include "engine/settings.h"

namespace planning {

namespace {

bool validslot(int slot) { return slot >= 0 && slot < 9; }

bool inrange(int value) { return value >= 0 && value <= most_feet_or_minutes; }

bool fail(scriptfault* fault, int line, const char* message)
{
    fault->line = line;
    fault->message = message;
    return false;
}

// A directive's figures as the reader bounds them.
bool wellmade(const directives::level& l, scriptfault* fault)
{
    if (!validslot(l.slot))
        return fail(fault, l.line, "no such gas slot");
    if (!inrange(l.depth) || !inrange(l.time))
        return fail(fault, l.line, "depth and time are whole numbers from 0 to 9999");
    return true;
}

bool wellmade(const directives::gasplan& g, scriptfault* fault)
{
    if (g.what->what == gasdirective::kind::cylinder && !validslot(g.what->set.slot))
        return fail(fault, g.line, "no such gas slot");
    return true;
}

// `gas` and `optimise`: a slot.
template <class Slotted>
    requires requires(Slotted s) { s.slot; }
bool wellmade(const Slotted& s, scriptfault* fault)
{
    return validslot(s.slot) || fail(fault, s.line, "no such gas slot");
}

// The rest hold no figure.
template <class Bare>
bool wellmade(const Bare&, scriptfault*)
{
    return true;
}

}  // namespace

bool wellmade(const planscript& script, scriptfault* fault)
{
    const settings& set = script.set;
    if (set.rateindex < 0 || set.rateindex >= sacrate_entries || set.biasindex < 0 || set.biasindex > 3 ||
        (set.model != 12 && set.model != 16))
        return fail(fault, 0, "no such rate, model or bias");
    if (set.po2set && !decompo2_allowed(set.po2))
        return fail(fault, 0, "the highest PO2 lies within 0.4 to 3.0");
    if (set.gflow > 0 && set.biasindex != 0)
        return fail(fault, 0, "gradient factors take the normal bias only");
    for (const directive& d : script.steps)
        if (!std::visit([fault](const auto& each) { return wellmade(each, fault); }, d))
            return false;
    return true;
}

}  // namespace planning

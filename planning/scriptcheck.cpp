#include "planning/scriptcheck.h"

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
    for (const step& s : script.steps) {
        const bool slotted = s.kind == stepkind::gas || s.kind == stepkind::optimise || s.kind == stepkind::level ||
                             (s.kind == stepkind::gasplan && s.gasplan->what == gasdirective::kind::cylinder);
        const int slot = s.kind == stepkind::gasplan ? s.gasplan->set.slot : s.slot;
        if (slotted && !validslot(slot))
            return fail(fault, s.line, "no such gas slot");
        if (s.kind == stepkind::level && (!inrange(s.leveldepth) || !inrange(s.time)))
            return fail(fault, s.line, "depth and time are whole numbers from 0 to 9999");
    }
    return true;
}

}  // namespace planning

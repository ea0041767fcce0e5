/*
 * Folds gas plan directives one by one into the setup in force and gives the words printed for
 * reserves and pressure units.
 */
#include "planning/cylinders.h"

#include <cstddef>

namespace planning {

void gassetup::apply(const gasdirective& d)
{
    switch (d.what) {
    // The slot indexes the array unchecked, so it must be 0..8 here.
    case gasdirective::kind::cylinder: cylinders[static_cast<std::size_t>(d.set.slot)] = d.set; break;
    case gasdirective::kind::reserve: reserve = d.reserve; break;
    case gasdirective::kind::mingas: rule = d.rule; break;
    }
}

// Looks at cylinders only; a reserve or rule alone gives false.
bool gassetup::any() const
{
    for (const std::optional<cylinder>& c : cylinders)
        if (c)
            return true;
    return false;
}

const char* reservename(reservekind r)
{
    switch (r) {
    case reservekind::thirds: return "thirds";
    case reservekind::halves: return "halves";
    case reservekind::none: break;
    }
    return "";
}

const char* unitname(pressureunit unit)
{
    return unit == pressureunit::psi ? "psi" : "bar";
}

}  // namespace planning

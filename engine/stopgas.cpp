#include "engine/stopgas.h"

#include "engine/po2limits.h"
#include "gas/breathing.h"
#include "gas/units.h"

float choiceambient(int depth) { return static_cast<float>(units::model_water.atm(static_cast<double>(depth))); }

double choicepo2(float o2, int depth) { return breathing::inspired(o2, static_cast<double>(choiceambient(depth))); }

int stopgas_for(mix* const gases[9], int bottom, const std::int16_t marks[9], std::int16_t depth, float maxo2)
{
    int chosen = bottom;
    const float amb = choiceambient(depth);
    for (int i = 0; i < 9; ++i) {
        if (marks[i] == 0)
            continue;
        const double po2 = breathing::inspired(gases[i]->o2, static_cast<double>(amb));
        if (!(po2 >= po2_hypoxic && po2 <= static_cast<double>(maxo2)))
            continue;
        // More oxygen wins, then less helium; a full tie keeps the earlier choice.
        const mix& best = *gases[chosen];
        if (gases[i]->o2 > best.o2 || (gases[i]->o2 == best.o2 && gases[i]->he < best.he))
            chosen = i;
    }
    return chosen;
}

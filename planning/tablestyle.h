// How a plan file's tables name their model and units, as its settings give
// them: the printed table and every writer take them from here.
#pragma once

#include "planning/script.h"
#include "tabletext/tablelines.h"

namespace planning {

// The model as the tables name it.
constexpr const char* modelname(int model)
{
    return model == zhl16c_model ? "ZH-L16C" : model == 12 ? "12 compartments" : "16 compartments";
}

// The style of the tables of a file with the settings `set`: named and in its
// units once it gives any setting of the standard ascent, and otherwise the
// table as it has always been; its model and gradient factors either way.
// ZH-L16C without `gf` is the model itself, GF 100/100.
inline tablestyle tablestyleof(const settings& set)
{
    const bool named = set.standardgiven();
    const bool plain = set.model == zhl16c_model && set.gflow == 0;
    return tablestyle{named, named && set.metric, modelname(set.model), plain ? 100 : set.gflow,
                      plain ? 100 : set.gfhigh};
}

}  // namespace planning

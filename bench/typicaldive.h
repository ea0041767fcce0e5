// The typical dive the plan-file benchmarks run: 150 ft for 20 min and 100 ft
// for 10 min on air, the ascent on Nitrox 50 (f) and oxygen (i).
#pragma once

#include "planfile/parse.h"
#include "planning/run.h"

inline planning::planscript typicalscript(int model = 16)
{
    planning::planscript script = planfile::parse("level a 150 20\nlevel a 100 10\ndeco f i\ntable\n").script;
    script.set.model = model;
    return script;
}

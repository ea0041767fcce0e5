// The planner bound to the 12-compartment model.
#pragma once

#include "models/tiss12.h"
#include "planner/planner.h"

using plan12 = planner<tiss12>;
extern template class planner<tiss12>;

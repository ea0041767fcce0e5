// The planner bound to the 16-compartment model.
#pragma once

#include "models/tiss16.h"
#include "planner/planner.h"

using plan16 = planner<tiss16>;
extern template class planner<tiss16>;

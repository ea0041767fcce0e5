// Every operation of the planner, for the translation units that instantiate
// it (the two planners, and tests with a fixture model).
#pragma once

#include "planner/ascent.h"
#include "planner/core.h"
#include "planner/gassetup.h"
#include "planner/graph.h"
#include "planner/segment.h"
#include "planner/totals.h"

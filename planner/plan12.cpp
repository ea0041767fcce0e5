/*
 * Holds the explicit instantiation that plan12.h declares extern for its includers.
 */
#include "planner/plan12.h"

#include "planner/operations.h"

template class planner<tiss12>;

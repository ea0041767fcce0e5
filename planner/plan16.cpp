/*
 * Instantiates here what plan16.h's extern template keeps its includers from instantiating
 * implicitly.
 */
#include "planner/plan16.h"

#include "planner/operations.h"

template class planner<tiss16>;

// The 12-compartment model: tensions in feet of sea water absolute, each
// compartment tolerating its M-value plus one foot per foot of depth.
#pragma once

#include "models/table12.h"
#include "models/tissues.h"

// Built once, in tissues.cpp.
extern template class tissues<table12>;
using tiss12 = tissues<table12>;

// The 16-compartment model: tensions in atmospheres absolute, tolerated
// pressures from the a and b coefficients of the gas breathed last.
#pragma once

#include "models/table16.h"
#include "models/tissues.h"

// Built once, in tissues.cpp.
extern template class tissues<table16>;
using tiss16 = tissues<table16>;

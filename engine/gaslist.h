// The nine gases every run starts with, slots a to i.
#pragma once

#include "gas/mixzhl.h"

void defaultgases(mix* m, float sacrate);

// The planner's three side-by-side windows; column 48 belongs to none.
#pragma once

#include "console/console.h"

inline void menuwindow() { console::setwindow(1, 1, 21, 25); }
inline void graphwindow() { console::setwindow(22, 1, 47, 25); }
inline void planwindow() { console::setwindow(49, 1, 80, 25); }

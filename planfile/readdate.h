// The value of a `date` directive.
#pragma once

#include <string_view>

#include "planning/script.h"

namespace planfile {

// "YYYY-MM-DDTHH:MM", a day of the calendar from 1900 to 9999 and a time of
// day, into `date`; false when it is none.
bool readdate(std::string_view text, planning::plandate* date);

}  // namespace planfile

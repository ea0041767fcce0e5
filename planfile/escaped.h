// A file name or word of the command line as a one-line message shows it:
// control bytes, which would break the line or drive the terminal, and the
// backslash that marks them, escaped as in C.
#pragma once

#include <string>
#include <string_view>

namespace planfile {

std::string escaped(std::string_view name);

}  // namespace planfile

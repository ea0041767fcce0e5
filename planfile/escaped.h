// Words and names as a one-line message shows them: control bytes, which
// would break the line or drive the terminal, and the backslash that marks
// them, escaped as in C.
#pragma once

#include <string>
#include <string_view>

namespace planfile {

// A file name or word of the command line, whole.
std::string escaped(std::string_view name);

// A word of the plan file in quotes, cut after 24 bytes, never inside a
// UTF-8 character, "..." marking the cut. Besides the control bytes, C1
// controls and bytes that are no part of a valid UTF-8 character are
// escaped, so that the message is always valid UTF-8.
std::string quoted(std::string_view word);

}  // namespace planfile

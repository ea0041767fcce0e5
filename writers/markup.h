// Text made safe for the markup formats: the profiles (SVG), the brief
// (HTML) and the logbooks (UDDF, divelog XML).
#pragma once

#include <string>
#include <string_view>

namespace writers {

// How an apostrophe is written: XML's named entity, as the logbooks write
// it, or the character reference that every HTML knows, as the profiles and
// the brief write it.
enum class apostrophe { named, numeric };

// Text for character data and quoted attribute values: &, <, >, " and '
// escaped, and control bytes other than line ends and tabs, and DEL, shown
// as "?", as XML takes no others.
std::string markupescape(std::string_view text, apostrophe form);

}  // namespace writers

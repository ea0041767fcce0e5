// Reading a plan file: its text into the settings and directives of one session,
// or the first line that is wrong and what is wrong with it.
//
// One directive a line, words separated by blanks, "#" starting a comment.
// The file is stricter than typing: a line holds exactly its directive's
// fields, depths and times are whole numbers from 0 to 9999 (depths to 3000
// in a metric file), and a number is refused rather than cut short when
// anything follows it. Numbers are read in the C locale whatever the user's.
#pragma once

#include <string>
#include <string_view>

#include "planning/script.h"

namespace planfile {

struct parsed {
    planning::planscript script;
    int errorline = 0;   // the line that is wrong, when `error` is not empty
    std::string error;   // what is wrong, without the file and line

    bool ok() const { return error.empty(); }
};

parsed parse(std::string_view text);

}  // namespace planfile

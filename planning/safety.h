// Safety notes on a finished plan of a plan file: the ones a diver must see
// before the dive, a gas breathed where its oxygen is toxic or too thin to
// keep the diver conscious, and a CNS oxygen dose above its limit. PO2 is
// worked out as the ascent's gas choice does it, so a gas that the ascent
// permits at a stop is noted only when the plan's `po2` lets it past 1.6 atm.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/callback.h"
#include "engine/po2limits.h"
#include "planning/tables.h"

namespace planning {

// The CNS dose noted above this, a fraction of the limit (1.0 is 100 %); the
// PO2 limits noted are po2_toxic and po2_hypoxic.
inline constexpr double cnslimit = 1.0;

struct safetynote {
    int line = 0;      // the `level` or `deco` directive; for the CNS dose the plan's own line
    std::string text;  // what follows "warning: "
};

// The notes of one plan, in the order of its lines, one per line whose PO2 is
// above po2_toxic or below po2_hypoxic, then the CNS dose when above cnslimit.
// Stops of one ascent are not merged: each note gives the depth and the value
// that the diver finds on that line of the table.
// `contingency` names the contingency the plan is, empty for a plan of the file.
std::vector<safetynote> safetynotes(const plantable& table, std::string_view contingency = {});

// The same notes one at a time to `take`, each written into `room`, which is
// reused from note to note: its text lives until the next note.
struct noteview {
    int line = 0;
    std::string_view text;
};
void eachsafetynote(const plantable& table, std::string_view contingency, std::string* room,
                    callback<const noteview&> take);

// "FILE:LINE: warning: TEXT", the note as standard error shows it.
std::string warningline(std::string_view file, const safetynote& note);

// The same with its line end, appended to `out`.
void appendwarningline(std::string* out, std::string_view file, const noteview& note);

}  // namespace planning

/*
 * Turns a worked-out table into safety notes: one for each row whose PO2 lies outside its limits,
 * in row order, then at most one for the table's CNS dose. A single walk writes each note into the
 * caller's string and hands out a view of it, so a receiver that keeps the text must copy it
 * before the next note; the vector form does so. The last two functions format a note as a warning
 * line.
 */
#include "planning/safety.h"

#include <charconv>

#include "engine/po2limits.h"
#include "tabletext/numbertext.h"

namespace planning {

using tabletext::fixed;
using tabletext::fixedroom;
using tabletext::numberroom;
using tabletext::shortest;

namespace {

// `value` with `decimals` decimals, or with as many more as it takes to differ
// from `limit` shown the same way: a value that crossed a limit never reads as
// the limit itself (0.1598, not 0.16). Two doubles on either side of a limit
// of this size differ by the 17th decimal at the latest.
void appendbeside(std::string* out, double value, double limit, int decimals)
{
    fixedroom shown, limitshown;
    int places = decimals;
    // With a limit of 1.6, a value of 1.6004 and 2 decimals, both read 1.60, then 1.600, and
    // differ at 4 places, so 1.6004 is written.
    while (places < 17 && fixed(value, places, &shown) == fixed(limit, places, &limitshown))
        ++places;
    out->append(fixed(value, places, &shown));
}

void appendwhole(std::string* out, int value)
{
    // A 32-bit int takes at most 11 characters, sign included, so the conversion cannot run out of
    // room.
    char digits[16];
    const auto written = std::to_chars(digits, digits + sizeof digits, value);
    out->append(digits, written.ptr);
}

}  // namespace


void eachsafetynote(const plantable& table, std::string_view contingency, std::string* room,
                    callback<const noteview&> take)
{
    const auto head = [&] {
        room->clear();
        if (!contingency.empty()) {
            room->append("contingency ");
            room->append(contingency);
            room->append(": ");
        }
    };
    numberroom number;
    for (const planrow& row : table.rows) {
        const double po2 = row.po2;
        const bool toxic = po2 > po2_toxic;
        // A PO2 exactly on either limit gives no note, and neither does a NaN, as both comparisons
        // are then false.
        if (!toxic && !(po2 < po2_hypoxic))
            continue;
        const double limit = toxic ? po2_toxic : po2_hypoxic;
        head();
        room->append("PO2 ");
        appendbeside(room, po2, limit, 2);
        room->append(" atm breathing ");
        room->append(row.gas);
        room->append(row.stop ? " at the " : " at ");
        appendwhole(room, row.depth);
        room->append(table.given.metric ? " m" : " ft");
        room->append(row.stop ? " stop" : " on the bottom");
        room->append(toxic ? ", above the " : ", below the ");
        room->append(shortest(limit, &number));
        room->append(toxic ? " atm limit" : " atm minimum (hypoxic)");
        take(noteview{row.line, *room});
    }
    if (static_cast<double>(table.cns) > cnslimit) {
        // The dose is kept as a fraction and shown as a percentage, so 1.25 reads 125.
        const double percent = static_cast<double>(table.cns) * 100.0;
        const double limit = cnslimit * 100.0;
        head();
        room->append("CNS oxygen dose ");
        appendbeside(room, percent, limit, 0);
        room->append(" %, above the ");
        room->append(shortest(limit, &number));
        room->append(" % limit");
        take(noteview{table.line, *room});
    }
}

std::vector<safetynote> safetynotes(const plantable& table, std::string_view contingency)
{
    std::vector<safetynote> notes;
    std::string room;
    eachsafetynote(table, contingency, &room,
                   [&notes](const noteview& n) { notes.push_back({n.line, std::string(n.text)}); });
    return notes;
}

std::string warningline(std::string_view file, const safetynote& note)
{
    std::string line;
    appendwarningline(&line, file, noteview{note.line, note.text});
    // Drops the newline that the appending form ends with.
    line.pop_back();
    return line;
}

void appendwarningline(std::string* out, std::string_view file, const noteview& note)
{
    out->append(file);
    *out += ':';
    appendwhole(out, note.line);
    out->append(": warning: ");
    out->append(note.text);
    *out += '\n';
}

}  // namespace planning

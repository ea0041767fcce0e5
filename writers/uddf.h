// UDDF 3.2.2: the tables of a file as one document for logbooks and the
// desktop programs of dive computers. Units are SI: metres, seconds, m³ and
// pascal.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "planning/tableout.h"
#include "writers/document.h"
#include "writers/logbook.h"

namespace writers {

// One document: the generator, a mix per gas breathed, and one repetition
// group holding a dive per table that was worked out (a contingency without
// a table has none), with the profile as waypoints. The layout is in the
// manual page. The mixes, which come first, are those of every table, so
// the dives are held in `dives` until finish() has written them.
class uddfwriter final : public documentwriter {
public:
    uddfwriter(textsink& document, heldtext& dives, std::string version, cylindersource cylinders);
    void add(std::span<const planning::tableout> group) override;
    void finish() override;

private:
    // A gas as the tables name it; one mix per gas however many slots or
    // tables breathe it.
    struct gaskey {
        std::string name;
        float o2, he;

        bool operator==(const gaskey&) const = default;
    };

    textsink& out;
    heldtext& held;
    textout body;
    std::string generator;
    cylindersource cylindersof;
    std::vector<gaskey> mixes;  // in the order first breathed
    divestarts starts;
    std::size_t tables = 0;  // so far
    std::size_t dives = 0;   // so far

    // The index of the mix of `r`'s gas, a new one when none has it.
    std::size_t mixof(const planning::planrow& r);
    // The dive of `t`, the table at `index` among all, into `body`.
    void dive(const planning::tableout& t, std::size_t index);
};

// The whole document of `tables` at once.
std::string writeuddf(const std::vector<planning::tableout>& tables, const logbookinput& input);

}  // namespace writers

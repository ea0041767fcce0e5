// The planned-dive XML divelog of the logbook program that saves its own
// plans as dives of a "planned dive" computer: one dive per table.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "planning/tableout.h"
#include "writers/document.h"
#include "writers/logbook.h"

namespace writers {

// <divelog program='teskplan' version='3'> with a dive per table that was
// worked out (a contingency without a table has none): number, date, time,
// duration, notes, a cylinder per gas breathed, and a divecomputer of model
// "planned dive" with a sample at each point of the profile and at least
// every minute between them, and a gaschange event at each switch. The
// layout is in the manual page.
class divelogwriter final : public documentwriter {
public:
    divelogwriter(textsink& document, cylindersource cylinders);
    void add(std::span<const planning::tableout> group) override;
    void finish() override;

private:
    textout out;
    cylindersource cylindersof;
    divestarts starts;
    std::size_t tables = 0;  // so far
    std::size_t dives = 0;   // so far

    // The dive of `t`, the table at `index` among all.
    void dive(const planning::tableout& t, std::size_t index);
};

// The whole log of `tables` at once.
std::string writedivelog(const std::vector<planning::tableout>& tables, const logbookinput& input);

}  // namespace writers

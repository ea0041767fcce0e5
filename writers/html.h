// The tables of a run as a printable dive brief: one self-contained HTML
// page, no script and nothing fetched, each plan beginning a page of its own.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "planning/tableout.h"
#include "writers/document.h"

namespace writers {

// Per plan its planning::settings, its table as printed, its safety notes and its
// profile, then its contingencies' tables side by side; needs the tables'
// samples (run sampled).
class htmlwriter final : public documentwriter {
public:
    explicit htmlwriter(textsink& document);
    void add(std::span<const planning::tableout> group) override;
    void finish() override;

private:
    textout out;
    int plans = 0;  // so far
};

// The whole page of `tables` at once.
std::string writehtml(const std::vector<planning::tableout>& tables);

}  // namespace writers

// The printer's job of the tables: their text, a page each.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "planning/tableout.h"
#include "writers/document.h"

namespace writers {

// Each table's heading and lines, every table followed by a form feed that
// ejects its page.
std::vector<std::string> printjob(const std::vector<planning::tableout>& tables);

// The same job written a table at a time into `job`.
std::unique_ptr<documentwriter> makeprintwriter(textsink& job);

}  // namespace writers

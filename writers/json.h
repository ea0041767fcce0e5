// The tables as JSON, for scripts: {"tables": [...]}, one object per table,
// after the document's units when its file names them; the shape is in the
// manual page.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "planning/tableout.h"
#include "writers/csv.h"
#include "writers/document.h"

namespace writers {

std::string writejson(const std::vector<planning::tableout>& tables);

// The same output written a table at a time into `document`, the opening
// first and the closing at finish(): put together in order, the pieces are
// exactly what writejson gives for the whole list. `shape`: the keys of
// travel and gradient factors and of the standard ascent, and the units, the
// file's to decide, as writejson decides them from the tables; its columns
// of the gas plan are not read.
std::unique_ptr<documentwriter> makejsonwriter(textsink& document, const csvshape& shape);

}  // namespace writers

// The tables as JSON, for scripts: {"tables": [...]}, one object per table;
// the shape is in the manual page.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "planning/tableout.h"
#include "writers/document.h"
#include "writers/jsontext.h"

namespace writers {

std::string writejson(const std::vector<planning::tableout>& tables);

// The same output one table at a time, for a caller that writes each table
// out as soon as it is worked out: put together in order, the pieces are
// exactly what writejson gives for the whole list. `index` counts the tables
// from 0; the opening comes first, the closing, given the number of tables,
// last. `rules`: the keys of travel and gradient factors, the file's to
// decide, as writejson decides them from the tables.
std::string jsonopening();
std::string jsontable(const planning::tableout& t, std::size_t index, bool rules);
std::string jsonclosing(std::size_t count);

// A table's piece appended to `out`, which a caller may reuse from table to
// table so that writing allocates nothing once it is large enough.
void appendjson(std::string* out, const planning::tableout& t, std::size_t index, bool rules);
// The same laid out by `layout`, which keeps the digits of decimals from
// table to table.
void appendjson(std::string* out, const planning::tableout& t, std::size_t index, bool rules, jsonwriter* layout);

// The JSON written a table at a time, the opening first and the closing at
// finish(), each table into one buffer that serves every table, laid out by
// one writer that keeps the digits of decimals.
class jsondocument final : public documentwriter {
public:
    jsondocument(textsink& document, bool rules);
    void add(std::span<const planning::tableout> group) override;
    void finish() override;

private:
    textsink& out;
    bool keys;              // the travel and gradient factor keys
    std::size_t count = 0;  // tables so far
    std::string piece;      // a table's text as it is written
    jsonwriter layout{&piece, 2};
};

}  // namespace writers

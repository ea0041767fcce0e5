// The output formats, one row each: the name the command line gives, how
// its writer is made, and what it asks of the planning and the command line.
// A new format is a row here and a file of its writer.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "writers/csv.h"
#include "writers/document.h"

namespace writers {

// What a writer writes into.
struct writerplace {
    textsink& out;        // the document, in order
    heldtext& aside;      // what follows a document's head, held until finish()
    std::string version;  // the program's, for a logbook's generator
    csvshape shape;       // the data's columns and units, the file's to decide
    bool printing;        // the printer's job rather than the document
};

struct format {
    std::string_view name;
    std::unique_ptr<documentwriter> (*make)(const writerplace& place);
    bool samples;    // pictures the model through each plan: the plans are run sampled
    bool timeline;   // reads each plan's segments: the tables keep them
    bool notes;      // holds the safety notes' texts with each table
    bool printable;  // --print takes it
    bool holds;      // holds a part in `aside` until the end, which needs a temporary file
};

// Every format, the first the default, in the order the command line lists them.
std::span<const format> formats();

// The format of `name`, or null.
const format* formatnamed(std::string_view name);

}  // namespace writers

/*
 * Ties each format's name to a function that makes its writer and to the flags a caller plans by.
 * The small makers share one signature, so that the table can hold plain function pointers, and
 * each passes on from the place only what its writer takes. A caller walks the table or looks a
 * name up, then calls the row's maker.
 */
#include "writers/formats.h"

#include "writers/divelog.h"
#include "writers/html.h"
#include "writers/json.h"
#include "writers/logbook.h"
#include "writers/printjob.h"
#include "writers/slate.h"
#include "writers/svg.h"
#include "writers/text.h"
#include "writers/uddf.h"

namespace writers {

using planning::tableout;

namespace {

// The logbooks' cylinders are each table's gas plan.
std::vector<logcylinder> tablecylinders(const tableout& t, std::size_t) { return logcylindersof(t.carried); }

// The format's one name leads to two writers, as the printer's job replaces the text document
// here, while slate hands the choice on to its writer.
std::unique_ptr<documentwriter> text(const writerplace& p)
{
    if (p.printing)
        return makeprintwriter(p.out);
    return maketextwriter(p.out);
}
std::unique_ptr<documentwriter> csv(const writerplace& p) { return makecsvwriter(p.out, p.shape); }
std::unique_ptr<documentwriter> json(const writerplace& p) { return makejsonwriter(p.out, p.shape); }
std::unique_ptr<documentwriter> svg(const writerplace& p) { return makesvgwriter(p.out, p.aside); }
std::unique_ptr<documentwriter> html(const writerplace& p) { return makehtmlwriter(p.out); }
std::unique_ptr<documentwriter> slate(const writerplace& p) { return makeslatewriter(p.out, p.printing); }
std::unique_ptr<documentwriter> uddf(const writerplace& p)
{
    return makeuddfwriter(p.out, p.aside, p.version, tablecylinders);
}
std::unique_ptr<documentwriter> ssrf(const writerplace& p) { return makedivelogwriter(p.out, tablecylinders); }

//                        name    maker samples timeline notes  printable holds
constexpr format all[] = {{"text", text, false, false, false, true, false},
                          {"csv", csv, false, false, true, false, false},
                          {"json", json, false, false, true, false, false},
                          {"svg", svg, true, true, false, false, true},
                          {"html", html, true, true, true, false, false},
                          {"slate", slate, false, true, false, true, false},
                          {"uddf", uddf, false, true, false, false, true},
                          {"ssrf", ssrf, false, true, false, false, false}};

}  // namespace

// The table lasts as long as the program, so this span and the pointers formatnamed() returns stay
// valid.
std::span<const format> formats() { return all; }

// The match is exact, case included: "JSON" finds no row and gives null.
const format* formatnamed(std::string_view name)
{
    for (const format& f : all)
        if (f.name == name)
            return &f;
    return nullptr;
}

}  // namespace writers

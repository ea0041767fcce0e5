#include "planfile/cli.h"

#include <getopt.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/printer.h"
#include "models/stoplimit.h"
#include "planfile/contingency.h"
#include "planfile/divelog.h"
#include "planfile/gasplan.h"
#include "planfile/html.h"
#include "planfile/parse.h"
#include "planfile/safety.h"
#include "planfile/slate.h"
#include "planfile/svg.h"
#include "planfile/uddf.h"
#include "planfile/writers.h"

namespace planfile {

namespace {

enum status { done = 0, stoplimit = 1, wrong = 2, printfailed = 3 };

constexpr const char* version = "1.02";

constexpr const char* usage =
    "Usage: teskplan                 the interactive planner\n"
    "       teskplan --plan FILE [--format text|csv|json|svg|html|slate|uddf|ssrf]\n"
    "                [--contingency [--deeper FT] [--longer MIN]] [--print]\n"
    "       teskplan --help | --version\n"
    "\n"
    "  --plan FILE       plan the dives of FILE (- for standard input), write their tables\n"
    "  --format FORMAT   text (the printer's text, the default), csv, json, svg (the\n"
    "                    profiles), html (a printable dive brief) or slate (the tables\n"
    "                    side by side for wetnotes), or for logbooks uddf (UDDF 3.2.2)\n"
    "                    or ssrf (XML divelog)\n"
    "  --contingency     after each plan its contingency tables: deeper, longer, both,\n"
    "                    and one per lost decompression gas\n"
    "  --deeper FT       how much deeper the contingencies go (default 10)\n"
    "  --longer MIN      how much longer the contingencies stay (default 5)\n"
    "  --print           send the tables (text or slate) to the printer instead of\n"
    "                    standard output\n"
    "  --help            show this text\n"
    "  --version         show the version\n"
    "\n"
    "Exit status: 0 done, 1 a stop outlasted the stop-time limit, 2 a wrong command\n"
    "line or plan file, 3 the printer failed.\n";

// A plan file longer than this is no plan file; it also keeps a device such
// as /dev/zero from being read for ever.
constexpr std::size_t longest_file = 1 << 20;

enum class format { text, csv, json, svg, html, slate, uddf, ssrf };

struct options {
    const char* plan = nullptr;  // "-" for standard input
    format form = format::text;
    bool formatgiven = false;
    bool contingency = false;
    bool stepgiven = false;  // --deeper or --longer
    contingencysteps steps;
    bool print = false;
    bool help = false, version = false;
};

int usageerror(const std::string& what)
{
    std::fprintf(stderr, "teskplan: %s; see teskplan --help\n", what.c_str());
    return wrong;
}

// A positive whole number up to the largest depth or time a file takes.
bool stepvalue(const char* text, int* value)
{
    const std::string_view word(text);
    int parsed = 0;
    const auto [where, error] = std::from_chars(word.data(), word.data() + word.size(), parsed);
    if (word.empty() || word[0] < '0' || word[0] > '9' || error != std::errc() ||
        where != word.data() + word.size() || parsed < 1 || parsed > most_feet_or_minutes)
        return false;
    *value = parsed;
    return true;
}

// The options, or the exit status of a wrong command line (its one line
// already on standard error).
int readoptions(int argc, char** argv, options* o)
{
    enum { plan = 1, form, contingency, deeper, longer, print, help, version };
    static const option longoptions[] = {
        {"plan", required_argument, nullptr, plan},       {"format", required_argument, nullptr, form},
        {"contingency", no_argument, nullptr, contingency}, {"deeper", required_argument, nullptr, deeper},
        {"longer", required_argument, nullptr, longer},   {"print", no_argument, nullptr, print},
        {"help", no_argument, nullptr, help},             {"version", no_argument, nullptr, version},
        {nullptr, 0, nullptr, 0}};
    // The messages are ours, one line each; "+" stops at the first word that
    // is no option, which is then refused.
    opterr = 0;
    for (;;) {
        const int index = optind;
        const int which = getopt_long(argc, argv, "+:", longoptions, nullptr);
        if (which == -1)
            break;
        const std::string word = index < argc ? argv[index] : "";
        switch (which) {
        case plan: o->plan = optarg; break;
        case form: {
            static constexpr std::pair<std::string_view, format> names[] = {
                {"text", format::text}, {"csv", format::csv},   {"json", format::json},
                {"svg", format::svg},   {"html", format::html}, {"slate", format::slate},
                {"uddf", format::uddf}, {"ssrf", format::ssrf}};
            const std::string_view name(optarg);
            const auto known = std::find_if(std::begin(names), std::end(names), [&](const auto& n) { return n.first == name; });
            if (known == std::end(names))
                return usageerror("--format must be text, csv, json, svg, html, slate, uddf or ssrf, not \"" + std::string(name) + "\"");
            o->form = known->second;
            o->formatgiven = true;
            break;
        }
        case contingency: o->contingency = true; break;
        case deeper:
        case longer:
            if (!stepvalue(optarg, which == deeper ? &o->steps.deeper : &o->steps.longer))
                return usageerror(std::string(which == deeper ? "--deeper" : "--longer") +
                                  " must be a whole number from 1 to 9999, not \"" + optarg + "\"");
            o->stepgiven = true;
            break;
        case print: o->print = true; break;
        case help: o->help = true; break;
        case version: o->version = true; break;
        case ':': return usageerror(word.substr(0, word.find('=')) + " needs a value");
        default: {
            const std::string name = word.substr(0, word.find('='));
            int matches = 0;
            for (const option* l = longoptions; l->name != nullptr && name.size() > 2; ++l)
                matches += std::string_view(l->name).starts_with(std::string_view(name).substr(2)) ? 1 : 0;
            return usageerror(matches > 1 ? "option " + name + " is ambiguous" : "unknown option " + name);
        }
        }
    }
    if (optind < argc)
        return usageerror("unexpected argument \"" + std::string(argv[optind]) + "\"");
    if (o->help || o->version)
        return done;
    if (o->plan == nullptr)
        return usageerror("--plan FILE is needed");
    if (o->stepgiven && !o->contingency)
        return usageerror("--deeper and --longer need --contingency");
    if (o->print && o->formatgiven && o->form != format::text && o->form != format::slate)
        return usageerror("--print prints text or slate; it takes no --format csv, json, svg, html, uddf or ssrf");
    return done;
}

// The whole file, or false with the reason on standard error.
bool readfile(const char* path, const std::string& shown, std::string* text)
{
    const bool standardinput = std::strcmp(path, "-") == 0;
    std::FILE* in = standardinput ? stdin : std::fopen(path, "rb");
    if (in == nullptr) {
        std::fprintf(stderr, "%s: cannot be read: %s\n", shown.c_str(), std::strerror(errno));
        return false;
    }
    char buffer[65536];
    bool toolong = false;
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, in)) > 0) {
        text->append(buffer, got);
        if (text->size() > longest_file) {
            toolong = true;
            break;
        }
    }
    const bool failed = std::ferror(in) != 0;
    const int error = errno;
    if (!standardinput)
        std::fclose(in);
    if (failed)
        std::fprintf(stderr, "%s: cannot be read: %s\n", shown.c_str(), std::strerror(error));
    else if (toolong)
        std::fprintf(stderr, "%s: cannot be read: longer than %zu bytes\n", shown.c_str(), longest_file);
    return !failed && !toolong;
}

void fileerror(const std::string& shown, int line, const std::string& message)
{
    std::fprintf(stderr, "%s:%d: %s\n", shown.c_str(), line, message.c_str());
}

// A contingency as its notes name it: its heading less the first word.
std::string_view contingencyname(std::string_view heading)
{
    constexpr std::string_view first = "Contingency: ";
    if (heading.substr(0, first.size()) == first)
        heading.remove_prefix(first.size());
    return heading;
}

// The safety notes, oxygen toxicity units and gas plan of a table that was
// worked out: the notes' texts go with the table's data, their lines for
// standard error to `notes`.
void checksafety(tableout* t, const std::string& shown, std::vector<std::string>* notes)
{
    const std::string_view name = contingencyname(t->heading);
    t->carried = plangas(t->table);
    std::vector<safetynote> found = safetynotes(t->table, name);
    for (const safetynote& n : gasnotes(t->carried, name))
        found.push_back(n);
    for (const safetynote& n : found) {
        t->warnings.push_back(n.text);
        notes->push_back(warningline(shown, n));
    }
    t->otu = otu(t->table);
}

// Every table of the file, each followed by its contingencies when asked
// for, and the safety notes of them all; or the exit status of a failure,
// reported on standard error.
int tablesof(const planscript& script, const options& o, const std::string& shown, std::vector<tableout>* out,
             std::vector<std::string>* notes)
{
    // The pictures need the model through each plan.
    const bool sampled = o.form == format::svg || o.form == format::html;
    const runresult result = run(script, sampled);
    if (result.failed == runresult::failure::stoplimit) {
        fileerror(shown, result.line, stoplimit_message);
        return stoplimit;
    }
    if (result.failed == runresult::failure::error) {
        fileerror(shown, result.line, result.message);
        return wrong;
    }
    const std::vector<planscript> plans = o.contingency ? plansof(script) : std::vector<planscript>{};
    for (std::size_t i = 0; i < result.tables.size(); ++i) {
        const std::size_t mainindex = out->size();
        tableout& main = out->emplace_back();
        main.table = result.tables[i];
        checksafety(&main, shown, notes);
        if (i >= plans.size())
            continue;
        const derived d = contingencies(plans[i], o.steps);
        if (!d.ok()) {
            fileerror(shown, d.errorline, d.error);
            return wrong;
        }
        for (const alternative& a : d.alternatives) {
            tableout t;
            t.kind = a.kind;
            t.feet = a.kind == variant::deeper || a.kind == variant::both ? o.steps.deeper : 0;
            t.minutes = a.kind == variant::longer || a.kind == variant::both ? o.steps.longer : 0;
            t.lostslot = a.lostslot;
            t.heading = heading(a, o.steps, result.tables[i]);
            const runresult changed = run(a.script, sampled);
            if (changed.failed != runresult::failure::none || changed.tables.empty()) {
                t.failed = true;
                t.heading = failedheading(t.heading, changed);
            } else {
                t.table = changed.tables.front();
                // A contingency carries the cylinders of its plan.
                t.table.carried = result.tables[i].carried;
                checksafety(&t, shown, notes);
                takeworst(&(*out)[mainindex].carried, t.table, std::string(contingencyname(t.heading)));
            }
            out->push_back(std::move(t));
        }
    }
    return done;
}

// Everything on standard output, or status 2 with the reason on standard error.
int writeout(const std::string& text, const char* what)
{
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
        std::fprintf(stderr, "teskplan: cannot write the %s: %s\n", what, std::strerror(errno));
        return wrong;
    }
    return done;
}

int printtables(const std::vector<std::string>& job)
{
    printer lpt;
    if (!lpt.open()) {
        std::fprintf(stderr, "teskplan: the printer cannot be opened; nothing printed\n");
        return printfailed;
    }
    for (const std::string& chunk : job)
        lpt.print("%s", chunk.c_str());
    if (!lpt.close()) {
        std::fprintf(stderr, "teskplan: the printer failed; the tables may not be printed\n");
        return printfailed;
    }
    return done;
}

}  // namespace

int climain(int argc, char** argv)
{
    options o;
    if (const int status = readoptions(argc, argv, &o); status != done)
        return status;
    if (o.help)
        return writeout(usage, "usage");
    if (o.version)
        return writeout(std::string("teskplan ") + version + "\n", "version");
    const std::string shown = std::strcmp(o.plan, "-") == 0 ? "<stdin>" : o.plan;
    std::string text;
    if (!readfile(o.plan, shown, &text))
        return wrong;
    const parsed p = parse(text);
    if (!p.ok()) {
        fileerror(shown, p.errorline, p.error);
        return wrong;
    }
    std::vector<tableout> tables;
    std::vector<std::string> notes;
    if (const int status = tablesof(p.script, o, shown, &tables, &notes); status != done)
        return status;
    // The notes warn; the tables and the exit status stay as they are.
    for (const std::string& line : notes)
        std::fprintf(stderr, "%s\n", line.c_str());

    if (o.print)
        return printtables(o.form == format::slate ? slatejob(tables) : printjob(tables));
    logbookinput logbook{version, {}};
    for (const tableout& t : tables)
        logbook.cylinders.push_back(logcylindersof(t.carried));
    switch (o.form) {
    case format::csv: return writeout(writecsv(tables), "tables");
    case format::json: return writeout(writejson(tables), "tables");
    case format::svg: return writeout(writesvg(tables), "profiles");
    case format::html: return writeout(writehtml(tables), "brief");
    case format::slate: return writeout(writeslate(tables), "slate");
    case format::uddf: return writeout(writeuddf(tables, logbook), "tables");
    case format::ssrf: return writeout(writedivelog(tables, logbook), "tables");
    case format::text: break;
    }
    return writeout(writetext(tables), "tables");
}

}  // namespace planfile

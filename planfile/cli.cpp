#include "planfile/cli.h"

#include <fcntl.h>
#include <getopt.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <memory>
#include <new>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "console/printer.h"
#include "planfile/escaped.h"
#include "planfile/parse.h"
#include "planfile/spool.h"
#include "planning/plangroups.h"
#include "writers/formats.h"

namespace planfile {

using namespace planning;
using namespace writers;

namespace {

enum status { done = 0, stoplimit = 1, wrong = 2, printfailed = 3 };

constexpr const char* version = "1.02";

// The usage text, in two parts around the formats, which the table of formats
// lists.
constexpr std::string_view usagehead =
    "Usage: teskplan                 the interactive planner\n"
    "       teskplan --plan FILE [--format ";
constexpr std::string_view usagetail =
    "]\n"
    "                [--contingency [--deeper DEPTH] [--longer MIN]] [--print]\n"
    "       teskplan --help | --version\n"
    "\n"
    "  --plan FILE       plan the dives of FILE (- for standard input), write their tables\n"
    "  --format FORMAT   text (the printer's text, the default), csv, json, svg (the\n"
    "                    profiles), html (a printable dive brief) or slate (the tables\n"
    "                    side by side for wetnotes), or for logbooks uddf (UDDF 3.2.2)\n"
    "                    or ssrf (XML divelog)\n"
    "  --contingency     after each plan its contingency tables: deeper, longer, both,\n"
    "                    and one per lost decompression gas\n"
    "  --deeper DEPTH    how much deeper the contingencies go, in the file's unit\n"
    "                    (default 10 ft, or 3 m in a metric file)\n"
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

struct options {
    const char* plan = nullptr;  // "-" for standard input
    const format* form = &formats().front();
    bool formatgiven = false;
    bool contingency = false;
    bool stepgiven = false;  // --deeper or --longer
    contingencysteps steps;
    bool print = false;
    bool help = false, version = false;
};

int usageerror(const std::string& what)
{
    std::fprintf(stderr, "teskplan: %s; see teskplan --help\n", escaped(what).c_str());
    return wrong;
}

// The names of the formats that `chosen` takes, in order, `between` between
// two and `last` before the last: "a, b or c", "a|b|c".
template <class Choose>
std::string namelist(Choose chosen, std::string_view between = ", ", std::string_view last = " or ")
{
    std::vector<std::string_view> names;
    for (const format& f : formats())
        if (chosen(f))
            names.push_back(f.name);
    std::string list;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0)
            list += i + 1 == names.size() ? last : between;
        list += names[i];
    }
    return list;
}

std::string usage()
{
    return std::string(usagehead) + namelist([](const format&) { return true; }, "|", "|") + std::string(usagetail);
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
        case plan:
            if (o->plan != nullptr)
                return usageerror("--plan is given twice");
            o->plan = optarg;
            break;
        case form:
            o->form = formatnamed(optarg);
            if (o->form == nullptr)
                return usageerror("--format must be " + namelist([](const format&) { return true; }) + ", not \"" +
                                  optarg + "\"");
            o->formatgiven = true;
            break;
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
    if (o->print && o->formatgiven && !o->form->printable)
        return usageerror("--print prints " + namelist([](const format& f) { return f.printable; }) +
                          "; it takes no --format " + namelist([](const format& f) { return !f.printable; }));
    return done;
}

// The whole file, or false with the reason on standard error. read() rather
// than stdio: at a terminal one end of input ends the read, and stdio would
// read on after it.
bool readfile(const char* path, const std::string& shown, std::string* text)
{
    const bool standardinput = std::strcmp(path, "-") == 0;
    const int in = standardinput ? STDIN_FILENO : ::open(path, O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        std::fprintf(stderr, "%s: cannot be read: %s\n", shown.c_str(), std::strerror(errno));
        return false;
    }
    char buffer[65536];
    bool toolong = false;
    ssize_t got = 0;
    while ((got = ::read(in, buffer, sizeof buffer)) != 0) {
        if (got < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        text->append(buffer, static_cast<std::size_t>(got));
        if (text->size() > longest_file) {
            toolong = true;
            break;
        }
    }
    const int error = errno;
    if (!standardinput)
        ::close(in);
    if (got < 0)
        std::fprintf(stderr, "%s: cannot be read: %s\n", shown.c_str(), std::strerror(error));
    else if (toolong)
        std::fprintf(stderr, "%s: cannot be read: longer than %zu bytes\n", shown.c_str(), longest_file);
    return got >= 0 && !toolong;
}

void fileerror(const std::string& shown, int line, const std::string& message)
{
    std::fprintf(stderr, "%s:%d: %s\n", shown.c_str(), line, message.c_str());
}

// Where each group of tables goes as soon as it is worked out: to the
// format's writer, whose text goes to `out`, and each safety note's line for
// standard error to `notes`. What must follow a document's head waits in a
// temporary file of its own until the end.
class tablesink final : public groupsink {
public:
    tablesink(const format& chosen, bool printing, const csvshape& columns, spool* output, spool* noted,
              const std::string& file)
        : form(chosen), print(printing), out(output), notes(noted), shown(file),
          document(form.make(writerplace{*out, aside, version, columns, print}))
    {
    }

    // False with the reason on standard error when what follows the
    // document's head has no temporary file to wait in.
    bool ready() { return !waits() || aside.open("tables"); }

    void note(const noteview& n) override
    {
        line.clear();
        appendwarningline(&line, shown, n);
        notes->add(line);
    }

    void group(std::span<const tableout> tables) override { document->add(tables); }

    // The end of the output; false with the reason on standard error when
    // what waited for the head cannot be read back.
    bool finish()
    {
        document->finish();
        return !waits() || aside.complete("tables");
    }

private:
    const format& form;
    bool print;
    spool* out;
    spool* notes;
    const std::string& shown;  // the file, as its notes name it
    spool aside;               // what follows the document's head
    std::unique_ptr<documentwriter> document;
    std::string line;          // a note's line as it is written

    bool waits() const { return !print && form.holds; }
};

// Everything on standard output, or status 2 with the reason on standard error.
int writeout(const std::string& text, const char* what)
{
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
        std::fprintf(stderr, "teskplan: cannot write the %s: %s\n", what, std::strerror(errno));
        return wrong;
    }
    return done;
}

int writetables(spool* out)
{
    if (!out->copyto(stdout)) {
        std::fprintf(stderr, "teskplan: cannot write the tables: %s\n", std::strerror(errno));
        return wrong;
    }
    return done;
}

// Standard input, output and error open, so that no file the program opens
// takes their place: a closed one gets /dev/null, open the other way round,
// so that using it fails as using a closed one does (EBADF). False with the
// reason on standard error when /dev/null cannot be opened.
bool standardopen()
{
    constexpr int ways[] = {O_WRONLY, O_RDONLY, O_RDONLY};
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (::fcntl(fd, F_GETFD) >= 0 || errno != EBADF)
            continue;
        // The lower ones are open: this one is the lowest free, which open takes.
        if (::open("/dev/null", ways[fd]) < 0) {
            std::fprintf(stderr, "teskplan: /dev/null cannot be opened: %s\n", std::strerror(errno));
            return false;
        }
    }
    return true;
}

int printtables(spool* job)
{
    printer lpt;
    if (!lpt.open()) {
        std::fprintf(stderr, "teskplan: the printer cannot be opened; nothing printed\n");
        return printfailed;
    }
    const bool read = job->each([&lpt](std::string_view chunk) { lpt.print("%.*s", static_cast<int>(chunk.size()), chunk.data()); });
    if (!lpt.close() || !read) {
        std::fprintf(stderr, "teskplan: the printer failed; the tables may not be printed\n");
        return printfailed;
    }
    return done;
}

// The file planned and every table worked out into `out`, with the safety
// notes in `notes`; the exit status, its reason already on standard error
// when not 0. Memory may run out anywhere in here, the writers' ends too.
int plantables(const options& o, const std::string& shown, spool* out, spool* notes)
{
    std::string text;
    if (!readfile(o.plan, shown, &text))
        return wrong;
    const parsed p = parse(text);
    if (!p.ok()) {
        fileerror(shown, p.errorline, p.error);
        return wrong;
    }
    text = std::string();
    if (!out->open("tables") || !notes->open("safety notes"))
        return wrong;
    // The data's columns and units are the file's: its settings and
    // directives say whether any table has them.
    const bool cylinders = std::any_of(p.script.steps.begin(), p.script.steps.end(), [](const directive& d) {
        const auto* plan = std::get_if<directives::gasplan>(&d);
        return plan != nullptr && plan->what->what == gasdirective::kind::cylinder;
    });
    tablesink sink(*o.form, o.print, fileshape(p.script.set, cylinders), out, notes, shown);
    if (!sink.ready())
        return wrong;
    const planrequest request{o.contingency, o.steps, !o.print && o.form->samples, !o.print && o.form->notes,
                              o.form->timeline};
    const planoutcome planned = plangroups(p.script, request, sink);
    if (!planned.ok()) {
        fileerror(shown, planned.line, planned.message);
        return planned.failed == planoutcome::failure::stoplimit ? stoplimit : wrong;
    }
    if (!sink.finish() || !out->complete("tables") || !notes->complete("safety notes"))
        return wrong;
    return done;
}

}  // namespace

int climain(int argc, char** argv)
{
    if (!standardopen())
        return wrong;
    options o;
    if (const int status = readoptions(argc, argv, &o); status != done)
        return status;
    if (o.help)
        return writeout(usage(), "usage");
    if (o.version)
        return writeout(std::string("teskplan ") + version + "\n", "version");
    // An empty name is shown as the shell writes it, so that the line still
    // begins with the file.
    const std::string shown = std::strcmp(o.plan, "-") == 0 ? "<stdin>" : o.plan[0] == '\0' ? "\"\"" : escaped(o.plan);
    spool out(tables_in_memory);
    spool notes;
    // A plan is held whole while it is worked out, and a plan of very many
    // segments, or a document of very many plans, may not fit in memory.
    try {
        if (const int status = plantables(o, shown, &out, &notes); status != done)
            return status;
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "%s: a plan too large for the memory; nothing written\n", shown.c_str());
        return wrong;
    }
    // The notes warn and the tables are written whatever becomes of them; a
    // note that standard error did not take is status 2 all the same, since
    // the diver did not see it.
    const bool noted = notes.copyto(stderr);
    const int status = o.print ? printtables(&out) : writetables(&out);
    return status != done ? status : noted ? done : wrong;
}

}  // namespace planfile

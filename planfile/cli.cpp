#include "planfile/cli.h"

#include <fcntl.h>
#include <getopt.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <memory>
#include <new>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/printer.h"
#include "planfile/parse.h"
#include "planning/plangroups.h"
#include "writers/formats.h"

namespace planfile {

using namespace planning;
using namespace writers;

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

// A file name or word of the command line as a one-line message shows it:
// control bytes, which would break the line or drive the terminal, and the
// backslash that marks them, escaped as in C.
std::string escaped(std::string_view name)
{
    std::string shown;
    for (const char c : name) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (c == '\\') {
            shown += "\\\\";
        } else if (c == '\n') {
            shown += "\\n";
        } else if (c == '\t') {
            shown += "\\t";
        } else if (c == '\r') {
            shown += "\\r";
        } else if (byte < 0x20 || byte == 0x7f) {
            constexpr const char* hex = "0123456789abcdef";
            shown += "\\x";
            shown += hex[byte >> 4];
            shown += hex[byte & 0xf];
        } else {
            shown += c;
        }
    }
    return shown;
}

int usageerror(const std::string& what)
{
    std::fprintf(stderr, "teskplan: %s; see teskplan --help\n", escaped(what).c_str());
    return wrong;
}

// The names of the formats that `chosen` takes, in order: "a, b or c".
template <class Choose>
std::string namelist(Choose chosen)
{
    std::vector<std::string_view> names;
    for (const format& f : formats())
        if (chosen(f))
            names.push_back(f.name);
    std::string list;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0)
            list += i + 1 == names.size() ? " or " : ", ";
        list += names[i];
    }
    return list;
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

// Output stays in memory while it is worked out, in blocks of spool_block
// bytes, up to a size of each spool's: there it costs a copy, where a file of
// that size costs the file system several times as much. The tables may take
// most (a table book's JSON with its contingencies is 18 MB), the safety notes
// and what waits for a document's head less, so that the three together stay
// far inside the memory a plan file may take.
constexpr std::size_t tables_in_memory = 32 << 20;
constexpr std::size_t others_in_memory = 4 << 20;
constexpr std::size_t spool_block = 1 << 20;

// Where output goes while it is worked out, so that nothing reaches its
// reader before the whole is done, or what follows a document's head, which
// must wait for it: memory up to its size, then an unnamed temporary
// file that takes all of it, so that memory holds no more than that besides
// one plan. The file is made at once, in $TMPDIR, or /tmp, and is gone when
// the program ends, whatever ends it.
class spool final : public heldtext {
public:
    explicit spool(std::size_t inmemory = others_in_memory) : most(inmemory) {}

    ~spool()
    {
        if (file != nullptr)
            std::fclose(file);
    }

    // False with the reason on standard error when no such file can be made.
    bool open(const char* what)
    {
        const char* folder = std::getenv("TMPDIR");
        if (folder == nullptr || folder[0] == '\0')
            folder = "/tmp";
        const int fd = ::open(folder, O_TMPFILE | O_RDWR | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0)
            file = ::fdopen(fd, "w+");
        if (file == nullptr) {
            std::fprintf(stderr, "teskplan: no temporary file for the %s in %s: %s; nothing written\n", what,
                         escaped(folder).c_str(), std::strerror(errno));
            if (fd >= 0)
                ::close(fd);
            return false;
        }
        return true;
    }

    void add(std::string_view text)
    {
        if (!spilled && held + text.size() <= most) {
            keep(text);
            return;
        }
        if (!spilled) {
            spilled = true;
            for (const std::string& block : blocks)
                tofile(block);
            blocks = std::vector<std::string>();
        }
        tofile(text);
    }

    void write(std::string_view text) override { add(text); }

    // Everything added, in order, to `out`; a failure to read it back is
    // this file's, for complete() to report.
    void copyto(textsink& out) override
    {
        if (std::fflush(file) != 0 && error == 0)
            error = errno;
        if (!each([&out](std::string_view chunk) { out.write(chunk); }) && error == 0)
            error = errno != 0 ? errno : EIO;
    }

    // Whether everything added is in the file; the reason on standard error
    // when not.
    bool complete(const char* what)
    {
        if (spilled && std::fflush(file) != 0 && error == 0)
            error = errno;
        if (error != 0)
            std::fprintf(stderr, "teskplan: the %s cannot be held in a temporary file: %s; nothing written\n", what,
                         std::strerror(error));
        return error == 0;
    }

    // Everything added, in order, to `out`; false when `out` takes not all.
    // The kernel copies the file itself where it can, without the bytes
    // passing through the program; read and write do the rest.
    bool copyto(std::FILE* out)
    {
        if (!spilled) {
            for (const std::string& block : blocks)
                if (std::fwrite(block.data(), 1, block.size(), out) != block.size())
                    return false;
            return std::fflush(out) == 0;
        }
        if (std::fflush(file) != 0 || std::fflush(out) != 0)
            return false;
        struct stat held {};
        if (::fstat(::fileno(file), &held) != 0)
            return false;
        off_t at = 0;
        while (at < held.st_size) {
            const ssize_t sent =
                ::sendfile(::fileno(out), ::fileno(file), &at, static_cast<std::size_t>(held.st_size - at));
            if (sent > 0 || (sent < 0 && errno == EINTR))
                continue;
            if (sent < 0 && at == 0 && (errno == EINVAL || errno == ENOSYS))
                break;
            return false;
        }
        if (at == held.st_size)
            return true;
        std::rewind(file);
        char buffer[65536];
        std::size_t got = 0;
        while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
            if (std::fwrite(buffer, 1, got, out) != got)
                return false;
        return std::ferror(file) == 0 && std::fflush(out) == 0;
    }

    // Each chunk of what was added, in order, to `take`.
    template <class Take>
    bool each(Take take)
    {
        if (!spilled) {
            for (const std::string& block : blocks)
                take(std::string_view(block));
            return true;
        }
        std::rewind(file);
        char buffer[65536];
        std::size_t got = 0;
        while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
            take(std::string_view(buffer, got));
        return std::ferror(file) == 0;
    }

private:
    std::FILE* file = nullptr;
    int error = 0;
    std::vector<std::string> blocks;  // what was added, while it fits in memory
    std::size_t most;                 // bytes the blocks may hold
    std::size_t held = 0;             // bytes in the blocks
    bool spilled = false;             // it did not fit: the file holds all

    void keep(std::string_view text)
    {
        held += text.size();
        while (!text.empty()) {
            if (blocks.empty() || blocks.back().size() == spool_block) {
                blocks.emplace_back();
                blocks.back().reserve(spool_block);
            }
            std::string& last = blocks.back();
            const std::size_t taken = std::min(text.size(), spool_block - last.size());
            last.append(text.substr(0, taken));
            text.remove_prefix(taken);
        }
    }

    void tofile(std::string_view text)
    {
        if (std::fwrite(text.data(), 1, text.size(), file) != text.size() && error == 0)
            error = errno != 0 ? errno : EIO;
    }
};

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
    const std::string shown = std::strcmp(o.plan, "-") == 0 ? "<stdin>" : escaped(o.plan);
    std::string text;
    if (!readfile(o.plan, shown, &text))
        return wrong;
    const parsed p = parse(text);
    if (!p.ok()) {
        fileerror(shown, p.errorline, p.error);
        return wrong;
    }
    text = std::string();
    spool out(tables_in_memory);
    spool notes;
    if (!out.open("tables") || !notes.open("safety notes"))
        return wrong;
    // The travel and gas plan columns are the file's: its settings and
    // directives say whether any table has them.
    const bool cylinders = std::any_of(p.script.steps.begin(), p.script.steps.end(), [](const step& s) {
        return s.kind == stepkind::gasplan && s.gasplan->what == gasdirective::kind::cylinder;
    });
    tablesink sink(*o.form, o.print, csvshape{p.script.set.rulesgiven(), cylinders}, &out, &notes, shown);
    if (!sink.ready())
        return wrong;
    const planrequest request{o.contingency, o.steps, !o.print && o.form->samples, !o.print && o.form->notes};
    // One plan is held whole while it is worked out, and a plan of very many
    // segments may not fit in memory.
    try {
        const planoutcome planned = plangroups(p.script, request, sink);
        if (!planned.ok()) {
            fileerror(shown, planned.line, planned.message);
            return planned.failed == planoutcome::failure::stoplimit ? stoplimit : wrong;
        }
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "%s: a plan too large for the memory; nothing written\n", shown.c_str());
        return wrong;
    }
    if (!sink.finish() || !out.complete("tables") || !notes.complete("safety notes"))
        return wrong;
    // The notes warn and the tables are written whatever becomes of them; a
    // note that standard error did not take is status 2 all the same, since
    // the diver did not see it.
    const bool noted = notes.copyto(stderr);
    const int status = o.print ? printtables(&out) : writetables(&out);
    return status != done ? status : noted ? done : wrong;
}

}  // namespace planfile

// The interactive program and the plan-file runner given the same answers: a
// whole session from the start-up on the scripted console with everything its
// printer gets captured, plan scripts written directive by directive, and the
// runner's tables as lines.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "app/startup.h"
#include "planning/run.h"
#include "tests/session.h"

// A printed table's lines, without line ends or form feed.
using tablelines = std::vector<std::string>;

struct printedsession {
    int status = -1;           // the program's exit status
    std::string printed;       // every byte the printer got, in order
    std::string message;       // text the program left behind when it ended
    std::vector<tablelines> tables;
};

// The printed bytes as tables: CR LF is a line end, each form feed ends a
// table. Bytes after the last form feed (a table cut short) form one more.
inline std::vector<tablelines> printedtables(std::string_view bytes)
{
    std::vector<tablelines> tables;
    tablelines table;
    std::string line;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
            table.push_back(line);
            line.clear();
            ++i;
        } else if (c == '\f') {
            if (!line.empty())
                table.push_back(line);
            tables.push_back(table);
            table.clear();
            line.clear();
        } else {
            line += c;
        }
    }
    if (!line.empty())
        table.push_back(line);
    if (!table.empty())
        tables.push_back(table);
    return tables;
}

// The printer for one session: a FIFO of the test's own that a thread drains,
// so that every table printed in the session is kept, where a file would hold
// only the last one. TESKPLAN_PRINTER names it while it lives.
class printerfifo {
public:
    std::string path;
    std::string printed;  // complete once the drain has stopped

    printerfifo()
    {
        // One FIFO per session, test and process, as ctest runs tests side
        // by side; a parameterised test's name holds a "/".
        static int sessions = 0;
        std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        for (char& c : test)
            if (c == '/')
                c = '_';
        path = ::testing::TempDir() + "teskplan_printed_" + test + "_" + std::to_string(getpid()) + "_" +
               std::to_string(++sessions);
        ::unlink(path.c_str());
        // Held open for reading and writing, the FIFO always has a reader, so
        // the printer opens at once, and the drain never sees its end.
        if (::mkfifo(path.c_str(), 0600) == 0)
            fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return;
        if (const char* before = std::getenv("TESKPLAN_PRINTER"))
            previous = before;
        ::setenv("TESKPLAN_PRINTER", path.c_str(), 1);
        drain = std::thread([this] {
            char buffer[4096];
            for (;;) {
                const bool last = ended.load();
                pollfd ready{fd, POLLIN, 0};
                ::poll(&ready, 1, last ? 0 : 20);
                const ssize_t got = ::read(fd, buffer, sizeof buffer);
                if (got > 0)
                    printed.append(buffer, static_cast<std::size_t>(got));
                else if (last)
                    return;
            }
        });
    }
    printerfifo(const printerfifo&) = delete;
    printerfifo& operator=(const printerfifo&) = delete;
    ~printerfifo() { stop(); }

    bool ready() const { return fd >= 0; }
    // Takes what is left in the FIFO and gives the printer name back.
    void stop()
    {
        if (fd < 0)
            return;
        ended = true;
        drain.join();
        ::close(fd);
        fd = -1;
        ::unlink(path.c_str());
        if (previous.empty())
            ::unsetenv("TESKPLAN_PRINTER");
        else
            ::setenv("TESKPLAN_PRINTER", previous.c_str(), 1);
    }

private:
    int fd = -1;
    std::string previous;
    std::atomic<bool> ended{false};
    std::thread drain;
};

// Runs the whole program with `keys`, from the start-up dialogue on, with
// everything it prints kept.
inline printedsession runprinted(std::string_view keys)
{
    printedsession result;
    printerfifo printer;
    if (!printer.ready()) {
        ADD_FAILURE() << "cannot make the printer FIFO " << printer.path;
        return result;
    }
    result.status = runsession(keys, [] { console::end(teskplan_main()); });
    result.message = script::lastmessage();
    printer.stop();
    result.printed = printer.printed;
    result.tables = printedtables(result.printed);
    return result;
}

// The start-up's answers as a script's settings.
inline planning::settings chosen(int rateindex, int model, int biasindex)
{
    planning::settings set;
    set.rateindex = rateindex;
    set.model = model;
    set.biasindex = biasindex;
    return set;
}

inline planning::settings chosen(int rateindex, int model, int biasindex, float po2)
{
    planning::settings set = chosen(rateindex, model, biasindex);
    set.po2set = true;
    set.po2 = po2;
    return set;
}

// A plan script written as a plan file would be, one directive a line after
// one line per setting; slots are the letters a to i.
class planwriter {
public:
    planning::planscript script;
    int line = 0;

    explicit planwriter(planning::settings set = {}, int settinglines = 0)
    {
        script.set = set;
        line = settinglines;
    }
    planwriter& gas(char slot, float o2, float he)
    {
        planning::step s = next(planning::stepkind::gas);
        s.slot = slot - 'a';
        s.o2 = o2;
        s.he = he;
        return add(s);
    }
    planwriter& optimise(char slot, float depth, float end, float maxpo2)
    {
        planning::step s = next(planning::stepkind::optimise);
        s.slot = slot - 'a';
        s.depth = depth;
        s.end = end;
        s.maxpo2 = maxpo2;
        return add(s);
    }
    planwriter& level(char slot, int depth, int time)
    {
        planning::step s = next(planning::stepkind::level);
        s.slot = slot - 'a';
        s.leveldepth = depth;
        s.time = time;
        return add(s);
    }
    planwriter& deco(std::string_view slots = "")
    {
        planning::step s = next(planning::stepkind::deco);
        for (const char slot : slots)
            s.marked[static_cast<std::size_t>(slot - 'a')] = true;
        return add(s);
    }
    planwriter& reset() { return add(next(planning::stepkind::reset)); }
    planwriter& table() { return add(next(planning::stepkind::table)); }
    // The script, its last line being the last directive's.
    planning::planscript done() const
    {
        planning::planscript finished = script;
        finished.lastline = line;
        return finished;
    }

private:
    planning::step next(planning::stepkind kind)
    {
        planning::step s;
        s.kind = kind;
        s.line = ++line;
        return s;
    }
    planwriter& add(const planning::step& s)
    {
        script.steps.push_back(s);
        return *this;
    }
};

inline std::vector<tablelines> runtables(const planning::runresult& result)
{
    std::vector<tablelines> tables;
    for (const planning::plantable& t : result.tables)
        tables.push_back(t.text);
    return tables;
}

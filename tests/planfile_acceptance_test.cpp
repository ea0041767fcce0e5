// Interactive sessions and plan files with the same answers: the plan file's
// tables are exactly what the printer got in the session (its CR LF as LF,
// its form feeds between tables as the empty line between them).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "app/startup.h"
#include "console/console.h"
#include "tests/binary.h"
#include "tests/session.h"

namespace {

struct session {
    const char* name;
    const char* keys;   // the start-up dialogue, then the main menu
    const char* plan;   // the plan file with the same answers
    int status;         // how both end
};

// Start-up keys: rate a..i, model a (12) or b (16), bias a..d, then y to take
// the bias's PO2 or n and a typed one. Main menu: L gas depth time, D marks
// ENTER, G slot and y (optimise: depth, END, PO2) or n (O2, He) then x, R, P
// then p to print and q, Q.
const session sessions[] = {
    {"16 compartments, normal, two deco gases", "dbay" "la130\r25\r" "dfi\r" "ppq" "q",
     "level a 130 25\ndeco f i\n", 0},
    {"12 compartments, -5 %, bottom gas only", "aaby" "la100\r30\r" "d\r" "ppq" "q",
     "rate 0.2\nmodel 12\nbias -5%\nlevel a 100 30\ndeco\n", 0},
    {"-10 %, PO2 re-entered", "ibcn1.45\ry" "lh200\r20\r" "dbfi\r" "ppq" "q",
     "rate 1.0\nbias -10%\npo2 1.45\nlevel h 200 20\ndeco b f i\n", 0},
    {"PO2 refused, then not confirmed, then taken", "ebdn3.01\r0.9\rn1.2\ry" "la120\r30\r" "dfi\r" "ppq" "q",
     "rate 0.6\nbias -20%\npo2 1.2\nlevel a 120 30\ndeco f i\n", 0},
    {"12 compartments, -20 %, a manual trimix, multi-level", "daddy" "ghn18\r45\rx" "lh250\r15\r" "lh200\r5\r"
     "dei\r" "ppq" "q",
     "model 12\nbias -20%\ngas h 18 45\nlevel h 250 15\nlevel h 200 5\ndeco e i\n", 0},
    {"an optimised gas", "dbay" "gby150\r100\r1.4\rx" "lb150\r20\r" "dfi\r" "ppq" "q",
     "optimise b 150 100 1.4\nlevel b 150 20\ndeco f i\n", 0},
    {"gas setup between segments, the bottom gas marked", "gbby" "la150\r10\r" "gcn28\r0\rx" "lc100\r10\r"
     "dci\r" "ppq" "q",
     "rate 0.8\nmodel 16\nbias -5%\nlevel a 150 10\ngas c 28 0\nlevel c 100 10\ndeco c i\n", 0},
    {"a repetitive dive after a surface interval", "dbay" "la100\r20\r" "df\r" "la0\r60\r" "la80\r30\r" "df\r"
     "ppq" "q",
     "level a 100 20\ndeco f\nlevel a 0 60\nlevel a 80 30\ndeco f\n", 0},
    {"a reset dive", "dbay" "la130\r25\r" "r" "la60\r30\r" "d\r" "ppq" "q",
     "level a 130 25\nreset\nlevel a 60 30\ndeco\n", 0},
    {"two plans, gas setup between them", "caay" "la100\r20\r" "df\r" "ppq" "gfn40\r0\rx" "lf90\r30\r" "di\r"
     "ppq" "q",
     "rate 0.4\nmodel 12\nlevel a 100 20\ndeco f\ntable\ngas f 40 0\nlevel f 90 30\ndeco i\n", 0},
    {"a plan printed twice is one table", "dbay" "la60\r20\r" "d\r" "pppq" "q", "level a 60 20\ndeco\n", 0},
    {"an empty plan", "dbay" "ppq" "q", "table\n", 0},
    {"a deep trimix on 16 compartments, -20 %", "dbdy" "ghy300\r100\r1.3\r" "cy150\r100\r1.6\rx" "lh300\r20\r"
     "dcfi\r" "ppq" "q",
     "bias -20%\noptimise h 300 100 1.3\noptimise c 150 100 1.6\nlevel h 300 20\ndeco c f i\n", 0},
    {"the stop-time limit", "daay" "la70\r100\r" "d\r", "model 12\nlevel a 70 100\ndeco\n", 1},
};

// Runs the interactive program on the scripted console; the printer is a
// pipe that keeps every job in turn.
struct printed {
    int status;
    std::string jobs;
};

printed interactive(const char* keys)
{
    int ends[2];
    EXPECT_EQ(pipe(ends), 0);
    fcntl(ends[0], F_SETFL, O_NONBLOCK);
    setenv("TESKPLAN_PRINTER", ("/dev/fd/" + std::to_string(ends[1])).c_str(), 1);
    printed result;
    result.status = runsession(keys, [] { console::end(teskplan_main()); });
    unsetenv("TESKPLAN_PRINTER");
    close(ends[1]);
    char buffer[4096];
    ssize_t got = 0;
    while ((got = read(ends[0], buffer, sizeof buffer)) > 0)
        result.jobs.append(buffer, static_cast<std::size_t>(got));
    close(ends[0]);
    return result;
}

// The printer's bytes as plan-file text: CR LF as LF, and each page's form
// feed as the empty line between tables.
std::string astext(const std::string& jobs)
{
    std::string text;
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        if (jobs[i] == '\r' && i + 1 < jobs.size() && jobs[i + 1] == '\n')
            continue;
        if (jobs[i] == '\f') {
            if (i + 1 < jobs.size())
                text += '\n';
            continue;
        }
        text += jobs[i];
    }
    return text;
}

TEST(PlanFileAcceptance, APlanFileGivesWhatThePrinterGotInTheSessionWithTheSameAnswers)
{
    for (const session& s : sessions) {
        SCOPED_TRACE(s.name);
        const printed p = interactive(s.keys);
        EXPECT_EQ(p.status, s.status);
        const outcome o = runplan(s.plan);
        EXPECT_EQ(o.status, s.status);
        if (s.status == 1) {
            // The session ends on the limit with nothing printed; the file
            // names the deco that hit it and writes nothing.
            EXPECT_EQ(script::lastmessage(), "16HR Decompression stop time limit exceeded");
            EXPECT_EQ(p.jobs, "");
            EXPECT_EQ(o.out, "");
            EXPECT_EQ(o.err, "<stdin>:3: 16HR Decompression stop time limit exceeded\n");
            continue;
        }
        EXPECT_EQ(o.err, "");
        ASSERT_FALSE(p.jobs.empty()) << "the session printed nothing";
        EXPECT_EQ(p.jobs.back(), '\f');
        std::string expected = astext(p.jobs);
        if (std::string(s.name) == "a plan printed twice is one table")
            expected = expected.substr(0, expected.size() / 2);
        EXPECT_EQ(o.out, expected);
    }
}

}  // namespace

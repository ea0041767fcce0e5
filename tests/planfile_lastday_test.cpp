// A date from which a dive of the file would start after 9999-12-31, which
// a logbook's four-digit year cannot hold: an error at the date's line, in
// every format that follows the dives' profiles, and nothing written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/binary.h"

namespace {

// Two plans of "level a 30 10": each dive lasts 30 s down at 60 ft/min, 10
// min and 60 s up at 30 ft/min, 11:30; the second starts 12 whole minutes
// and an hour, 72 min, after the first.
const std::string twodives = "level a 30 10\ndeco\ntable\nlevel a 30 10\ndeco\n";
const std::string late = "<stdin>:1: the dive of the table at line 6 would start after 9999-12-31, the last day a "
                         "logbook holds\n";

struct lastdaycase {
    std::string plan;
    std::vector<std::string> args;
    int status;
    std::string err;
};

const lastdaycase lastdaycases[] = {
    // 22:47 + 72 min is 23:59, the last minute a logbook holds.
    {"date 9999-12-31T22:47\n" + twodives, {"--format", "ssrf"}, 0, ""},
    {"date 9999-12-31T22:47\n" + twodives, {"--format", "uddf"}, 0, ""},
    // 22:48 + 72 min is 10000-01-01 00:00.
    {"date 9999-12-31T22:48\n" + twodives, {"--format", "ssrf"}, 2, late},
    {"date 9999-12-31T22:48\n" + twodives, {"--format", "uddf"}, 2, late},
    {"date 9999-12-31T23:59\n" + twodives, {"--format", "svg"}, 2, late},
    {"date 9999-12-31T23:59\n" + twodives, {"--format", "html"}, 2, late},
    {"date 9999-12-31T23:59\n" + twodives, {"--format", "slate"}, 2, late},
    // A date later in the file is named at its own line.
    {"level a 30 10\ndeco\ndate 9999-12-31T22:48\ntable\nlevel a 30 10\ndeco\n", {"--format", "uddf"}, 2,
     "<stdin>:3: the dive of the table at line 6 would start after 9999-12-31, the last day a logbook holds\n"},
    // The plan at 23:00, its first contingency 72 min later, in the next year.
    {"date 9999-12-31T23:00\nlevel a 30 10\ndeco\n", {"--format", "ssrf", "--contingency"}, 2,
     "<stdin>:1: the dive of the table at line 3 would start after 9999-12-31, the last day a logbook holds\n"},
    // The tables themselves give no date.
    {"date 9999-12-31T23:59\n" + twodives, {"--format", "text"}, 0, ""},
};

TEST(PlanFileLastDay, RefusedAtTheDateWhenADiveWouldStartPastIt)
{
    for (const lastdaycase& c : lastdaycases) {
        SCOPED_TRACE(c.plan + " " + c.args[1]);
        const outcome o = runplan(c.plan, c.args);
        EXPECT_EQ(o.status, c.status);
        EXPECT_EQ(o.err, c.err);
        EXPECT_EQ(o.out.empty(), c.status != 0);
    }
}

}  // namespace

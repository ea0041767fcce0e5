// The safety notes of a metric file as the real program writes them: depths
// in metres, gas in litres.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "tests/binary.h"

namespace {

// EN 13319 water, the ZH-L16C model's: at 30 m 1.01325 + 30 x 0.1000278 =
// 4.014159 bar, 3.961667 atm; nitrox 50 breathes 1.98 atm there.
TEST(MetricNotes, APO2NoteGivesTheDepthInMetres)
{
    const outcome o =
        runprogram({"--plan", "-"}, "model zhl16c\nunits metric\ngas b 50 0\nlevel b 30 20\ndeco\n");
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.err.substr(0, o.err.find('\n') + 1),
              "<stdin>:4: warning: PO2 1.98 atm breathing Nitrox 50 at 30 m on the bottom, above the 1.6 atm limit\n");
}

TEST(MetricNotes, AGasNoteCountsInLitres)
{
    const outcome o = runprogram({"--plan", "-"}, "model zhl16c\nunits metric\nrate 20\ncylinder a 10l 200bar\n"
                                                  "level a 40 25\ndeco\n");
    EXPECT_EQ(o.status, 0);
    EXPECT_TRUE(std::regex_search(o.err, std::regex("Air needs [0-9]+ l, 10l 200bar holds [0-9]+ l")))
        << o.err;
    EXPECT_EQ(o.err.find("cu ft"), std::string::npos) << o.err;
}

}  // namespace

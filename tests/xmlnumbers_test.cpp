// Numbers in the XML documents (UDDF, the divelog, the profiles and the
// brief) in plain decimal notation: the shortest decimal that reads back,
// never with an exponent, which a logbook program reading xs:decimal takes
// as no number.
#include <gtest/gtest.h>

#include <regex>
#include <utility>
#include <string>

#include "tabletext/numbertext.h"
#include "tests/binary.h"

namespace {

using tabletext::plain;

TEST(XmlNumbers, PlainIsTheShortestDecimalWithoutExponent)
{
    const std::pair<double, const char*> doubles[] = {
        {20000000.0, "20000000"},  // 200 bar in pascal
        {0.0001, "0.0001"},        // 0.1 l in m³
        {100000.0, "100000"},
        {1e21, "1000000000000000000000"},
        {1.5e-7, "0.00000015"},
        {123.456, "123.456"},
        {0.0, "0"},
        {-2.5e-5, "-0.000025"},
    };
    for (const auto& [value, text] : doubles)
        EXPECT_EQ(plain(value), text);
    const std::pair<float, const char*> floats[] = {
        {0.21f, "0.21"},  // not the 0.20999999344348907 of the double it holds
        {1e-5f, "0.00001"},
        {3e7f, "30000000"},
    };
    for (const auto& [value, text] : floats)
        EXPECT_EQ(plain(value), text);
}

// A 12 l cylinder filled to 200 bar, breathed at 0.2 cu ft/min: 0.012 m³,
// 20,000,000 Pa, and 0.2 x 0.028316846592 / 60 = 0.00009438948864 m³/s,
// whose double reads back from 0.00009438948864000001.
TEST(XmlNumbers, UddfWritesPressuresAndSmallVolumesPlainly)
{
    const outcome o =
        runplan("rate 0.2\ncylinder a 12l 200bar\nlevel a 100 20\ndeco\n", {"--format", "uddf"});
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_NE(o.out.find("<tankvolume>0.012</tankvolume><tankpressurebegin>20000000</tankpressurebegin>"),
              std::string::npos);
    EXPECT_NE(o.out.find("<breathingconsumptionvolume>0.00009438948864000001</breathingconsumptionvolume>"),
              std::string::npos);
    EXPECT_FALSE(std::regex_search(o.out, std::regex("[0-9]e[-+][0-9]"))) << o.out;
}

TEST(XmlNumbers, NoDocumentHasAnExponent)
{
    const char* plan = "rate 0.2\ncylinder a 0.1l 500bar\ncylinder f 200l 1bar\ngas f 50 0\nlevel a 100 20\ndeco f\n";
    for (const char* format : {"uddf", "ssrf", "svg", "html"}) {
        SCOPED_TRACE(format);
        const outcome o = runplan(plan, {"--format", format});
        ASSERT_EQ(o.status, 0) << o.err;
        EXPECT_FALSE(std::regex_search(o.out, std::regex("[0-9]e[-+][0-9]"))) << o.out;
    }
}

}  // namespace

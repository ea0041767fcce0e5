// The hand-written JSON of the plan-file writers against nlohmann's dump,
// which wrote the same documents before: strings escaped alike (quotes,
// control bytes, malformed UTF-8 replaced), the layout of nested containers,
// and numbers that nlohmann reads back as the same doubles.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>

#include <nlohmann/json.hpp>

#include "writers/jsontext.h"

namespace {

using json = nlohmann::ordered_json;

std::string escaped(std::string_view text)
{
    std::string out;
    writers::appendjsonstring(&out, text);
    return out;
}

std::string dumped(const json& value)
{
    return value.dump(2, ' ', false, json::error_handler_t::replace);
}

struct escapecase {
    const char* name;
    std::string text;
    std::string json;  // worked out by hand
};

// The cases run under the suite name "Cases/JsonString", so the plain TEST of the same name
// further down forms a suite of its own and needs no parameter.
class JsonString : public testing::TestWithParam<escapecase> {};

TEST_P(JsonString, IsEscapedAsWorkedOut)
{
    const escapecase& c = GetParam();
    EXPECT_EQ(escaped(c.text), c.json);
    EXPECT_EQ(dumped(json(c.text)), c.json) << "the case itself disagrees with nlohmann";
}

// U+FFFD, the replacement character, as its three UTF-8 bytes.
const std::string fffd = "\xef\xbf\xbd";

// A lead and the valid bytes after it make one replacement, so e2 82 before "z" gives one. After
// e0 the second byte must be a0 to bf, so in e0 80 80 the lead fails alone and each 80 is then a
// stray: three in all. The case that begins with a null byte passes its length, since the string
// would otherwise end there.
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonString,
    testing::Values(
        escapecase{"plain", "TMX 18%O2/45%He", "\"TMX 18%O2/45%He\""},
        escapecase{"empty", "", "\"\""},
        escapecase{"quote_and_backslash", "a\"b\\c", "\"a\\\"b\\\\c\""},
        escapecase{"short_escapes", "\b\t\n\f\r", "\"\\b\\t\\n\\f\\r\""},
        escapecase{"other_controls", std::string("\x00\x01\x1b\x1f", 4), "\"\\u0000\\u0001\\u001b\\u001f\""},
        escapecase{"delete_and_slash_kept", "\x7f/", "\"\x7f/\""},
        escapecase{"utf8_kept", "\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80", "\"\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80\""},
        escapecase{"stray_continuation", "a\x80z", "\"a" + fffd + "z\""},
        escapecase{"overlong_lead", "\xc0\xaf", "\"" + fffd + fffd + "\""},
        escapecase{"lead_past_unicode", "\xf5\x80", "\"" + fffd + fffd + "\""},
        // A sequence cut short is one replacement; the byte that cut it counts again.
        escapecase{"cut_by_ascii", "\xe2\x82z", "\"" + fffd + "z\""},
        escapecase{"cut_by_quote", "\xc3\"", "\"" + fffd + "\\\"\""},
        escapecase{"cut_by_lead", "\xe2\xc3\xa9", "\"" + fffd + "\xc3\xa9\""},
        escapecase{"cut_by_the_end", "ab\xf0\x9f\x98", "\"ab" + fffd + "\""},
        escapecase{"overlong_three", "\xe0\x80\x80", "\"" + fffd + fffd + fffd + "\""},
        escapecase{"surrogate", "\xed\xa0\x80", "\"" + fffd + fffd + fffd + "\""},
        escapecase{"past_10ffff", "\xf4\x90\x80\x80", "\"" + fffd + fffd + fffd + fffd + "\""},
        escapecase{"highest_kept", "\xf4\x8f\xbf\xbf", "\"\xf4\x8f\xbf\xbf\""}),
    [](const testing::TestParamInfo<escapecase>& info) { return info.param.name; });

// Byte strings of every kind, most of them malformed, escaped as nlohmann
// escapes them.
TEST(JsonString, AgreesWithNlohmannOnArbitraryBytes)
{
    std::mt19937 random(20261226);
    // Quotes, controls and the bytes at the edges of UTF-8's ranges, such as c2 and f4, the lowest
    // and highest leads of well-formed multi-byte text. Uniform bytes alone would seldom form a
    // nearly valid sequence.
    const unsigned char likely[] = {'a', '"', '\\', '\n', 0x01, 0x7f, 0x80, 0xbf, 0xc2, 0xc3, 0xe0,
                                    0xe2, 0xed, 0xef, 0xf0, 0xf4, 0xf5, 0xa0, 0x9f, 0x8f, 0x90, 0xff};
    for (int n = 0; n < 20000; ++n) {
        std::string text;
        const int length = static_cast<int>(random() % 9);
        for (int i = 0; i < length; ++i)
            text += static_cast<char>(random() % 2 == 0 ? likely[random() % sizeof likely] : random() % 256);
        ASSERT_EQ(escaped(text), dumped(json(text))) << testing::PrintToString(text);
    }
}

std::string number(double value)
{
    std::string out;
    writers::appendjsonnumber(&out, value);
    return out;
}

TEST(JsonNumber, IsWrittenInItsShortestDigits)
{
    EXPECT_EQ(number(0.0), "0.0");
    EXPECT_EQ(number(-0.0), "-0.0");
    EXPECT_EQ(number(1.6), "1.6");
    EXPECT_EQ(number(7.0454545), "7.0454545");
    EXPECT_EQ(number(3000.0), "3000.0");
    EXPECT_EQ(number(1e20), "1e+20");
    // Whole in 15 digits at most, or in an exponent with the shortest digits,
    // not the 21 exact ones of 926547549160975761408.
    EXPECT_EQ(number(123456789012345.0), "123456789012345.0");
    EXPECT_EQ(number(-123456789012345.0), "-123456789012345.0");
    EXPECT_EQ(number(1234567890123456.0), "1.234567890123456e+15");
    EXPECT_EQ(number(9.265475491609758e+20), "9.265475491609758e+20");
    EXPECT_EQ(number(1.5e-7), "1.5e-07");
    // Two values of the table book that the dump writes in 17 digits,
    // 2.4147979999999998 and 214.78613000000001.
    EXPECT_EQ(number(2.414798), "2.414798");
    EXPECT_EQ(number(214.78613), "214.78613");
    EXPECT_EQ(number(std::numeric_limits<double>::quiet_NaN()), "null");
    EXPECT_EQ(number(std::numeric_limits<double>::infinity()), "null");
}

// The significant digits of a number's text: those before its exponent,
// without the sign, the point, leading zeros or the ".0" of a whole number.
std::size_t significant(std::string text)
{
    text = text.substr(0, text.find('e'));
    if (text.ends_with(".0"))
        text.resize(text.size() - 2);
    std::erase_if(text, [](char c) { return c == '-' || c == '.'; });
    const std::size_t first = text.find_first_not_of('0');
    if (first == std::string::npos)
        return 1;
    text = text.substr(first);
    return text.find_last_not_of('0') + 1;
}

// Doubles of every size read back by nlohmann as decimals of the same value,
// in no more digits than nlohmann's own dump writes them.
TEST(JsonNumber, ReadsBackAsTheSameDoubleInNoMoreDigitsThanTheDump)
{
    std::mt19937_64 random(7);
    for (int n = 0; n < 20000; ++n) {
        const double value = std::ldexp(static_cast<double>(random() >> 11), static_cast<int>(random() % 120) - 100);
        const std::string text = number(value);
        const json read = json::parse(text);
        ASSERT_TRUE(read.is_number_float()) << text;
        ASSERT_EQ(read.get<double>(), value) << text;
        ASSERT_LE(significant(text), significant(dumped(json(value)))) << text << " against " << dumped(json(value));
    }
}

TEST(JsonWriter, LaysOutNestedContainersAsTheDump)
{
    const json value = {{"a", 1},
                        {"empty", json::array()},
                        {"none", json::object()},
                        {"list", {1.5, "x", nullptr, true}},
                        {"inner", {{"deep", {{"b", false}}}, {"pair", {1, 2}}}}};
    std::string out;
    writers::jsonwriter w(&out, 0);
    w.open('{');
    w.key("a");
    w.number(1);
    w.key("empty");
    w.open('[');
    w.close(']');
    w.key("none");
    w.open('{');
    w.close('}');
    w.key("list");
    w.open('[');
    w.item();
    w.number(1.5);
    w.item();
    w.string("x");
    w.item();
    w.null();
    w.item();
    w.boolean(true);
    w.close(']');
    w.key("inner");
    w.open('{');
    w.key("deep");
    w.open('{');
    w.key("b");
    w.boolean(false);
    w.close('}');
    w.key("pair");
    w.open('[');
    w.item();
    w.number(1);
    w.item();
    w.number(2);
    w.close(']');
    w.close('}');
    w.close('}');
    EXPECT_EQ(out, dumped(value));
}

// Each kind of value a member takes, a C string as a string, not as a bool.
TEST(JsonWriter, WritesAMemberAsItsKeyAndValue)
{
    const char* const name = "Air";
    std::string out;
    writers::jsonwriter w(&out, 0);
    w.open('{');
    w.member("n", 3);
    w.member("d", 1.5);
    w.member("f", 0.21f);
    w.member("b", false);
    w.member("s", std::string_view("x\"y"));
    w.member("c", name);
    w.close('}');
    EXPECT_EQ(out, "{\n  \"n\": 3,\n  \"d\": 1.5,\n  \"f\": 0.21,\n  \"b\": false,\n  \"s\": \"x\\\"y\",\n"
                   "  \"c\": \"Air\"\n}");
}

TEST(JsonWriter, IndentsByTheDepthItStartsAt)
{
    std::string out;
    writers::jsonwriter w(&out, 2);
    w.open('{');
    w.key("k");
    w.open('[');
    w.item();
    w.number(3);
    w.close(']');
    w.close('}');
    EXPECT_EQ(out, "{\n      \"k\": [\n        3\n      ]\n    }");
}

}  // namespace

// Reading plan files: what each directive gives, the defaults, and every
// refusal with its line and message.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "planfile/parse.h"
#include "tests/plantext.h"

namespace {

using planfile::parse;

// A script written out plainly: the settings, then each step with its line.
std::string describe(const planning::planscript& s)
{
    std::string out = "rate " + std::to_string(s.set.rateindex) + " model " + std::to_string(s.set.model) +
                      " bias " + std::to_string(s.set.biasindex) +
                      (s.set.po2set ? " po2 " + std::to_string(s.set.po2) : std::string(" po2 -"));
    for (const planning::directive& st : s.steps)
        out += " | " + std::to_string(planning::lineof(st)) + ":" + steptext(st);
    return out + " end " + std::to_string(s.lastline);
}

struct accepted {
    const char* text;
    const char* script;
};

const accepted accepts[] = {
    // Nothing given: the dialogue's defaults, rate 0.5 (d), 16 compartments, normal bias, its PO2.
    {"", "rate 3 model 16 bias 0 po2 - end 0"},
    {"\n\n# only a comment\n   \t\n", "rate 3 model 16 bias 0 po2 - end 4"},
    {"level a 130 25", "rate 3 model 16 bias 0 po2 - | 1:level a 130 25 end 1"},
    {"level a 130 25\n", "rate 3 model 16 bias 0 po2 - | 1:level a 130 25 end 1"},
    {"rate 0.2", "rate 0 model 16 bias 0 po2 - end 1"},
    {"rate 1.0", "rate 8 model 16 bias 0 po2 - end 1"},
    {"rate 1", "rate 8 model 16 bias 0 po2 - end 1"},
    {"rate .7", "rate 5 model 16 bias 0 po2 - end 1"},
    {"rate 0.30", "rate 1 model 16 bias 0 po2 - end 1"},
    {"rate 4e-1", "rate 2 model 16 bias 0 po2 - end 1"},
    {"model 12", "rate 3 model 12 bias 0 po2 - end 1"},
    {"model 16", "rate 3 model 16 bias 0 po2 - end 1"},
    {"bias normal", "rate 3 model 16 bias 0 po2 - end 1"},
    {"bias -5%", "rate 3 model 16 bias 1 po2 - end 1"},
    {"bias -10%", "rate 3 model 16 bias 2 po2 - end 1"},
    {"bias -20%", "rate 3 model 16 bias 3 po2 - end 1"},
    {"po2 1.45", "rate 3 model 16 bias 0 po2 1.450000 end 1"},
    {"po2 0.4", "rate 3 model 16 bias 0 po2 0.400000 end 1"},
    {"po2 3", "rate 3 model 16 bias 0 po2 3.000000 end 1"},
    {"po2 +1.5", "rate 3 model 16 bias 0 po2 1.500000 end 1"},
    {"bias -20%\npo2 1.2\nmodel 12\nrate 0.9",
     "rate 7 model 12 bias 3 po2 1.200000 end 4"},
    {"gas b 21 35", "rate 3 model 16 bias 0 po2 - | 1:gas b 21.000000 35.000000 end 1"},
    {"gas i 100 0", "rate 3 model 16 bias 0 po2 - | 1:gas i 100.000000 0.000000 end 1"},
    {"gas c 0 100", "rate 3 model 16 bias 0 po2 - | 1:gas c 0.000000 100.000000 end 1"},
    {"gas c 18.5 45.5", "rate 3 model 16 bias 0 po2 - | 1:gas c 18.500000 45.500000 end 1"},
    {"optimise h 200 100 1.4",
     "rate 3 model 16 bias 0 po2 - | 1:optimise h 200.000000 100.000000 1.400000 end 1"},
    {"level a 0 9999", "rate 3 model 16 bias 0 po2 - | 1:level a 0 9999 end 1"},
    {"level i 9999 0", "rate 3 model 16 bias 0 po2 - | 1:level i 9999 0 end 1"},
    {"level a 0130 025", "rate 3 model 16 bias 0 po2 - | 1:level a 130 25 end 1"},
    {"deco", "rate 3 model 16 bias 0 po2 - | 1:deco end 1"},
    {"deco i f", "rate 3 model 16 bias 0 po2 - | 1:deco f i end 1"},
    {"deco a b c d e f g h i", "rate 3 model 16 bias 0 po2 - | 1:deco a b c d e f g h i end 1"},
    {"reset\ntable", "rate 3 model 16 bias 0 po2 - | 1:reset | 2:table end 2"},
    // Blanks, tabs, a carriage return before the line feed, comments anywhere.
    {"  level\ta   130 \t 25  # the bottom\r\n#deco f\r\ndeco f# on 50 %\r\n",
     "rate 3 model 16 bias 0 po2 - | 1:level a 130 25 | 3:deco f end 3"},
    // Gas setup may come between segments; settings before the first directive.
    {"model 12\n\nlevel a 100 20\ngas f 50 0\noptimise b 100 80 1.4\nlevel b 80 10\ndeco f\ntable\nlevel a 60 30\n",
     "rate 3 model 12 bias 0 po2 - | 3:level a 100 20 | 4:gas f 50.000000 0.000000 | 5:optimise b 100.000000 "
     "80.000000 1.400000 | 6:level b 80 10 | 7:deco f | 8:table | 9:level a 60 30 end 9"},
};

TEST(PlanFileParse, AcceptsEachDirectiveWithItsValues)
{
    for (const accepted& c : accepts) {
        SCOPED_TRACE(c.text);
        const planfile::parsed p = parse(c.text);
        ASSERT_TRUE(p.ok()) << p.errorline << ": " << p.error;
        EXPECT_EQ(describe(p.script), c.script);
    }
}

TEST(PlanFileParse, ReadsNumbersExactlyAsTypingDoes)
{
    const planfile::parsed p = parse("po2 1.45\ngas b 18.7 45.3\n");
    ASSERT_TRUE(p.ok());
    EXPECT_EQ(p.script.set.po2, 1.45f);
    const auto& gas = std::get<planning::directives::gas>(p.script.steps[0]);
    EXPECT_EQ(gas.o2, 18.7f);
    EXPECT_EQ(gas.he, 45.3f);
}

// A date may come anywhere, before the settings too, and leaves them open.
TEST(PlanFileParse, TakesTheDateBeforeTheSettings)
{
    const planfile::parsed p = parse("date 2024-03-05T07:45\nrate 0.6\nmodel 12\nlevel a 30 10\n");
    ASSERT_TRUE(p.ok()) << p.error;
    EXPECT_EQ(describe(p.script), "rate 4 model 12 bias 0 po2 - | 4:level a 30 10 end 4");
    const planning::plandate& d = p.script.set.date;
    EXPECT_EQ(std::to_string(d.year) + "-" + std::to_string(d.month) + "-" + std::to_string(d.day) + " " +
                  std::to_string(d.hour) + ":" + std::to_string(d.minute),
              "2024-3-5 7:45");
}

struct refused {
    const char* text;
    int line;
    const char* message;
};

// A strict reading of UTF-8: no overlong forms, surrogates or code points
// above U+10FFFF, no C0 or C1 controls, nothing cut short.
bool validutf8(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const auto at = [&](std::size_t k) { return k < text.size() ? static_cast<unsigned char>(text[k]) : 0u; };
        const unsigned lead = at(i);
        std::size_t length = lead < 0x80 ? 1 : lead >= 0xc2 && lead <= 0xdf ? 2 : lead >= 0xe0 && lead <= 0xef ? 3
                             : lead >= 0xf0 && lead <= 0xf4                 ? 4
                                                                            : 0;
        if (length == 0 || i + length > text.size())
            return false;
        unsigned code = length == 1 ? lead : lead & (0x7fu >> length);
        for (std::size_t k = 1; k < length; ++k) {
            if ((at(i + k) & 0xc0) != 0x80)
                return false;
            code = code << 6 | (at(i + k) & 0x3f);
        }
        constexpr unsigned least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < least[length] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff) || code < 0x20 ||
            (code >= 0x7f && code <= 0x9f))
            return false;
        i += length;
    }
    return true;
}

// `c` refused at its line with its message, which is valid UTF-8.
void expectrefused(const refused& c)
{
    SCOPED_TRACE(c.text);
    const planfile::parsed p = parse(c.text);
    EXPECT_FALSE(p.ok());
    EXPECT_EQ(p.errorline, c.line);
    EXPECT_EQ(p.error, c.message);
    EXPECT_TRUE(validutf8(p.error));
}

const refused refusals[] = {
    {"levle a 100 20", 1, "unknown directive \"levle\""},
    {"Level a 100 20", 1, "unknown directive \"Level\""},
    {"optimize b 100 80 1.4", 1, "unknown directive \"optimize\""},
    {"\n\n130 25", 3, "unknown directive \"130\""},
    {"level\x1b[A a 1 1", 1, "unknown directive \"level\\x1b[A\""},
    {"abcdefghijklmnopqrstuvwxyz0123", 1, "unknown directive \"abcdefghijklmnopqrstuvwx...\""},
    // Exactly the fields of each directive.
    {"rate", 1, "usage: rate R"},
    {"rate 0.5 0.6", 1, "usage: rate R"},
    {"model", 1, "usage: model 12|16"},
    {"bias", 1, "usage: bias normal|-5%|-10%|-20%"},
    {"po2 1.4 1.5", 1, "usage: po2 P"},
    {"gas b 50", 1, "usage: gas S O2 HE"},
    {"gas b 50 0 0", 1, "usage: gas S O2 HE"},
    {"optimise b 100 80", 1, "usage: optimise S DEPTH END PO2"},
    {"level a 100", 1, "usage: level S DEPTH TIME"},
    {"level a 100 20 5", 1, "usage: level S DEPTH TIME"},
    {"level", 1, "usage: level S DEPTH TIME"},
    {"reset now", 1, "usage: reset"},
    {"table 1", 1, "usage: table"},
    // Settings.
    {"rate 0.25", 1, "rate must be one of 0.2, 0.3, ... 1.0, not \"0.25\""},
    {"rate 0.1", 1, "rate must be one of 0.2, 0.3, ... 1.0, not \"0.1\""},
    {"rate 1.1", 1, "rate must be one of 0.2, 0.3, ... 1.0, not \"1.1\""},
    {"rate 0,5", 1, "rate must be one of 0.2, 0.3, ... 1.0, not \"0,5\""},
    {"rate nan", 1, "rate must be one of 0.2, 0.3, ... 1.0, not \"nan\""},
    {"rate b", 1, "rate must be one of 0.2, 0.3, ... 1.0, not \"b\""},
    {"model 14", 1, "model must be 12 or 16, not \"14\""},
    {"model b", 1, "model must be 12 or 16, not \"b\""},
    {"model 16.0", 1, "model must be 12 or 16, not \"16.0\""},
    {"bias -5", 1, "bias must be normal, -5%, -10% or -20%, not \"-5\""},
    {"bias Normal", 1, "bias must be normal, -5%, -10% or -20%, not \"Normal\""},
    {"po2 3.01", 1, "po2 must be a number from 0.4 to 3.0, not \"3.01\""},
    {"po2 0.39", 1, "po2 must be a number from 0.4 to 3.0, not \"0.39\""},
    {"po2 1,4", 1, "po2 must be a number from 0.4 to 3.0, not \"1,4\""},
    {"po2 1.4x", 1, "po2 must be a number from 0.4 to 3.0, not \"1.4x\""},
    {"po2 inf", 1, "po2 must be a number from 0.4 to 3.0, not \"inf\""},
    {"po2 nan", 1, "po2 must be a number from 0.4 to 3.0, not \"nan\""},
    {"po2 0x1p0", 1, "po2 must be a number from 0.4 to 3.0, not \"0x1p0\""},
    {"rate 0.5\nrate 0.6", 2, "rate is given twice"},
    {"po2 1.4\nbias -5%\npo2 1.5", 3, "po2 is given twice"},
    {"level a 100 20\nrate 0.5", 2, "rate may come only before the first other directive"},
    {"gas b 50 0\nmodel 12", 2, "model may come only before the first other directive"},
    {"reset\nbias -5%", 2, "bias may come only before the first other directive"},
    {"table\npo2 1.4", 2, "po2 may come only before the first other directive"},
    // Gases.
    {"gas j 50 0", 1, "gas must be a letter from a to i, not \"j\""},
    {"gas B 50 0", 1, "gas must be a letter from a to i, not \"B\""},
    {"gas ab 50 0", 1, "gas must be a letter from a to i, not \"ab\""},
    {"gas b 101 0", 1, "O2 must be a number from 0 to 100, not \"101\""},
    {"gas b -1 0", 1, "O2 must be a number from 0 to 100, not \"-1\""},
    {"gas b 5o 0", 1, "O2 must be a number from 0 to 100, not \"5o\""},
    {"gas b 50 100.5", 1, "He must be a number from 0 to 100, not \"100.5\""},
    {"gas b 50 nan", 1, "He must be a number from 0 to 100, not \"nan\""},
    {"gas b 50 1e99", 1, "He must be a number from 0 to 100, not \"1e99\""},
    {"gas b 50 50.01", 1, "O2 + He must not be above 100"},
    {"gas b 21 80", 1, "O2 + He must not be above 100"},
    {"optimise k 100 80 1.4", 1, "gas must be a letter from a to i, not \"k\""},
    {"optimise b x 80 1.4", 1, "depth must be a finite number, not \"x\""},
    {"optimise b 100 inf 1.4", 1, "END must be a finite number, not \"inf\""},
    {"optimise b 100 80 -nan", 1, "PO2 must be a finite number, not \"-nan\""},
    {"optimise b 100 80 1e40", 1, "PO2 must be a finite number, not \"1e40\""},
    // Segments.
    {"level j 100 20", 1, "gas must be a letter from a to i, not \"j\""},
    {"level a 10000 20", 1, "depth must be a whole number from 0 to 9999, not \"10000\""},
    {"level a -10 20", 1, "depth must be a whole number from 0 to 9999, not \"-10\""},
    {"level a +10 20", 1, "depth must be a whole number from 0 to 9999, not \"+10\""},
    {"level a 100.5 20", 1, "depth must be a whole number from 0 to 9999, not \"100.5\""},
    {"level a 1e2 20", 1, "depth must be a whole number from 0 to 9999, not \"1e2\""},
    {"level a 99999999999999999999 20", 1, "depth must be a whole number from 0 to 9999, not \"99999999999999999999\""},
    {"level a 100 20min", 1, "time must be a whole number from 0 to 9999, not \"20min\""},
    {"level a 100 10000", 1, "time must be a whole number from 0 to 9999, not \"10000\""},
    {"level a 100 ٢٠", 1, "time must be a whole number from 0 to 9999, not \"\xd9\xa2\xd9\xa0\""},
    {"deco f j", 1, "gas must be a letter from a to i, not \"j\""},
    {"deco f,i", 1, "gas must be a letter from a to i, not \"f,i\""},
    {"deco f i f", 1, "deco names gas f twice"},
    // The first wrong line is the one reported.
    {"level a 100 20\nlevel a 100\nrate 9", 2, "usage: level S DEPTH TIME"},
};

TEST(PlanFileParse, RefusesEachWrongLineWithItsLineAndMessage)
{
    for (const refused& c : refusals)
        expectrefused(c);
}

// Every directive's message quotes a wrong word alike: cut after 24 bytes
// but never inside a UTF-8 character, its control bytes, C1 controls and
// bytes of no valid character escaped as C writes them.
const refused quotings[] = {
    // "a" and nine 3-byte euro signs: the eighth would end at byte 25.
    {"cylinder a a\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac"
     "\xe2\x82\xacl 200bar",
     1, "water volume must be a positive finite number, not \"a\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac"
        "\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac...\""},
    // "a" and thirteen 2-byte e acutes: the twelfth would end at byte 25.
    {"reserve a\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9",
     1, "reserve must be thirds, halves or none, not \"a\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"
        "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9...\""},
    // "ab" and seven 4-byte clefs: the sixth would end at byte 26.
    {"mingas ab\xf0\x9d\x84\x9e\xf0\x9d\x84\x9e\xf0\x9d\x84\x9e\xf0\x9d\x84\x9e\xf0\x9d\x84\x9e\xf0\x9d\x84\x9e"
     "\xf0\x9d\x84\x9e 4",
     1, "mingas FACTOR must be a number from 1 to 10, not \"ab\xf0\x9d\x84\x9e\xf0\x9d\x84\x9e\xf0\x9d\x84\x9e"
        "\xf0\x9d\x84\x9e\xf0\x9d\x84\x9e...\""},
    {"mingas 4 x\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac", 1,
     "mingas MINUTES must be a number from 0 to 60, not \"x\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac"
     "\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac...\""},
    {"level a a\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9 1", 1,
     "depth must be a whole number from 0 to 9999, not \"a\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"
     "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9...\""},
    // Control bytes and the backslash escaped, in the gas plan's directives as in the others.
    {"reserve thi\x1b[2Jrds", 1, "reserve must be thirds, halves or none, not \"thi\\x1b[2Jrds\""},
    {"cylinder \x07 12l 200bar", 1, "gas must be a letter from a to i, not \"\\x07\""},
    {"model 1\\n6", 1, "model must be 12 or 16, not \"1\\\\n6\""},
    {"po2 1.4\x7f", 1, "po2 must be a number from 0.4 to 3.0, not \"1.4\\x7f\""},
    // A byte of no character, a character cut short, an overlong "/", a
    // surrogate and a C1 control (CSI): each byte escaped.
    {"bias \xff-5%", 1, "bias must be normal, -5%, -10% or -20%, not \"\\xff-5%\""},
    {"bias -5%\xe2\x82", 1, "bias must be normal, -5%, -10% or -20%, not \"-5%\\xe2\\x82\""},
    {"rate \xc0\xaf", 1, "rate must be one of 0.2, 0.3, ... 1.0, not \"\\xc0\\xaf\""},
    {"rate \xed\xa0\x80", 1, "rate must be one of 0.2, 0.3, ... 1.0, not \"\\xed\\xa0\\x80\""},
    {"mingas \xc2\x9b""2J 4", 1, "mingas FACTOR must be a number from 1 to 10, not \"\\xc2\\x9b2J\""},
    // Escapes take room in the message, not in the 24 bytes of the word.
    {"level a \x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01 1",
     1, "depth must be a whole number from 0 to 9999, not \"\\x01\\x01\\x01\\x01\\x01\\x01\\x01\\x01\\x01\\x01\\x01"
        "\\x01\\x01\\x01\\x01\\x01\\x01\\x01\\x01\\x01\\x01\\x01\\x01\\x01...\""},
};

TEST(PlanFileParse, QuotesAWrongWordAsValidUtf8CutOnACharacter)
{
    for (const refused& c : quotings)
        expectrefused(c);
}

}  // namespace

// Reading plan files: what each directive gives, the defaults, and every
// refusal with its line and message.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "planfile/parse.h"
#include "tests/plantext.h"

namespace {

using planfile::parse;

// A script written out plainly: the settings, then each step with its line.
std::string describe(const planning::planscript& s)
{
    // Writes the dialogue's settings as indexes, so rate 3 means the fourth menu entry. PO2
    // appears only when the file gave one, and a dash otherwise, so a file that leaves it out can
    // be told from one that gives a number. std::to_string writes a float with six decimals, hence
    // 1.450000 in the expected texts.
    std::string out = "rate " + std::to_string(s.set.rateindex) + " model " + std::to_string(s.set.model) +
                      " bias " + std::to_string(s.set.biasindex) +
                      (s.set.po2set ? " po2 " + std::to_string(s.set.po2) : std::string(" po2 -"));
    // Each step is preceded by its own line number, which shows that blank lines, comments and
    // settings are counted but leave no step behind.
    for (const planning::directive& st : s.steps)
        out += " | " + std::to_string(planning::lineof(st)) + ":" + steptext(st);
    // The last line goes at the end: 0 for an empty text, and 1 for a single line whether or not a
    // line feed closes it.
    return out + " end " + std::to_string(s.lastline);
}

// A plan file that must be read without error and the description it must give. The table below
// holds the output of describe; the later table of added settings uses the same type for the
// output of addedsettings.
struct accepted {
    const char* text;
    const char* script;
};

// The rate is an index in steps of 0.1 from 0.2, so 0.2 gives 0, 0.5 gives 3 and 1.0 gives 8,
// however the number is written. Model zhl16c is kept as 1616 and the four biases as 0 to 3. The
// gases of a deco come out in slot order, so deco i f reads back as f i. A number sign starts a
// comment even in the middle of a word, as in deco f# on 50 %.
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
    {"model zhl16c", "rate 3 model 1616 bias 0 po2 - end 1"},
    {"model zhl16c\nbias normal\npo2 1.6", "rate 3 model 1616 bias 0 po2 1.600000 end 3"},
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
    {"units imperial\nlevel a 3001 10", "rate 3 model 16 bias 0 po2 - | 2:level a 3001 10 end 2"},
    {"units metric\nlevel a 3000 10", "rate 3 model 16 bias 0 po2 - | 2:level a 3000 10 end 2"},
    {"units metric\nlevel a 0 9999", "rate 3 model 16 bias 0 po2 - | 2:level a 0 9999 end 2"},
    // A metric optimise reads metres as the imperial one feet: the numbers as given.
    {"units metric\noptimise b 40 30 1.4",
     "rate 3 model 16 bias 0 po2 - | 2:optimise b 40.000000 30.000000 1.400000 end 2"},
    // Units read no number, so may follow a gas or a date, and leave the dialogue's settings open.
    {"gas b 50 0\nunits metric\nlevel a 40 10",
     "rate 3 model 16 bias 0 po2 - | 1:gas b 50.000000 0.000000 | 3:level a 40 10 end 3"},
    {"units metric\nmodel 12\nbias -5%", "rate 3 model 12 bias 1 po2 - end 3"},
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

// Compares whole descriptions, so a directive that also disturbs a setting it should leave alone
// fails as well as one that reads its own value wrongly.
TEST(PlanFileParse, AcceptsEachDirectiveWithItsValues)
{
    for (const accepted& c : accepts) {
        // Adds the plan text to any failure inside the loop, since the line number in the test is
        // the same for each case.
        SCOPED_TRACE(c.text);
        const planfile::parsed p = parse(c.text);
        // A refused text ends the test here with the parser's line and message, as the script of a
        // failed parse would only give a confusing mismatch.
        ASSERT_TRUE(p.ok()) << p.errorline << ": " << p.error;
        EXPECT_EQ(describe(p.script), c.script);
    }
}

// The descriptions above round to six decimals and could hide an error in the last bits. Here the
// floats are compared exactly with literals, so a number in a file must become the float nearest
// to what is written.
TEST(PlanFileParse, ReadsNumbersExactlyAsTypingDoes)
{
    const planfile::parsed p = parse("po2 1.45\ngas b 18.7 45.3\n");
    ASSERT_TRUE(p.ok());
    EXPECT_EQ(p.script.set.po2, 1.45f);
    // std::get throws if the first step is not a gas, which fails the test instead of reading the
    // wrong kind of directive.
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
    // The five parts are joined into one text so that a single comparison covers them and a
    // failure shows the whole date. The parts are plain numbers, so the leading zeros of the file
    // are gone.
    EXPECT_EQ(std::to_string(d.year) + "-" + std::to_string(d.month) + "-" + std::to_string(d.day) + " " +
                  std::to_string(d.hour) + ":" + std::to_string(d.minute),
              "2024-3-5 7:45");
}

// A plan file that must be refused, the line to blame counted from 1, and the complete message.
// The message is compared in full, so a change of wording in the parser has to be made in these
// tables too.
struct refused {
    const char* text;
    int line;
    const char* message;
};

// A strict reading of UTF-8: no overlong forms, surrogates or code points
// above U+10FFFF, no C0 or C1 controls, nothing cut short.
bool validutf8(std::string_view text)
{
    // Walks the text one character at a time. The lead byte gives the length, the following bytes
    // add six bits each, and the finished code point is then checked for range. For the euro sign,
    // e2 82 ac, the lead gives 2, then 2 x 64 + 2 = 130, then 130 x 64 + 44 = 8364, which is
    // U+20AC. An empty text is valid.
    std::size_t i = 0;
    while (i < text.size()) {
        // Reading past the end gives 0 and not an access out of range. The cast matters because
        // char may be signed, and a byte such as 0xe2 would then compare as a negative number.
        const auto at = [&](std::size_t k) { return k < text.size() ? static_cast<unsigned char>(text[k]) : 0u; };
        const unsigned lead = at(i);
        // Bytes 0x80 to 0xbf only continue a character, 0xc0 and 0xc1 could only begin an overlong
        // form, and 0xf5 and above would lie beyond U+10FFFF. They all get length 0, which the
        // next check refuses; that also keeps the loop from standing still.
        std::size_t length = lead < 0x80 ? 1 : lead >= 0xc2 && lead <= 0xdf ? 2 : lead >= 0xe0 && lead <= 0xef ? 3
                             : lead >= 0xf0 && lead <= 0xf4                 ? 4
                                                                            : 0;
        // The second half catches a character cut short by the end of the text, before its missing
        // bytes are looked at.
        if (length == 0 || i + length > text.size())
            return false;
        // The shift leaves just the payload bits of the lead byte: the mask is 0x1f for two bytes,
        // 0x0f for three and 0x07 for four. A single byte is its own code point.
        unsigned code = length == 1 ? lead : lead & (0x7fu >> length);
        for (std::size_t k = 1; k < length; ++k) {
            // A continuation byte has the form 10xxxxxx, so its two top bits must be exactly 10;
            // the other six are the payload.
            if ((at(i + k) & 0xc0) != 0x80)
                return false;
            code = code << 6 | (at(i + k) & 0x3f);
        }
        // The smallest code point that needs each length, indexed by the length itself, so entry 0
        // is just a filler. Anything lower is an overlong form: e0 80 af decodes to 0x2f, which is
        // below 0x800.
        constexpr unsigned least[] = {0, 0, 0x80, 0x800, 0x10000};
        // Surrogates and the upper limit have to be tested on the finished code point, because the
        // lead bytes 0xed and 0xf4 also begin valid characters. Controls are refused here too,
        // line feeds included, so a message that passes is a single line.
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
    // Names the plan text in a failure, as the tables share these few checks.
    SCOPED_TRACE(c.text);
    const planfile::parsed p = parse(c.text);
    // These are expectations and not assertions, so a case that goes wrong reports its line, its
    // message and its encoding together, and the loop carries on with the cases after it.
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
    {"rate", 1, "usage: rate R [DECO]"},
    {"rate 0.5 0.6 0.7", 1, "usage: rate R [DECO]"},
    {"model", 1, "usage: model 12|16|zhl16c"},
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
    {"model 14", 1, "model must be 12, 16 or zhl16c, not \"14\""},
    {"model b", 1, "model must be 12, 16 or zhl16c, not \"b\""},
    {"model 16.0", 1, "model must be 12, 16 or zhl16c, not \"16.0\""},
    {"model zhl16", 1, "model must be 12, 16 or zhl16c, not \"zhl16\""},
    {"model ZHL16C", 1, "model must be 12, 16 or zhl16c, not \"ZHL16C\""},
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

// One test runs the whole table; the trace set in expectrefused tells which text failed.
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
    {"model 1\\n6", 1, "model must be 12, 16 or zhl16c, not \"1\\\\n6\""},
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

// A word is cut before the character that would pass byte 24. With "a" and three-byte signs, seven
// of them end at byte 22 and the eighth would end at 25, so seven are kept and the dots follow.
// The limit applies to the bytes of the file and not to their escapes: of 25 control bytes, 24 are
// quoted at four characters each.
TEST(PlanFileParse, QuotesAWrongWordAsValidUtf8CutOnACharacter)
{
    // When adding cases to the table, note that a hexadecimal escape in a C++ literal takes in as
    // many hex digits as follow it. That is why the byte 9b and the text 2J stand in two adjacent
    // literals; written together, the 2 would become part of the escape.
    for (const refused& c : quotings)
        expectrefused(c);
}

// The settings a plan file adds to the dialogue's, written out plainly; a
// float as %g writes it, a rate in l/min with its unit.
std::string addedsettings(const planning::settings& s)
{
    // Six significant digits keep the expected texts short: the float for 1.03 is written as 1.03
    // and the surface at 1000 m as 898.746. Small differences beyond that are hidden, which is why
    // a separate test compares floats exactly.
    const auto g = [](float value) {
        char text[32];
        std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
        return std::string(text);
    };
    // Unset values show in different ways. Units, switch and safety stop have flags and give a
    // dash, because 0 minutes is a valid answer for the last two. Altitude uses -1, as 0 is the
    // sea, and the others use 0. A metric rate that is not 0 is written with an l; without one the
    // menu index is written, so 20l and 3 cannot be confused.
    return std::string("units ") + (!s.unitsgiven ? "-" : s.metric ? "metric" : "imperial") + " rate " +
           (s.metricrate != 0.0f ? g(s.metricrate) + "l" : std::to_string(s.rateindex)) + " deco " + g(s.decorate) +
           " water " + g(s.density) + " surface " + g(s.surfacembar) + " altitude " + std::to_string(s.altitude) +
           " laststop " + std::to_string(s.laststop) + " switch " +
           (s.switchgiven ? std::to_string(s.switchminutes) : "-") + " safety " +
           (s.safetygiven ? std::to_string(s.safetyminutes) : "-") + " travel " + std::to_string(s.descent) + "/" +
           std::to_string(s.ascent) + " gf " + std::to_string(s.gflow) + "/" + std::to_string(s.gfhigh) +
           " model " + std::to_string(s.model);
}

// The surface pressures are the standard atmosphere's, worked out apart:
// 1013.25 x (1 - 0.0065 h / 288.15)^5.25588 mbar, 898.746 at 1000 m, 471.810
// at 6000 m.
const accepted added[] = {
    {"", "units - rate 3 deco 0 water 0 surface 0 altitude -1 laststop 0 switch - safety - travel 0/0 gf 0/0 model 16"},
    {"units imperial", "units imperial rate 3 deco 0 water 0 surface 0 altitude -1 laststop 0 switch - safety - travel 0/0 "
                       "gf 0/0 model 16"},
    {"units metric", "units metric rate 3 deco 0 water 0 surface 0 altitude -1 laststop 0 switch - safety - travel 0/0 gf 0/0 "
                     "model 16"},
    // Rates: l/min from 5 to 50 in a metric file, the menu's in an imperial one.
    {"units metric\nrate 20", "units metric rate 20l deco 0 water 0 surface 0 altitude -1 laststop 0 switch - safety - "
                              "travel 0/0 gf 0/0 model 16"},
    {"units metric\nrate 5 50", "units metric rate 5l deco 50 water 0 surface 0 altitude -1 laststop 0 switch - safety - "
                                "travel 0/0 gf 0/0 model 16"},
    {"units metric\nrate 12.5 +9.75", "units metric rate 12.5l deco 9.75 water 0 surface 0 altitude -1 laststop 0 "
                                      "switch - safety - travel 0/0 gf 0/0 model 16"},
    {"rate 0.6 0.4", "units - rate 4 deco 0.4 water 0 surface 0 altitude -1 laststop 0 switch - safety - travel 0/0 gf 0/0 "
                     "model 16"},
    {"units imperial\nrate 1 .2", "units imperial rate 8 deco 0.2 water 0 surface 0 altitude -1 laststop 0 switch - safety - "
                                  "travel 0/0 gf 0/0 model 16"},
    // Waters by name and by density.
    {"water salt", "units - rate 3 deco 0 water 1.03 surface 0 altitude -1 laststop 0 switch - safety - travel 0/0 gf 0/0 "
                   "model 16"},
    {"water fresh", "units - rate 3 deco 0 water 1 surface 0 altitude -1 laststop 0 switch - safety - travel 0/0 gf 0/0 "
                    "model 16"},
    {"water en13319", "units - rate 3 deco 0 water 1.02 surface 0 altitude -1 laststop 0 switch - safety - travel 0/0 gf 0/0 "
                      "model 16"},
    {"water 1.025", "units - rate 3 deco 0 water 1.025 surface 0 altitude -1 laststop 0 switch - safety - travel 0/0 gf 0/0 "
                    "model 16"},
    {"water 0.990", "units - rate 3 deco 0 water 0.99 surface 0 altitude -1 laststop 0 switch - safety - travel 0/0 gf 0/0 "
                    "model 16"},
    {"water 1.05", "units - rate 3 deco 0 water 1.05 surface 0 altitude -1 laststop 0 switch - safety - travel 0/0 gf 0/0 "
                   "model 16"},
    // The surface by altitude or by barometer, for the ZH-L16C model.
    {"model zhl16c\naltitude 0", "units - rate 3 deco 0 water 0 surface 1013.25 altitude 0 laststop 0 switch - safety - travel 0/0 gf 0/0 "
                   "model 1616"},
    {"model zhl16c\naltitude 1000", "units - rate 3 deco 0 water 0 surface 898.746 altitude 1000 laststop 0 switch - safety - travel 0/0 "
                      "gf 0/0 model 1616"},
    {"model zhl16c\naltitude 6000", "units - rate 3 deco 0 water 0 surface 471.81 altitude 6000 laststop 0 switch - safety - travel 0/0 "
                      "gf 0/0 model 1616"},
    {"model zhl16c\nsurface 500", "units - rate 3 deco 0 water 0 surface 500 altitude -1 laststop 0 switch - safety - travel 0/0 gf 0/0 "
                    "model 1616"},
    {"model zhl16c\nsurface 1100", "units - rate 3 deco 0 water 0 surface 1100 altitude -1 laststop 0 switch - safety - travel 0/0 gf 0/0 "
                     "model 1616"},
    // The last stop in the file's unit.
    {"units metric\nlaststop 3", "units metric rate 3 deco 0 water 0 surface 0 altitude -1 laststop 3 switch - safety - "
                                 "travel 0/0 gf 0/0 model 16"},
    {"units metric\nlaststop 6", "units metric rate 3 deco 0 water 0 surface 0 altitude -1 laststop 6 switch - safety - "
                                 "travel 0/0 gf 0/0 model 16"},
    {"laststop 10", "units - rate 3 deco 0 water 0 surface 0 altitude -1 laststop 10 switch - safety - travel 0/0 gf 0/0 "
                    "model 16"},
    {"units imperial\nlaststop 20", "units imperial rate 3 deco 0 water 0 surface 0 altitude -1 laststop 20 switch - safety - "
                                    "travel 0/0 gf 0/0 model 16"},
    // A switch of no minutes is given all the same.
    {"switch 0", "units - rate 3 deco 0 water 0 surface 0 altitude -1 laststop 0 switch 0 safety - travel 0/0 gf 0/0 model 16"},
    {"switch 10", "units - rate 3 deco 0 water 0 surface 0 altitude -1 laststop 0 switch 10 safety - travel 0/0 gf 0/0 "
                  "model 16"},
    // So is a safety stop of none.
    {"safetystop 0", "units - rate 3 deco 0 water 0 surface 0 altitude -1 laststop 0 switch - safety 0 travel 0/0 "
                     "gf 0/0 model 16"},
    {"safetystop 3", "units - rate 3 deco 0 water 0 surface 0 altitude -1 laststop 0 switch - safety 3 travel 0/0 "
                     "gf 0/0 model 16"},
    {"safetystop 10", "units - rate 3 deco 0 water 0 surface 0 altitude -1 laststop 0 switch - safety 10 travel 0/0 "
                      "gf 0/0 model 16"},
    // Travel in m/min in a metric file.
    {"units metric\ndescent 90\nascent 1", "units metric rate 3 deco 0 water 0 surface 0 altitude -1 laststop 0 "
                                           "switch - safety - travel 90/1 gf 0/0 model 16"},
    {"descent 300\nascent 91", "units - rate 3 deco 0 water 0 surface 0 altitude -1 laststop 0 switch - safety - "
                               "travel 300/91 gf 0/0 model 16"},
    // Gradient factors with the ZH-L16C model; without them the model as it is.
    {"model zhl16c\ngf 30 85", "units - rate 3 deco 0 water 0 surface 0 altitude -1 laststop 0 switch - safety - travel 0/0 "
                               "gf 30/85 model 1616"},
    // All of them, the dialogue's settings first, a date and gases anywhere.
    {"units metric\nmodel zhl16c\nrate 20 15\npo2 1.6\ngas b 50 0\nwater fresh\naltitude 400\ngf 30 85\n"
     "descent 10\nascent 9\nlaststop 6\nswitch 1\nsafetystop 3\ndate 2024-03-05T07:45\nlevel a 40 20\ndeco b",
     "units metric rate 20l deco 15 water 1 surface 966.111 altitude 400 laststop 6 switch 1 safety 3 travel 10/9 gf 30/85 "
     "model 1616"},
};

// Each text is checked against the full set of added settings, so the ones it does not mention
// must keep their defaults. Altitude fills in the surface pressure as well: 400 m gives 1013.25 x
// (1 - 0.0065 x 400 / 288.15)^5.25588 = 966.111 mbar. A surface given directly leaves the altitude
// at -1.
TEST(PlanFileParse, ReadsTheSettingsAPlanFileAdds)
{
    for (const accepted& c : added) {
        SCOPED_TRACE(c.text);
        const planfile::parsed p = parse(c.text);
        // Stops at a refused text and prints the parser's own reason, before the settings of a
        // failed parse are compared.
        ASSERT_TRUE(p.ok()) << p.errorline << ": " << p.error;
        EXPECT_EQ(addedsettings(p.script.set), c.script);
    }
}

// Complements the descriptions above, whose six digits cannot show whether a float is off in its
// last bits.
TEST(PlanFileParse, ReadsTheAddedNumbersExactly)
{
    // Units come first because they decide how the rates are read: 20.1 and 12.7 are l/min here
    // and would be refused in an imperial file.
    const planfile::parsed metric = parse("units metric\nrate 20.1 12.7\nwater 1.013\n");
    ASSERT_TRUE(metric.ok()) << metric.error;
    EXPECT_EQ(metric.script.set.metricrate, 20.1f);
    EXPECT_EQ(metric.script.set.decorate, 12.7f);
    EXPECT_EQ(metric.script.set.density, 1.013f);
    // A metric rate does not touch the menu index, which stays at its default of 3. Code that uses
    // the rate must therefore look at metricrate first.
    EXPECT_EQ(metric.script.set.rateindex, 3);
    // An imperial second rate is the menu's float, however written.
    const planfile::parsed imperial = parse("rate 0.5 0.30\n");
    ASSERT_TRUE(imperial.ok()) << imperial.error;
    // 0.30 and 0.3 have to give the same float, so the second rate can be compared with the menu's
    // values directly.
    EXPECT_EQ(imperial.script.set.decorate, 0.3f);
    // Zero marks that no rate in l/min was given, which is what addedsettings tests to choose
    // between the two ways of writing the rate.
    EXPECT_EQ(imperial.script.set.metricrate, 0.0f);
}

// Expected at whichever of the two directives comes second, since neither is wrong until the other
// is known.
const char* const zhl16cbias = "model zhl16c takes the normal bias only: gradient factors are its conservatism";
// Units change how depths, travel and rates are read, so after one of those they would leave
// numbers already read in the wrong unit. A gas or a date contains no such number and may come
// before them.
const char* const units_late = "units must come before the first depth or rate";
// Expected at the second of the two in either order, so that neither silently replaces the other.
const char* const onesurface = "altitude and surface both give the pressure at the surface: give one of them";

// The order of the checks shows in a few cases. A surface repeated after a level is refused for
// its place and not as given twice. Altitude without a model is refused at once, because the
// default is the 16-compartment model. When a rate line has two numbers, the message quotes the
// one at fault: 0.25 in rate 0.5 0.25, but 20 in rate 20 0.5. The limits are tested just outside
// the range, such as 0.989 and 1.051 for water from 0.990 to 1.050.
const refused addedrefusals[] = {
    // The ZH-L16C model has no bias, whichever comes first.
    {"model zhl16c\nbias -5%", 2, zhl16cbias},
    {"bias -10%\nmodel zhl16c", 2, zhl16cbias},
    {"model zhl16c\nmodel 16", 2, "model is given twice"},
    // Units: once, before every number they change the reading of.
    {"units", 1, "usage: units metric|imperial"},
    {"units metric imperial", 1, "usage: units metric|imperial"},
    {"units si", 1, "units must be metric or imperial, not \"si\""},
    {"units Metric", 1, "units must be metric or imperial, not \"Metric\""},
    {"units metric\nunits metric", 2, "units is given twice"},
    {"units imperial\nunits metric", 2, "units is given twice"},
    {"rate 0.5\nunits metric", 2, units_late},
    {"descent 30\nunits metric", 2, units_late},
    {"ascent 30\nunits metric", 2, units_late},
    {"laststop 10\nunits imperial", 2, units_late},
    {"optimise b 100 80 1.4\nunits metric", 2, units_late},
    {"level a 100 20\nunits metric", 2, units_late},
    // Metric depths, travel and rates.
    {"units metric\nlevel a 3001 10", 2, "depth must be a whole number of metres from 0 to 3000, not \"3001\""},
    {"units metric\nlevel a 30.5 10", 2, "depth must be a whole number of metres from 0 to 3000, not \"30.5\""},
    {"units metric\nlevel a 30 10000", 2, "time must be a whole number from 0 to 9999, not \"10000\""},
    {"units metric\ndescent 91", 2, "descent must be a whole number of m/min from 1 to 90, not \"91\""},
    {"units metric\nascent 0", 2, "ascent must be a whole number of m/min from 1 to 90, not \"0\""},
    {"units metric\nascent 9.12", 2, "ascent must be a whole number of m/min from 1 to 90, not \"9.12\""},
    {"units metric\nrate 4.99", 2, "rate must be a number of l/min from 5 to 50, not \"4.99\""},
    {"units metric\nrate 50.01", 2, "rate must be a number of l/min from 5 to 50, not \"50.01\""},
    {"units metric\nrate 0.5", 2, "rate must be a number of l/min from 5 to 50, not \"0.5\""},
    {"units metric\nrate 20 51", 2, "rate must be a number of l/min from 5 to 50, not \"51\""},
    {"units metric\nrate 20,5", 2, "rate must be a number of l/min from 5 to 50, not \"20,5\""},
    {"units metric\nrate nan", 2, "rate must be a number of l/min from 5 to 50, not \"nan\""},
    {"units metric\nrate 20 inf", 2, "rate must be a number of l/min from 5 to 50, not \"inf\""},
    {"rate 0.5 0.25", 1, "rate must be one of 0.2, 0.3, ... 1.0, not \"0.25\""},
    {"rate 0.5 20", 1, "rate must be one of 0.2, 0.3, ... 1.0, not \"20\""},
    {"rate 20 0.5", 1, "rate must be one of 0.2, 0.3, ... 1.0, not \"20\""},
    // Water.
    {"water", 1, "usage: water salt|fresh|en13319|DENSITY"},
    {"water salt fresh", 1, "usage: water salt|fresh|en13319|DENSITY"},
    {"water 2.0", 1, "water must be salt, fresh, en13319 or a density from 0.990 to 1.050 kg/l, not \"2.0\""},
    {"water 0.989", 1, "water must be salt, fresh, en13319 or a density from 0.990 to 1.050 kg/l, not \"0.989\""},
    {"water 1.051", 1, "water must be salt, fresh, en13319 or a density from 0.990 to 1.050 kg/l, not \"1.051\""},
    {"water Salt", 1, "water must be salt, fresh, en13319 or a density from 0.990 to 1.050 kg/l, not \"Salt\""},
    {"water 1,02", 1, "water must be salt, fresh, en13319 or a density from 0.990 to 1.050 kg/l, not \"1,02\""},
    {"water nan", 1, "water must be salt, fresh, en13319 or a density from 0.990 to 1.050 kg/l, not \"nan\""},
    {"water salt\nwater fresh", 2, "water is given twice"},
    {"level a 10 10\nwater salt", 2, "water may come only before the first level"},
    // Like travel, the added settings close the dialogue's.
    {"water salt\nrate 0.5", 2, "rate may come only before the first other directive"},
    {"switch 1\nmodel zhl16c", 2, "model may come only before the first other directive"},
    {"safetystop 3\nbias -5%", 2, "bias may come only before the first other directive"},
    // The surface.
    {"altitude", 1, "usage: altitude M"},
    {"altitude 6001", 1, "altitude must be a whole number of metres from 0 to 6000, not \"6001\""},
    {"altitude -1", 1, "altitude must be a whole number of metres from 0 to 6000, not \"-1\""},
    {"altitude 1000.5", 1, "altitude must be a whole number of metres from 0 to 6000, not \"1000.5\""},
    {"surface", 1, "usage: surface MBAR"},
    {"surface 499", 1, "surface must be a whole number of mbar from 500 to 1100, not \"499\""},
    {"surface 1101", 1, "surface must be a whole number of mbar from 500 to 1100, not \"1101\""},
    {"surface 1013.25", 1, "surface must be a whole number of mbar from 500 to 1100, not \"1013.25\""},
    {"model zhl16c\naltitude 1000\nsurface 900", 3, onesurface},
    {"model zhl16c\nsurface 900\naltitude 1000", 3, onesurface},
    {"model zhl16c\naltitude 10\naltitude 10", 3, "altitude is given twice"},
    {"altitude 1000", 1, "altitude takes model zhl16c: the 12- and 16-compartment models are reckoned at the sea"},
    {"model 12\nsurface 900", 2, "surface takes model zhl16c: the 12- and 16-compartment models are reckoned at the sea"},
    {"model zhl16c\nsurface 900\nlevel a 10 10\nsurface 900", 4, "surface may come only before the first level"},
    // The last stop.
    {"laststop", 1, "usage: laststop D"},
    {"units metric\nlaststop 4", 2, "laststop must be 3 or 6 m, not \"4\""},
    {"units metric\nlaststop 10", 2, "laststop must be 3 or 6 m, not \"10\""},
    {"laststop 4", 1, "laststop must be 10 or 20 ft, not \"4\""},
    {"units imperial\nlaststop 6", 2, "laststop must be 10 or 20 ft, not \"6\""},
    {"laststop 10\nlaststop 20", 2, "laststop is given twice"},
    // The switch.
    {"switch", 1, "usage: switch MIN"},
    {"switch 11", 1, "switch must be a whole number of minutes from 0 to 10, not \"11\""},
    {"switch -1", 1, "switch must be a whole number of minutes from 0 to 10, not \"-1\""},
    {"switch 1.5", 1, "switch must be a whole number of minutes from 0 to 10, not \"1.5\""},
    {"switch 1\nswitch 1", 2, "switch is given twice"},
    {"level a 10 10\nswitch 1", 2, "switch may come only before the first level"},
    // The safety stop.
    {"safetystop", 1, "usage: safetystop MIN"},
    {"safetystop 3 5", 1, "usage: safetystop MIN"},
    {"safetystop 11", 1, "safetystop must be a whole number of minutes from 0 to 10, not \"11\""},
    {"safetystop -1", 1, "safetystop must be a whole number of minutes from 0 to 10, not \"-1\""},
    {"safetystop 2.5", 1, "safetystop must be a whole number of minutes from 0 to 10, not \"2.5\""},
    {"safetystop 3\nsafetystop 3", 2, "safetystop is given twice"},
    {"level a 10 10\nsafetystop 3", 2, "safetystop may come only before the first level"},
};

// Goes through the same checks as the other refusals, so these messages too must be valid UTF-8
// and name the right line, which for a conflict between two directives is that of the later one.
TEST(PlanFileParse, RefusesEachWrongAddedSettingWithItsLineAndMessage)
{
    for (const refused& c : addedrefusals)
        expectrefused(c);
}

}  // namespace

// Typed input: the echoed, editable line, its fields handed out one at a
// time, and the conversion of a field to a number.
#include <gtest/gtest.h>

#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <cstring>
#include <locale>
#include <string>
#include <vector>

#include "console/numbers.h"
#include "tests/session.h"

namespace {

// Hands back the field as a string, up to its terminating zero. The result of readtoken is dropped
// here, so the tests of cut fields call readtoken themselves. It must run inside a session: when
// the keys run out, the event that ends the program passes through it and no string is returned.
std::string token(std::size_t capacity = console::token_capacity)
{
    std::vector<char> field(capacity);
    console::readtoken(field.data(), capacity);
    return field.data();
}

struct editcase {
    const char* what;
    const char* keys;
    const char* field;
    const char* echo;  // row 1 after the prompt "Gas: "
    int nextrow;       // where ENTER leaves the cursor, at column 1
};

// Two backspaces turn 1.55 into "1.", and 45 completes 1.45. The literal after \x7f is split
// because a hex escape takes in every hex digit that follows, so the 3 would become part of it.
// Two empty lines and the line with the 7 each move down one row, 1 + 3 = 4, and the 7 is echoed
// on row 3, which leaves only the prompt on row 1.
const editcase edits[] = {
    {"plain digits", "120\r", "120", "Gas: 120", 2},
    {"backspace takes back the last keys", "1.55\b\b45\r", "1.45", "Gas: 1.45", 2},
    {"delete works as backspace", "12\x7f" "3\r", "13", "Gas: 13", 2},
    {"backspace never erases the prompt", "ab\b\b\b\bc\r", "c", "Gas: c", 2},
    {"keys that are no characters are not taken", "1\x01\x1b\t2\r", "12", "Gas: 12", 2},
    {"an empty line waits for another", "\r\r7\r", "7", "Gas: ", 4},
    {"blanks before the field are skipped", "   7\r", "7", "Gas:    7", 2},
};

TEST(TypedLine, IsEchoedAndEditedUntilEnter)
{
    for (const editcase& c : edits) {
        SCOPED_TRACE(c.what);
        std::string field;
        int x = 0, y = 0;
        // The cursor is read inside the body, straight after the field, so that x and y are where
        // ENTER left it. Status -1 then shows that the read returned instead of running out of
        // keys.
        const int status = runsession(c.keys, [&] {
            console::plainprint("Gas: ");
            field = token();
            x = console::wherex();
            y = console::wherey();
        });
        EXPECT_EQ(status, -1);
        EXPECT_EQ(field, c.field);
        EXPECT_EQ(script::rowtext(1), padded(c.echo));
        EXPECT_EQ(x, 1);
        EXPECT_EQ(y, c.nextrow);
        EXPECT_EQ(script::rowtext(y), std::string(cellscreen::width, ' '));
    }
}

// Columns 75 to 80 take a to f, and g and h wrap to row 2. Three backspaces remove h, g and f, so
// X lands in column 80 and row 2 must be blank again.
TEST(TypedLine, BackspaceStepsBackAcrossAWrappedRow)
{
    std::string field;
    runsession("abcdefgh\b\b\bX\r", [&] {
        console::gotoxy(75, 1);
        field = token();
    });
    EXPECT_EQ(field, "abcdeX");
    EXPECT_EQ(script::rowtext(1, 75, 80), "abcdeX");
    EXPECT_EQ(script::rowtext(2), std::string(cellscreen::width, ' '));
}

// From column 15 the window has room for seven digits, up to column 21. Column 22 lies outside it
// and must stay blank, and 8 and 9 go on at column 1 of the next row.
TEST(TypedLine, EchoStaysInsideTheCurrentWindow)
{
    std::string field;
    runsession("123456789\r", [&] {
        console::setwindow(1, 1, 21, 25);
        console::gotoxy(15, 4);
        field = token();
    });
    EXPECT_EQ(field, "123456789");
    EXPECT_EQ(script::rowtext(4, 1, 22), std::string(14, ' ') + "1234567 ");
    EXPECT_EQ(script::rowtext(5, 1, 22), std::string("89") + std::string(20, ' '));
}

// One place of the capacity is for the terminating zero. The surplus digits and ENTER are still
// taken from the script, hence no keys left. The 300 digits must be at least token_capacity - 1
// for the expected field to be reached.
TEST(TypedLine, StopsTakingKeysWhenItIsFull)
{
    std::string field;
    const int status = runsession(std::string(300, '7') + "\r", [&] { field = token(); });
    EXPECT_EQ(status, -1);
    EXPECT_EQ(field, std::string(console::token_capacity - 1, '7'));
    EXPECT_EQ(script::keysleft(), 0u);
}

TEST(TypedLine, KeysRunningOutEndTheProgramWithStatus2)
{
    EXPECT_EQ(runsession("12", [] { token(); }), 2);
    EXPECT_EQ(script::rowtext(1), padded("12"));
}

TEST(PendingText, ServesTheNextTokenReadsOnly)
{
    std::vector<std::string> fields;
    int key = 0;
    std::size_t keysafterline = 0;
    const int status = runsession("10 20  30\rx", [&] {
        fields.push_back(token());
        // Only the x is left, so the first read took the whole line up to ENTER, not just its
        // first field.
        keysafterline = script::keysleft();
        fields.push_back(token());
        // A single key comes from the keyboard and not from the pending text: it is x although 30
        // is still waiting, and the next read still gets 30.
        key = console::readkey();
        fields.push_back(token());
        token();
    });
    EXPECT_EQ(fields, (std::vector<std::string>{"10", "20", "30"}));
    EXPECT_EQ(keysafterline, 1u);
    EXPECT_EQ(key, 'x');
    // With the line used up the fourth read asks for a new line.
    EXPECT_EQ(status, 2);
}

// Without the discard the second read would return 35. Only the rest of the typed line goes; the
// keys not yet read, 45 and ENTER, stay.
TEST(PendingText, IsDroppedByDiscard)
{
    std::string first, second;
    runsession("60 35\r45\r", [&] {
        first = token();
        console::discardinput();
        second = token();
    });
    EXPECT_EQ(first, "60");
    EXPECT_EQ(second, "45");
}

// If the 2 survived the new start, the second session would return it and end with -1 instead of
// running out of keys.
TEST(PendingText, DoesNotOutliveTheSession)
{
    runsession("1 2\r", [] { token(); });
    EXPECT_EQ(runsession("", [] { token(); }), 2);
}

// Capacity 4 leaves three characters and the zero. The Z bytes behind them show any write past the
// capacity, and the result starts as ok so that a value never set fails the test.
TEST(LongField, IsCutToItsDestinationAndReported)
{
    char field[8];
    std::memset(field, 'Z', sizeof field);
    console::token result = console::token::ok;
    std::string next;
    runsession("abcdefg hi\r", [&] {
        result = console::readtoken(field, 4);
        next = token();
    });
    EXPECT_EQ(result, console::token::too_long);
    EXPECT_STREQ(field, "abc");
    EXPECT_EQ(std::string(field + 4, 4), "ZZZZ");
    // The whole long field is used up; the next field follows it.
    EXPECT_EQ(next, "hi");
}

TEST(LongField, ThatJustFitsIsWhole)
{
    char field[4];
    console::token result = console::token::too_long;
    runsession("abc\r", [&] { result = console::readtoken(field, sizeof field); });
    EXPECT_EQ(result, console::token::ok);
    EXPECT_STREQ(field, "abc");
}

struct numbercase {
    const char* typed;
    bool number;
    float value;
};

// Reading stops at the first character that cannot continue the number, so "1,45" gives 1.
// 3.4028234e38 rounds to the largest finite float, while 1e99 and -1e39 would fit a double but not
// a float and are refused.
const numbercase numbers[] = {
    {"1.45", true, 1.45f},
    {"120", true, 120.0f},
    {"-2.5", true, -2.5f},
    {"+1.5", true, 1.5f},
    {".5", true, 0.5f},
    {"1e2", true, 100.0f},
    {"1.45abc", true, 1.45f},
    {"1,45", true, 1.0f},
    {"3.4028234e38", true, 3.4028234e38f},
    {"abc", false, 0.0f},
    {"+-1", false, 0.0f},
    {"-", false, 0.0f},
    {".", false, 0.0f},
    {"e5", false, 0.0f},
    {"nan", false, 0.0f},
    {"inf", false, 0.0f},
    {"-infinity", false, 0.0f},
    {"1e99", false, 0.0f},
    {"-1e39", false, 0.0f},
};

TEST(TypedNumber, IsTheFieldsLeadingNumberWhenItIsAFiniteFloat)
{
    for (const numbercase& c : numbers) {
        SCOPED_TRACE(c.typed);
        // No row of the table has the value -7, so it shows whether the destination was written.
        // The flag starts as the opposite of what is expected for the same reason.
        float value = -7.0f;
        bool number = !c.number;
        runsession(std::string(c.typed) + "\r", [&] { number = console::readfloat(&value); });
        EXPECT_EQ(number, c.number);
        // A refused number leaves the destination as it was.
        EXPECT_EQ(value, c.number ? c.value : -7.0f);
    }
}

// A German locale, compiled into the test's own folder when the machine has
// the locale sources but no such locale installed.
const char* germanlocale(std::string* built)
{
    // A successful setlocale leaves the German locale in force for the whole process; the caller
    // has to set it back.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE"})
        if (std::setlocale(LC_ALL, name) != nullptr)
            return name;
    // The process number keeps test processes that run at the same time out of each other's
    // folder. The name goes to the caller only on this path, so an empty string means there is
    // nothing to remove.
    const std::string folder = ::testing::TempDir() + "teskplan-locales-" + std::to_string(getpid());
    std::filesystem::create_directories(folder);
    *built = folder;
    // localedef may warn (and say so in its status) yet write a usable locale.
    const std::string build = "localedef -i de_DE -f UTF-8 '" + folder + "/de_DE.UTF-8' >/dev/null 2>&1";
    // Only a failure to start the command at all counts here. Whether the locale is usable is
    // decided by the setlocale below.
    if (std::system(build.c_str()) == -1)
        return nullptr;
    setenv("LOCPATH", folder.c_str(), 1);
    return std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr ? "de_DE.UTF-8" : nullptr;
}

TEST(TypedNumber, TakesAPointWhateverTheUsersLocale)
{
    std::string built;
    const bool german = germanlocale(&built) != nullptr;
    const bool commas = german && std::strcmp(std::localeconv()->decimal_point, ",") == 0;
    float point = 0.0f, comma = 0.0f;
    const bool pointok = console::parsefloat("1.45", &point);
    const bool commaok = console::parsefloat("1,45", &comma);
    // The locale is reset and the folder removed before anything is checked, because the skip and
    // the ASSERT below leave the function at once.
    std::setlocale(LC_ALL, "C");
    if (!built.empty())
        std::filesystem::remove_all(built);
    if (!german)
        GTEST_SKIP() << "no German locale installed, and none could be built with localedef";
    ASSERT_TRUE(commas) << "the German locale should write decimal commas";
    EXPECT_TRUE(pointok);
    EXPECT_EQ(point, 1.45f);
    EXPECT_TRUE(commaok);
    EXPECT_EQ(comma, 1.0f);
}

// A stream locale that writes and reads decimal commas, as a German user's
// would; no installed locale is needed for it.
struct decimalcomma : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

TEST(TypedNumber, TakesAPointWhateverTheGlobalStreamLocale)
{
    // The locale object owns the new facet and deletes it with its last user. The previous locale
    // is put back before the checks, so a failure cannot carry decimal commas into later tests.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new decimalcomma));
    float point = 0.0f, comma = 0.0f;
    const bool pointok = console::parsefloat("1.45", &point);
    const bool commaok = console::parsefloat("1,45", &comma);
    std::locale::global(previous);
    EXPECT_TRUE(pointok);
    EXPECT_EQ(point, 1.45f);
    EXPECT_TRUE(commaok);
    EXPECT_EQ(comma, 1.0f);
}

}  // namespace

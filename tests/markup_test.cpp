// The escaping of the markup formats, worked out by hand: the five
// characters that XML and HTML give a meaning, the apostrophe in either
// form, and the control bytes that XML takes none of.
#include <gtest/gtest.h>

#include <string>

#include "writers/markup.h"

namespace {

using writers::apostrophe;
using writers::markupescape;

TEST(Markup, EscapesWhatMarkupGivesAMeaning)
{
    EXPECT_EQ(markupescape("a<b>&\"c\"", apostrophe::named), "a&lt;b&gt;&amp;&quot;c&quot;");
    EXPECT_EQ(markupescape("TMX 18%O2/45%He", apostrophe::numeric), "TMX 18%O2/45%He");
    EXPECT_EQ(markupescape("", apostrophe::numeric), "");
}

TEST(Markup, WritesTheApostropheInTheFormAsked)
{
    EXPECT_EQ(markupescape("25' the plan's", apostrophe::named), "25&apos; the plan&apos;s");
    EXPECT_EQ(markupescape("25' the plan's", apostrophe::numeric), "25&#39; the plan&#39;s");
}

TEST(Markup, ShowsControlBytesButLineEndsAndTabsAsQuestionMarks)
{
    const std::string text = "a\nb\tc\rd\x01" "e\x7f" "f\x1f";
    EXPECT_EQ(markupescape(text, apostrophe::named), "a\nb\tc?d?e?f?");
    EXPECT_EQ(markupescape(text, apostrophe::numeric), "a\nb\tc?d?e?f?");
    EXPECT_EQ(markupescape(std::string("\0", 1), apostrophe::numeric), "?");
    // UTF-8 is kept as it is.
    EXPECT_EQ(markupescape("\xc3\xa9", apostrophe::numeric), "\xc3\xa9");
}

}  // namespace

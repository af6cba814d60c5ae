/*
 * Pins down text formatting, UTF-8 conversion with its replacement of malformed input, and
 * placeholder substitution.
 */
#include "project/text.h"

#include <gtest/gtest.h>

namespace {

TEST(Text, FormatsLikePrintf) {
    EXPECT_EQ(FormatText("%2d:%02d", 4, 8), u" 4:08");
    EXPECT_EQ(FormatText("%3.3f", 12.3456), u"12.346");
    EXPECT_EQ(FormatText("%s", ""), u"");
}

TEST(Text, Utf8RoundTrip) {
    const std::u16string text = u"Zürich 20°C \u20AC \U0001F31E";
    EXPECT_EQ(ToUtf8(text), "Zürich 20°C € 🌞");
    EXPECT_EQ(FromUtf8(ToUtf8(text)), text);
    // The literal is split because \xFFb would read as one hex escape; the invalid byte becomes
    // U+FFFD and b survives.
    EXPECT_EQ(FromUtf8("a\xFF" "b"), u"a\uFFFDb");
    EXPECT_EQ(ToUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
}

TEST(Text, ReplacesPlaceholders) {
    EXPECT_EQ(ReplacePlaceholder(u"%1 has a bad format.", u"an unnamed file"), u"an unnamed file has a bad format.");
}

}  // namespace

#include "project/text.h"

#include <gtest/gtest.h>

#include <clocale>

namespace {

TEST(Text, FormatsLikePrintf) {
    EXPECT_EQ(FormatText("%2d:%02d", 4, 8), u" 4:08");
    EXPECT_EQ(FormatText("%3.3f", 12.3456), u"12.346");
    EXPECT_EQ(FormatText("%s", ""), u"");
}

TEST(Text, NumbersKeepTheirPointUnderADecimalCommaLocale) {
    // The locale the install script generates; a desktop in Germany or France runs in one like it.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    ASSERT_NE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr) << "scripts/install-deps generates de_DE.UTF-8";
    EXPECT_EQ(FormatText("%2.2f", 2.51), u"2.51");
    EXPECT_EQ(FormatUtf8("%.17g", 0.1), "0.10000000000000001");
    double value = 0;
    EXPECT_TRUE(ParseNumber("2.51", value));
    EXPECT_EQ(value, 2.51);
    EXPECT_EQ(ParseLeadingNumber("2,51"), 2.0) << "a comma ends the number, as in every locale";
    std::setlocale(LC_NUMERIC, previous.c_str());
}

TEST(Text, Utf8RoundTrip) {
    const std::u16string text = u"Zürich 20°C \u20AC \U0001F31E";
    EXPECT_EQ(ToUtf8(text), "Zürich 20°C € 🌞");
    EXPECT_EQ(FromUtf8(ToUtf8(text)), text);
    EXPECT_EQ(FromUtf8("a\xFF" "b"), u"a\uFFFDb");
    EXPECT_EQ(ToUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
}

TEST(Text, ReplacesPlaceholders) {
    EXPECT_EQ(ReplacePlaceholder(u"%1 has a bad format.", u"an unnamed file"), u"an unnamed file has a bad format.");
}

TEST(Text, NumbersAreFiniteDecimalNumbers) {
    double value = 0;
    EXPECT_TRUE(ParseNumber(" -1.5e3 ", value));
    EXPECT_EQ(value, -1500.0);
    for (const char* text : {"nan", "NaN", "inf", "-infinity", "1e400", "0x1p3", "1.5x", "", "."})
        EXPECT_FALSE(ParseNumber(text, value)) << text;
    // A NUL byte hides what follows it from the C library: it refuses the whole text.
    for (const std::string& text : {std::string("47\0" "99", 4), std::string("47 \0", 4), std::string("\0" "1", 2)}) {
        EXPECT_FALSE(ParseNumber(text, value));
        int integer = 0;
        EXPECT_FALSE(ParseInteger(text, integer));
    }
    EXPECT_TRUE(ParseNumber("1e-400", value)) << "too small a number is 0";

    EXPECT_EQ(ParseLeadingNumber("1.38abc"), 1.38);
    EXPECT_EQ(ParseLeadingNumber("1,38"), 1.0);
    EXPECT_EQ(ParseLeadingNumber("nan"), 0.0);
    EXPECT_EQ(ParseLeadingNumber("inf"), 0.0);
    EXPECT_EQ(ParseLeadingNumber("0x1p3"), 0.0);
    EXPECT_EQ(ParseLeadingNumber("1e400"), 0.0) << "no valid prefix: it overflows";
    EXPECT_EQ(ParseLeadingNumber("2e5x"), 200000.0);

    // A field's number is its whole text: a decimal comma or a unit behind it gives 0, which
    // every such field refuses with its range message.
    EXPECT_EQ(ParseFieldNumber(u" 2.5 "), 2.5);
    for (const char16_t* text : {u"1,5", u"2.5 m", u"1.38abc", u"", u"nan", u"1e400", u"2\u00b7"})
        EXPECT_EQ(ParseFieldNumber(text), 0.0) << ToUtf8(text);
    EXPECT_EQ(ParseFieldInteger(u" 42 "), 42);
    EXPECT_EQ(ParseFieldInteger(u"-7"), -7);
    for (const char16_t* text : {u"42 W", u"x", u"1.5", u"99999999999999999999"})
        EXPECT_EQ(ParseFieldInteger(text), 0) << ToUtf8(text);
}

}  // namespace

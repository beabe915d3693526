/*
 * Tests the Text helpers. InStr finds positions counted from 1 without regard to case, Mid takes
 * substrings from 1-based starts, and Replace changes only the first match while ReplaceAll
 * changes every match. Split keeps empty pieces, and Val reads a leading decimal number or one
 * prefixed with &h, &o or &b, saturating at the double range. The integer conversions saturate,
 * and the timestamp has a fixed length. One test switches the C numeric locale to one with a comma
 * decimal point and restores it before checking, so Val must ignore the locale.
 */
#include "runtime/Text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <iterator>
#include <limits>
#include <string>

TEST(Text, InStr_CountsFromOneIgnoringCase)
{
    // "rxd" matches "RXD" starting at the 7th character; 0 means not found, and a start of 2 in
    // "abab" skips the first match and finds the one at 3.
    EXPECT_EQ(Text::InStr("-I2C0 RXD 0x01", "rxd"), 7);
    EXPECT_EQ(Text::InStr("abc", "x"), 0);
    EXPECT_EQ(Text::InStr("", "x"), 0);
    EXPECT_EQ(Text::InStr("abab", "ab", 2), 3);
    EXPECT_EQ(Text::InStr("ab", "b", 10), 0);
}

TEST(Text, Mid_IsEmptyPastTheEnd)
{
    // Start 4 keeps everything from the space; start 0 acts as 1, and a length running past the
    // end is cut to what remains.
    EXPECT_EQ(Text::Mid("-ID 0x1234", 4), " 0x1234");
    EXPECT_EQ(Text::Mid("abc", 4), "");
    EXPECT_EQ(Text::Mid("abc", 100), "");
    EXPECT_EQ(Text::Mid("abc", 0), "abc");
    EXPECT_EQ(Text::Mid("abcdef", 2, 3), "bcd");
    EXPECT_EQ(Text::Mid("abc", 2, 100), "bc");
}

TEST(Text, Replace_ChangesFirstOccurrenceOnly)
{
    // Only the first CRLF goes, and an empty search text changes nothing; "0X1F" matching "0x" and
    // both X and x being replaced show that matching ignores case.
    EXPECT_EQ(Text::Replace("a\r\nb\r\n", "\r\n", ""), "ab\r\n");
    EXPECT_EQ(Text::Replace("0X1F", "0x", "&h"), "&h1F");
    EXPECT_EQ(Text::Replace("abc", "", "x"), "abc");
    EXPECT_EQ(Text::ReplaceAll("aXbx", "x", "-"), "a-b-");
}

TEST(Text, Split_KeepsEmptyPiecesAndGivesNoneForEmpty)
{
    EXPECT_EQ(Text::Split("", ' ').size(), 0);
    EXPECT_EQ(Text::Split("a  b", ' '), (QStringList{"a", "", "b"}));
    // A single separator yields two empty pieces.
    EXPECT_EQ(Text::Split(" ", ' '), (QStringList{"", ""}));
}

TEST(Text, Val_ReadsLeadingNumber)
{
    struct Case
    {
        const char *text;
        double expected;
    };
    // Worked values: &h1F = 16+15 = 31, &o17 = 8+7 = 15, &b101 = 5; a prefix with no digits reads
    // 0; 1e400 saturates to the largest double instead of infinity, and 1e-400 underflows to 0; &h
    // followed by 1 and sixteen zeros is 2^64.
    const Case cases[] = {
        {"", 0},
        {"abc", 0},
        {"12abc", 12},
        {"  42", 42},
        {"-7", -7},
        {"3.5x", 3.5},
        {"&h1F", 31},
        {"&HfF", 255},
        {"&b101", 5},
        {"&h", 0},
        {"&bx", 0},
        {"&o17", 15},
        // Only ASCII digits of the base continue a prefixed number, as in the decimal form.
        {"&h1\u0663", 1},
        {"&o7\uFF11", 7},
        {"&b1\u0661", 1},
        {"1e3", 1000},
        {"400000", 400000},
        {".", 0},
        {"-", 0},
        {"&hFFFFFFFFFFFFFFFF", 18446744073709551615.0},
        {"1e400", std::numeric_limits<double>::max()},
        {"-1e400x", std::numeric_limits<double>::lowest()},
        {"1e-400", 0},
        {"0.5", 0.5},
        {"5.", 5},
        {"+2.5", 2.5},
        {"0.000123e3", 0.123},
        // Past 64 bits the prefixed forms read as huge, as a long decimal does.
        {"&h10000000000000000", 18446744073709551616.0},
        {"&h1FFFFFFFFFFFFFFFF", 36893488147419103231.0},
        {"&b10000000000000000000000000000000000000000000000000000000000000000", 18446744073709551616.0},
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(Text::Val(c.text), c.expected) << c.text;
}

TEST(Text, Val_PrefixedNumberPastTheDoubleRange_ReadsAsTheLargestValue)
{
    // Three hundred hex digits lie far beyond the double range and read as the largest finite
    // double, and 2^64 passed to toUInt64 saturates to the uint64 maximum.
    EXPECT_EQ(Text::Val(QStringLiteral("&h") + QString(300, u'F')), std::numeric_limits<double>::max());
    EXPECT_EQ(Text::toUInt64(Text::Val("&h10000000000000000")), std::numeric_limits<uint64_t>::max());
}

// The application takes its locale from the environment; a reply or an entry
// must read the same under any of them.
TEST(Text, Val_UnderACommaDecimalLocale_StillReadsThePoint)
{
    // Copied into a std::string because a later setlocale call may overwrite the buffer its
    // returned pointer refers to.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    const char *found = nullptr;
    for (const char *name :
         {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "nl_NL.UTF-8", "German"}) {
        // Tries common names until one has a comma decimal point; with none installed, the test
        // skips rather than fails.
        if (std::setlocale(LC_NUMERIC, name) && std::localeconv()->decimal_point[0] == ',') {
            found = name;
            break;
        }
    }
    if (!found) {
        std::setlocale(LC_NUMERIC, previous.c_str());
        GTEST_SKIP() << "this machine has no comma-decimal locale";
    }
    struct Case
    {
        const char *text;
        double expected;
    };
    const Case cases[] = {
        {"3.5", 3.5},     {"-1.25e2", -125}, {"-0.25x", -0.25}, {"+2.5", 2.5},
        {".5", 0.5},      {"3.", 3},         {"1,5", 1},        {"1e400", std::numeric_limits<double>::max()},
        {"1e-400", 0},    {"0.0001e-320", 0},
    };
    double read[std::size(cases)];
    for (size_t i = 0; i < std::size(cases); ++i)
        read[i] = Text::Val(cases[i].text);
    // Every value is read under the comma locale and the previous locale is restored before
    // checking, so later tests run under the original one; "1,5" reading 1 shows the comma ends
    // the number.
    std::setlocale(LC_NUMERIC, previous.c_str());
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_DOUBLE_EQ(read[i], cases[i].expected) << cases[i].text << " under " << found;
}

TEST(Text, IntegerConversions_Saturate)
{
    EXPECT_EQ(Text::toInt64(1e30), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(Text::toInt64(-1e30), std::numeric_limits<int64_t>::min());
    // NaN gives 0, -3.9 truncates toward zero to -3, and a negative value converted to unsigned
    // gives 0.
    EXPECT_EQ(Text::toInt64(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(Text::toInt64(-3.9), -3);
    EXPECT_EQ(Text::toUInt64(1e30), std::numeric_limits<uint64_t>::max());
    EXPECT_EQ(Text::toUInt64(-5), 0u);
}

TEST(Text, TimeStamp_HasFixedFormWithSeconds)
{
    const QString stamp = Text::timeStamp();
    // Only the length and the absence of a comma are checked; the exact separators are left to
    // Text::timeStamp.
    EXPECT_EQ(stamp.size(), 19);
    EXPECT_FALSE(stamp.contains(u','));
}

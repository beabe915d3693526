#include "runtime/Text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <limits>
#include <string>

TEST(Text, InStr_CountsFromOneIgnoringCase)
{
    EXPECT_EQ(Text::InStr("-I2C0 RXD 0x01", "rxd"), 7);
    EXPECT_EQ(Text::InStr("abc", "x"), 0);
    EXPECT_EQ(Text::InStr("", "x"), 0);
    EXPECT_EQ(Text::InStr("abab", "ab", 2), 3);
    EXPECT_EQ(Text::InStr("ab", "b", 10), 0);
}

TEST(Text, Mid_IsEmptyPastTheEnd)
{
    EXPECT_EQ(Text::Mid("-ID 0x1234", 4), " 0x1234");
    EXPECT_EQ(Text::Mid("abc", 4), "");
    EXPECT_EQ(Text::Mid("abc", 100), "");
    EXPECT_EQ(Text::Mid("abc", 0), "abc");
    EXPECT_EQ(Text::Mid("abcdef", 2, 3), "bcd");
    EXPECT_EQ(Text::Mid("abc", 2, 100), "bc");
}

TEST(Text, Replace_ChangesFirstOccurrenceOnly)
{
    EXPECT_EQ(Text::Replace("a\r\nb\r\n", "\r\n", ""), "ab\r\n");
    EXPECT_EQ(Text::Replace("0X1F", "0x", "&h"), "&h1F");
    EXPECT_EQ(Text::Replace("abc", "", "x"), "abc");
    EXPECT_EQ(Text::ReplaceAll("aXbx", "x", "-"), "a-b-");
}

TEST(Text, Split_KeepsEmptyPiecesAndGivesNoneForEmpty)
{
    EXPECT_EQ(Text::Split("", ' ').size(), 0);
    EXPECT_EQ(Text::Split("a  b", ' '), (QStringList{"a", "", "b"}));
    EXPECT_EQ(Text::Split(" ", ' '), (QStringList{"", ""}));
}

TEST(Text, Val_ReadsLeadingNumber)
{
    struct Case { const char *text; double expected; };
    const Case cases[] = {
        {"", 0}, {"abc", 0}, {"12abc", 12}, {"  42", 42}, {"-7", -7}, {"3.5x", 3.5},
        {"&h1F", 31}, {"&HfF", 255}, {"&b101", 5}, {"&h", 0}, {"&bx", 0}, {"1e3", 1000},
        {"400000", 400000}, {".", 0}, {"-", 0},
        {"&hFFFFFFFFFFFFFFFF", 18446744073709551615.0},
        {"1e400", std::numeric_limits<double>::max()}, {"-1e400x", std::numeric_limits<double>::lowest()},
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(Text::Val(c.text), c.expected) << c.text;
}

// The program runs under the user's locale (Qt sets it from the environment at
// start-up); a German one writes numbers with a decimal comma.
TEST(Text, CommaLocale_ValStillReadsTheDecimalPoint)
{
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    bool comma = false;
    for (const char *name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"}) {
        if (std::setlocale(LC_NUMERIC, name) && std::strcmp(std::localeconv()->decimal_point, ",") == 0) {
            comma = true;
            break;
        }
    }
    if (!comma) {
        std::setlocale(LC_NUMERIC, previous.c_str());
        GTEST_SKIP() << "no locale with a decimal comma (scripts/setup.sh makes de_DE.UTF-8)";
    }
    struct Case
    {
        const char *text;
        double expected;
    };
    const Case cases[] = {
        {"1.5", 1.5},
        {"-0.25x", -0.25},
        {"+2.5", 2.5},
        {".5", 0.5},
        {"3.", 3},
        {"1,5", 1},
        {"2.5e2", 250},
        {"1e400", std::numeric_limits<double>::max()},
        {"-1e400", std::numeric_limits<double>::lowest()},
        {"1e-400", 0},
        {"0.0001e-320", 0},
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(Text::Val(c.text), c.expected) << c.text;
    std::setlocale(LC_NUMERIC, previous.c_str());
}

TEST(Text, IntegerConversions_Saturate)
{
    EXPECT_EQ(Text::toInt64(1e30), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(Text::toInt64(-1e30), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(Text::toInt64(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(Text::toInt64(-3.9), -3);
    EXPECT_EQ(Text::toUInt64(1e30), std::numeric_limits<uint64_t>::max());
    EXPECT_EQ(Text::toUInt64(-5), 0u);
}

TEST(Text, TimeStamp_HasFixedFormWithSeconds)
{
    const QString stamp = Text::timeStamp();
    EXPECT_EQ(stamp.size(), 19);
    EXPECT_FALSE(stamp.contains(u','));
}

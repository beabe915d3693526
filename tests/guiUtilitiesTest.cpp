/*
 * Table-driven tests for guiUtilities' number helpers: base detection from markers, parsing mixed
 * bases into uint64_t with wrapping and saturation, counting blank-separated pieces, clamping into
 * limits while keeping the typed base, zero-padded formatting, and per-key filtering.
 * applyMinMaxLimits is also checked by a property loop that parses its output back with
 * convertMixedBaseStrToInt and determineNumericBaseFromStr, so these helpers are checked against
 * each other.
 */
#include "app/numeric_entry/guiUtilities.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

constexpr uint64_t maxU64 = std::numeric_limits<uint64_t>::max();

// Builds the one-character key string that a key-down handler receives for a given code.
QString key(char16_t code)
{
    return QString(QChar(code));
}

} // namespace

TEST(guiUtilities, determineNumericBaseFromStr_FindsMarkersAnywhere)
{
    struct Case
    {
        const char *name;
        QString text;
        numericBases expected;
    };
    // A marker counts anywhere in the text, so "10x5" is hexadecimal. When both markers appear,
    // hexadecimal wins, as in "0x0b1". Text is not trimmed, so " 7 " is invalid, and hex digits
    // without a marker are invalid as well.
    const Case cases[] = {
        {"hex marker", "0x1F", numericBases::hexadecimal},
        {"upper-case hex marker", "0X1f", numericBases::hexadecimal},
        {"hex marker inside", "10x5", numericBases::hexadecimal},
        {"hex marker alone", "0x", numericBases::hexadecimal},
        {"hex before binary", "0x0b1", numericBases::hexadecimal},
        {"binary marker", "0b101", numericBases::binary},
        {"upper-case binary marker", "0B1", numericBases::binary},
        {"binary marker inside", "A0b", numericBases::binary},
        {"decimal", "400", numericBases::decimal},
        {"signed decimal", "-5", numericBases::decimal},
        {"decimal fraction", "12.7", numericBases::decimal},
        {"hex digits without marker", "1A", numericBases::invalid},
        {"FF without marker", "FF", numericBases::invalid},
        {"empty", "", numericBases::invalid},
        {"blank", " ", numericBases::invalid},
        {"untrimmed decimal", " 7 ", numericBases::invalid},
        {"sign alone", "-", numericBases::invalid},
        {"point alone", ".", numericBases::invalid},
        {"two points", "1.2.3", numericBases::invalid},
        {"letters", "abc", numericBases::invalid},
    };
    for (const Case &c : cases)
        EXPECT_EQ(guiUtilities::determineNumericBaseFromStr(c.text), c.expected) << c.name;
}

TEST(guiUtilities, convertMixedBaseStrToInt_ReadsEveryBaseAndSaturates)
{
    struct Case
    {
        const char *name;
        QString text;
        uint64_t expected;
    };
    // Expected results show wrapping and saturation: "-1" wraps to the maximum, "-5" to the
    // maximum minus 4, and anything below the lowest signed value stops at 2^63. Twenty nines
    // saturate to the maximum, and a decimal above 2^53 loses its last unit, so 9007199254740993
    // reads as 9007199254740992.
    const Case cases[] = {
        {"decimal", "400", 400},
        {"fraction truncates", "12.7", 12},
        {"hex", "0x1F", 31},
        {"upper-case hex marker", "0X1f", 31},
        {"binary", "0b101", 5},
        {"hex marker inside", "10x5", 1},
        {"hex marker alone", "0x", 0},
        {"binary marker alone", "0b", 0},
        {"only the first marker is rewritten", "0x0b1", 0xB1},
        {"unreadable", "abc", 0},
        {"empty", "", 0},
        {"small negative truncates to zero", "-0.5", 0},
        {"minus one wraps", "-1", maxU64},
        {"minus five wraps", "-5", maxU64 - 4},
        {"lowest signed value", "-9223372036854775808", uint64_t(1) << 63},
        {"below lowest signed value saturates", "-1e19", uint64_t(1) << 63},
        {"far below saturates", "-" + QString(400, u'9'), uint64_t(1) << 63},
        {"19 nines", QString(19, u'9'), 10000000000000000000ull},
        {"20 nines saturate", QString(20, u'9'), maxU64},
        {"400 nines saturate", QString(400, u'9'), maxU64},
        {"64-bit hex", "0xFFFFFFFFFFFFFFFF", maxU64},
        {"top bit hex", "0x8000000000000000", uint64_t(1) << 63},
        {"17 hex digits saturate", "0x1FFFFFFFFFFFFFFFF", maxU64},
        {"65 binary digits saturate", "0b1" + QString(64, u'0'), maxU64},
        {"above 2^53 rounds", "9007199254740993", 9007199254740992ull},
    };
    for (const Case &c : cases)
        EXPECT_EQ(guiUtilities::convertMixedBaseStrToInt(c.text), c.expected) << c.name;
}

TEST(guiUtilities, determineByteCountFromStr_CountsBlankSeparatedPieces)
{
    struct Case
    {
        const char *name;
        QString text;
        uint64_t expected;
    };
    // Only a single blank separates pieces. Leading and trailing blanks add no pieces, but two
    // blanks in a row add an empty one, so "0x01  0x02" counts 3. Tabs and line breaks do not
    // separate at all.
    const Case cases[] = {
        {"three", "0x01 0x02 0x03", 3},
        {"padded one", " 0x01 ", 1},
        {"padded two", "  0x01 0x02  ", 2},
        {"double blank makes an empty piece", "0x01  0x02", 3},
        {"tab does not separate", "0x01\t0x02", 1},
        {"line break does not separate", "0x01\n0x02", 1},
        {"empty", "", 0},
        {"all blank", "    ", 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(guiUtilities::determineByteCountFromStr(c.text), c.expected) << c.name;
}

TEST(guiUtilities, applyMinMaxLimits_ClampsAndKeepsTheTypedBase)
{
    struct Case
    {
        const char *name;
        QString text;
        uint32_t lower;
        uint32_t upper;
        QString expected;
    };
    // The output width follows the input length and the limits: five characters such as "0x1FF"
    // give width 16, so the value is clamped to "0x00FF". A lower limit of 500, which is 0x1F4,
    // widens "0x5" to "0x01F4", and an upper limit of 70000 needs 32 bits. Decimal output is
    // trimmed and drops leading zeros, and invalid text gives "".
    const Case cases[] = {
        {"hex in range", "0xFF", 0, 255, "0xFF"},
        {"five characters pick width 16", "0x1FF", 0, 255, "0x00FF"},
        {"hex before binary", "0x0b1", 0, 255, "0x00B1"},
        {"marker case normalised", "0X1f", 0, 255, "0x1F"},
        {"marker inside", "10x5", 0, 255, "0x01"},
        {"binary", "0b101", 0, 255, "0b00000101"},
        {"eleven characters pick width 16", "0b111111111", 0, 255, "0b0000000011111111"},
        {"binary marker alone", "0b", 0, 255, "0b00000000"},
        {"letters", "abc", 0, 255, ""},
        {"hex digits without marker", "FF", 0, 255, ""},
        {"empty", "", 0, 255, ""},
        {"all blank", "   ", 0, 255, ""},
        {"hex zero raised", "0x0", 1, 255, "0x01"},
        {"hex marker alone raised", "0x", 1, 255, "0x01"},
        {"hex above", "0x100", 1, 255, "0x00FF"},
        {"decimal above", "300", 1, 255, "255"},
        {"decimal below", "0", 1, 255, "1"},
        {"trimmed", " 7 ", 1, 255, "7"},
        {"leading zeros dropped", "007", 1, 255, "7"},
        {"negative wraps high", "-5", 1, 255, "255"},
        {"19 nines", QString(19, u'9'), 1, 255, "255"},
        {"20 nines saturate high", QString(20, u'9'), 1, 255, "255"},
        {"hex above 16 bits", "0x12345", 0, 65535, "0xFFFF"},
        {"hex 16 bits", "0x1234", 0, 65535, "0x1234"},
        {"decimal above 16 bits", "65536", 0, 65535, "65535"},
        {"SPI clock in range", "2000", 500, 12000, "2000"},
        {"SPI clock above", "20000", 500, 12000, "12000"},
        {"SPI clock below", "5", 500, 12000, "500"},
        {"lower limit wider than the hex width", "0x5", 500, 12000, "0x01F4"},
        {"lower limit wider than the binary width", "0b1", 500, 12000, "0b0000000111110100"},
        {"upper limit wider than 16 bits", "0xFFFFF", 0, 70000, "0x00011170"},
        {"top of 32 bits", "0xFFFFFFFFFF", 0, 0xFFFFFFFFu, "0xFFFFFFFF"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(guiUtilities::applyMinMaxLimits(c.text, c.lower, c.upper), c.expected) << c.name;
}

TEST(guiUtilities, applyMinMaxLimits_NeverLeavesItsLimits)
{
    // None of these texts is invalid, so each result should come back as a number in the same
    // base.
    const QString texts[] = {
        "0x0", "0x5",      "0xFFFFFFFF", "0b1", "0b" + QString(40, u'1'), "-1", QString(25, u'9'),
        "1",   "123456789"};
    const std::pair<uint32_t, uint32_t> limits[] = {{1, 255},   {100, 3400},    {500, 12000},
                                                    {0, 65535}, {70000, 70001}, {0, 0xFFFFFFFFu}};
    for (const QString &text : texts) {
        for (const auto &[lower, upper] : limits) {
            // The result is parsed back and must lie within [lower, upper], including the narrow
            // pair 70000..70001. Its base must match the base of the trimmed input.
            const QString result = guiUtilities::applyMinMaxLimits(text, lower, upper);
            const uint64_t value = guiUtilities::convertMixedBaseStrToInt(result);
            EXPECT_GE(value, lower) << text.toStdString() << " -> " << result.toStdString();
            EXPECT_LE(value, upper) << text.toStdString() << " -> " << result.toStdString();
            EXPECT_EQ(guiUtilities::determineNumericBaseFromStr(result),
                      guiUtilities::determineNumericBaseFromStr(text.trimmed()));
        }
    }
}

TEST(guiUtilities, generatePaddedNumericString_PadsAndCutsToTheWidth)
{
    struct Case
    {
        const char *name;
        uint64_t value;
        numericBases base;
        uint64_t width;
        QString expected;
    };
    // Width is in bits: a hex result has width/4 digits and a binary result has width digits.
    // Extra high bits are cut, so 0x1FF at width 8 becomes "0xFF". Width zero leaves only the
    // marker, decimal ignores width, and an invalid or out-of-range base gives an empty string.
    const Case cases[] = {
        {"binary 16", 5, numericBases::binary, 16, "0b0000000000000101"},
        {"binary 8", 5, numericBases::binary, 8, "0b00000101"},
        {"hex 16", 0xABC, numericBases::hexadecimal, 16, "0x0ABC"},
        {"hex zero", 0, numericBases::hexadecimal, 8, "0x00"},
        {"hex cut", 0x1FF, numericBases::hexadecimal, 8, "0xFF"},
        {"binary cut", 0x1FF, numericBases::binary, 8, "0b11111111"},
        {"hex upper case", 0xab, numericBases::hexadecimal, 8, "0xAB"},
        {"decimal ignores width", 123456, numericBases::decimal, 8, "123456"},
        {"largest decimal", maxU64, numericBases::decimal, 8, "18446744073709551615"},
        {"hex 64", maxU64, numericBases::hexadecimal, 64, "0xFFFFFFFFFFFFFFFF"},
        {"invalid", 5, numericBases::invalid, 8, ""},
        {"outside the enumeration", 5, static_cast<numericBases>(9), 8, ""},
        {"width zero", 5, numericBases::hexadecimal, 0, "0x"},
        {"huge width keeps every digit", 5, numericBases::hexadecimal, maxU64, "0x00005"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(guiUtilities::generatePaddedNumericString(c.value, c.base, c.width), c.expected) << c.name;
}

TEST(guiUtilities, FilterKeyDown_LetsThroughOnlyTheFiltersKeys)
{
    const auto decimal = keystrokeFIlters::decimalDigits;
    const auto hex = keystrokeFIlters::hexValue;
    const auto list = keystrokeFIlters::hexList;
    // A value outside the enumeration is expected to swallow every printable key but still let the
    // editing keys through.
    const auto outside = static_cast<keystrokeFIlters>(7);
    struct Case
    {
        const char *name;
        QString key;
        bool swallowDecimal;
        bool swallowHex;
        bool swallowList;
        bool swallowOutside;
    };
    // The columns are expected swallow results for each filter, where true means the key is eaten.
    // Digits pass every listed filter, hex letters and x pass hexValue and hexList, and a blank
    // passes only hexList. Backspace, Tab, Home, End, Delete, Left and Right pass every filter.
    // Up, Down, page keys, Escape, Enter, Return, empty or two-character keys, and a non-ASCII
    // digit are swallowed by every filter.
    const Case cases[] = {
        {"digit", "7", false, false, false, true},
        {"zero", "0", false, false, false, true},
        {"lower hex letter", "a", true, false, false, true},
        {"upper hex letter", "F", true, false, false, true},
        {"marker x", "x", true, false, false, true},
        {"marker X", "X", true, false, false, true},
        {"blank", " ", true, true, false, true},
        {"g", "g", true, true, true, true},
        {"minus", "-", true, true, true, true},
        {"point", ".", true, true, true, true},
        {"comma", ",", true, true, true, true},
        {"Backspace", key(8), false, false, false, false},
        {"Tab", key(9), false, false, false, false},
        {"Home", key(1), false, false, false, false},
        {"End", key(4), false, false, false, false},
        {"Delete", key(127), false, false, false, false},
        {"Left", key(28), false, false, false, false},
        {"Right", key(29), false, false, false, false},
        {"Up", key(30), true, true, true, true},
        {"Down", key(31), true, true, true, true},
        {"Page Up", key(11), true, true, true, true},
        {"Page Down", key(12), true, true, true, true},
        {"Escape", key(27), true, true, true, true},
        {"Enter", key(3), true, true, true, true},
        {"Return", key(13), true, true, true, true},
        {"empty key", "", true, true, true, true},
        {"two characters", "12", true, true, true, true},
        {"non-ASCII digit", QString(QChar(0x0663)), true, true, true, true},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(guiUtilities::FilterKeyDown(c.key, decimal), c.swallowDecimal) << c.name;
        EXPECT_EQ(guiUtilities::FilterKeyDown(c.key, hex), c.swallowHex) << c.name;
        EXPECT_EQ(guiUtilities::FilterKeyDown(c.key, list), c.swallowList) << c.name;
        EXPECT_EQ(guiUtilities::FilterKeyDown(c.key, outside), c.swallowOutside) << c.name;
    }
}

TEST(guiUtilities, Instance_CallsTheSameRules)
{
    // Calling through an instance must give the same result as the static call.
    const guiUtilities guiHelper;
    EXPECT_EQ(guiHelper.applyMinMaxLimits("0x1FF", 0, 255), "0x00FF");
}

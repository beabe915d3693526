/*
 * Tests i2cByteList::parse, which takes a blank-separated byte list, an address and a repeat flag,
 * and returns the tokens, their count, a payload joined with single blanks, the first bad token,
 * and the five command lines of a buffered I2C write. Tokens are passed on as typed with no range
 * check. Input that is blank or contains a bad token produces no lines.
 */
#include "ui/bus_panels/i2cByteList.h"

#include <gtest/gtest.h>

namespace {
using Z = zelvoHostAdapter;
using Line = i2cByteList::commandLine;
} // namespace

TEST(i2cByteList, Tokens_CountAndPayloadAgree)
{
    struct Case
    {
        const char *name;
        QString text;
        QString payload;
        QStringList bytes; // the bytes written, in order
    };
    // Runs of blanks collapse, so "0x01  0x02" gives the payload "0x01 0x02" and the write line
    // "I2C0 WRITE BUF0 2". "0x1FF" is sent unchanged even though it exceeds a byte.
    const Case cases[] = {
        {"one byte", "0x00", "0x00", {"0x00"}},
        {"two bytes, one blank", "0x01 0x02", "0x01 0x02", {"0x01", "0x02"}},
        {"two blanks between count once", "0x01  0x02", "0x01 0x02", {"0x01", "0x02"}},
        {"trailing blank", "0x01 0x02 ", "0x01 0x02", {"0x01", "0x02"}},
        {"leading blanks", "   0x01", "0x01", {"0x01"}},
        {"mixed forms passed unread", "0x10 16 0b10000", "0x10 16 0b10000", {"0x10", "16", "0b10000"}},
        {"out of byte range sent as typed", "0x1FF", "0x1FF", {"0x1FF"}},
        {"blanks only", "   ", "", {}},
        {"empty", "", "", {}},
    };
    for (const Case &c : cases) {
        const i2cByteList::result parsed = i2cByteList::parse(c.text, "0x50", false);
        EXPECT_EQ(parsed.payload, c.payload) << c.name;
        EXPECT_EQ(parsed.tokens, c.bytes) << c.name;
        EXPECT_EQ(parsed.count, c.bytes.size()) << c.name;
        EXPECT_TRUE(parsed.badToken.isEmpty()) << c.name;
        // Input that is empty or only blanks produces no lines at all, instead of a write of zero
        // bytes.
        if (c.bytes.isEmpty()) {
            EXPECT_TRUE(parsed.lines.empty()) << c.name;
        } else {
            ASSERT_EQ(parsed.lines.size(), 5u) << c.name;
            EXPECT_EQ(parsed.lines[1].text, "BUF0 WRITE 0 " + c.payload) << c.name;
            EXPECT_EQ(parsed.lines[3].text, "I2C0 WRITE BUF0 " + QString::number(c.bytes.size())) << c.name;
        }
    }
}

TEST(i2cByteList, Write_IsTheFiveLinesInOrder)
{
    const i2cByteList::result plain = i2cByteList::parse("0x01 0x02", "0x50", false);
    // The order is: clear the buffer, write the payload at offset 0, start at the address, write
    // the count from the buffer, then end. Each line is paired with the adapter state its reply is
    // matched against.
    EXPECT_EQ(plain.lines, (std::vector<Line>{
                               {"BUF0 CLEAR", Z::stateBufferClear},
                               {"BUF0 WRITE 0 0x01 0x02", Z::stateBufferWrite},
                               {"I2C0 START 0x50", Z::stateStartI2C},
                               {"I2C0 WRITE BUF0 2", Z::stateWriteI2C},
                               {"I2C0 END", Z::stateEndI2C},
                           }));
    // The address is passed as typed ("80"), and the repeat flag changes only the end line.
    const i2cByteList::result repeated = i2cByteList::parse("7", "80", true);
    ASSERT_EQ(repeated.lines.size(), 5u);
    EXPECT_EQ(repeated.lines[2].text, "I2C0 START 80");
    EXPECT_EQ(repeated.lines[4].text, "I2C0 END R"); // no blank after R
}

TEST(i2cByteList, StrayCharacter_IsReportedAndNothingIsSent)
{
    struct Case
    {
        const char *name;
        QString text;
        QString badToken;
    };
    // Line breaks, carriage returns, tabs, commas, minus signs, letters past f and non-ASCII
    // digits make a token bad. When several tokens are bad, only the first is named, as in ",,"
    // from "0x01 ,, --".
    const Case cases[] = {
        {"line break inside", "0x01 0x0\n2", "0x0\n2"},
        {"carriage return at the end", "0x01\r", "0x01\r"},
        {"tab between", "0x01\t0x02", "0x01\t0x02"},
        {"comma", "0x01,0x02 0x03", "0x01,0x02"},
        {"minus", "-1", "-1"},
        {"letter past f", "0x0g", "0x0g"},
        {"non-ASCII digit", QString::fromUtf8("0x\u0661"), QString::fromUtf8("0x\u0661")},
        {"first bad one named", "0x01 ,, --", ",,"},
    };
    for (const Case &c : cases) {
        const i2cByteList::result parsed = i2cByteList::parse(c.text, "0x50", false);
        EXPECT_EQ(parsed.badToken, c.badToken) << c.name;
        EXPECT_TRUE(parsed.lines.empty()) << c.name;
    }
}

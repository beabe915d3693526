/*
 * Sends truncated and malformed replies through zelvoHostAdapter::receiveSerial for every command
 * state from -1 to stateCount, and feeds odd number entries to each guiUtilities helper and to
 * Text::Val. The reply test only checks that the answered head command is removed while the next
 * queued one stays. The entry test checks clamped results only when they are non-empty, requiring
 * them to fall within 1..255; the other calls must simply finish.
 */
#include "app/numeric_entry/guiUtilities.h"
#include "protocol/serialCommand.h"
#include "protocol/serialQueue.h"
#include "protocol/zelvoHostAdapter.h"
#include "runtime/Text.h"
#include "support/ExactText.h"
#include "support/FakeWindow.h"
#include "support/MessageBoxRecorder.h"

#include <gtest/gtest.h>

#include <memory>

// Cut-off, empty and odd replies to every command state, and odd number
// entries, given as texts without a terminating zero: in the sanitizer build a
// read one character past a text's end stops the test.

namespace {
using Z = zelvoHostAdapter;

const char *const oddReplies[] = {
    "-",
    "-N",
    "-NG",
    "-OK",
    "-I",
    "-I2C0",
    "-I2C0 ",
    "-I2C0 RXD",
    "-I2C0 RXD ",
    "-I2C0 SCAN",
    "-I2C0 CLK",
    "-I2C0 PULL",
    "-MODE",
    "-MODE 0",
    "-MODE 0 ",
    "-IO0 MODE",
    "-IO0 VALUE",
    "-IO0 VALUE ",
    "-SPI0 CLK",
    "-SPI0 TXBITS",
    "-SPI0 MODE",
    "-SPI0 ORDER",
    "-BUF0",
    "-BUF0 READ",
    "-FWVER",
    "-HWVER",
    " ",
    "\r\n",
    "x",
    "-I2C0 SCAN OK\r\n-I2C0",
    "-I2C0-I2C0-I2C0",
    "-I2C0 CLK &h",
    "-SPI0 CLK 1e999",
    "-I2C0 CLK 99999999999999999999",
};

// Calls ExactText::release when a test leaves its scope, including after a failing ASSERT returns
// early.
struct ExactTexts
{
    ~ExactTexts() { ExactText::release(); }
};
} // namespace

TEST(HostileInput, AnyStateOddReply_DecodesWithinTheText)
{
    ExactTexts texts;
    MessageBoxRecorder boxes;
    // The loop covers -1, stateCount itself and every value in between, each cast straight to the
    // state enum.
    for (int64_t state = -1; state <= Z::stateCount; ++state) {
        for (const char *reply : oddReplies) {
            SCOPED_TRACE(testing::Message() << "state " << state << ", reply \"" << reply << "\"");
            // A fresh window, adapter and queue are built for each reply, so no state carries over
            // from one case to the next.
            FakeWindow window;
            window.adapter = std::make_shared<Z>(QStringLiteral("fake"), QStringLiteral(" 0x1"));
            window.adapter->operationMode = QStringLiteral("SPI");
            const auto head =
                std::make_shared<serialCommand>(ExactText::of(QStringLiteral("I2C0 WRITE 1")),
                                                static_cast<Z::zelvoSerialCommManagerState>(state), false);
            window.queue.add(head);
            window.queue.add(std::make_shared<serialCommand>(QStringLiteral("next"), Z::stateNone, false));
            // Marking the head as sent makes the reply answer that head rather than the command
            // queued behind it.
            ASSERT_EQ(window.queue.markHeadSent(), head);
            window.adapter->receiveSerial(ExactText::of(QString::fromLatin1(reply)), window);
            // Only the answered head came off.
            ASSERT_EQ(window.queue.size(), 1);
            EXPECT_EQ(window.queue.peek()->cmd, "next");
        }
    }
}

TEST(HostileInput, OddNumberEntry_ReadsWithinTheText)
{
    ExactTexts texts;
    const char *const entries[] = {"",
                                   " ",
                                   "0",
                                   "0x",
                                   "0X",
                                   "0b",
                                   "0B",
                                   "&",
                                   "&h",
                                   "&b",
                                   "-",
                                   "+",
                                   ".",
                                   "1e",
                                   "1e+",
                                   "1.",
                                   "0x0b",
                                   "10x",
                                   "1&h",
                                   "\t",
                                   "0x1 ",
                                   " 0b1",
                                   "9999999999999999999999"};
    for (const char *entry : entries) {
        SCOPED_TRACE(entry);
        const QString text = ExactText::of(QString::fromLatin1(entry));
        // Return values are ignored: these calls only have to stay within the text.
        guiUtilities::determineNumericBaseFromStr(text);
        guiUtilities::convertMixedBaseStrToInt(text);
        guiUtilities::determineByteCountFromStr(text);
        Text::Val(text);
        for (auto filter :
             {keystrokeFIlters::decimalDigits, keystrokeFIlters::hexValue, keystrokeFIlters::hexList})
            guiUtilities::FilterKeyDown(text, filter);
        // The clamp may return an empty string for text it cannot read; otherwise its value must
        // parse back inside the limits.
        const QString clamped = guiUtilities::applyMinMaxLimits(text, 1, 255);
        if (!clamped.isEmpty()) {
            const uint64_t value = guiUtilities::convertMixedBaseStrToInt(clamped);
            EXPECT_GE(value, 1u);
            EXPECT_LE(value, 255u);
        }
    }
}

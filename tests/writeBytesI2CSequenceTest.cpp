/*
 * Tests the I2C byte-write sequence built the way the I2C page builds it. The sequence's fields
 * are set either directly or through setParams(), and its five command lines come from
 * i2cByteList. Each queued line is answered through the adapter. Only when the fifth reply arrives
 * with no refusal does the sequence add one log row. Any refusal instead gives one failure message
 * and no row, but every line is still sent.
 */
#include "protocol/serialCommand.h"
#include "protocol/serialQueue.h"
#include "protocol/writeBytesI2CSequence.h"
#include "support/DebugLogRecorder.h"
#include "support/FakeWindow.h"
#include "support/MessageBoxRecorder.h"
#include "ui/bus_panels/i2cByteList.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Adapter = zelvoHostAdapter;

// The byte text as typed: the page writes its tokens joined by single blanks and counts them.
const QString typedBytes = QStringLiteral("0x01  0x02");

// Builds the sequence the way the I2C page's write button does: fields and
// command lines from the parsed byte text.
std::shared_ptr<writeBytesI2CSequence> buildWrite(const QString &address, const QString &byteText,
                                                  bool viaSetParams)
{
    // Produces the payload text, the byte count and the command lines in order.
    const i2cByteList::result parsed = i2cByteList::parse(byteText, address, false);
    auto sequence = std::make_shared<writeBytesI2CSequence>(QStringLiteral("writeBytesI2C"));
    // Both ways of setting the fields must produce the same row.
    if (viaSetParams) {
        sequence->setParams(address, parsed.payload, parsed.count);
    } else {
        sequence->targetDeviceAddress = address;
        sequence->payloadBytesString = parsed.payload;
        sequence->payloadBytesCount = parsed.count;
    }
    for (const i2cByteList::commandLine &line : parsed.lines)
        sequence->addCommand(std::make_shared<serialCommand>(line.text, line.state, false));
    return sequence;
}

class WriteBytesI2CSequence : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.adapter = std::make_shared<Adapter>(QStringLiteral("fake"), QStringLiteral(" 0x1"));
    }

    void begin(const std::shared_ptr<writeBytesI2CSequence> &sequence)
    {
        window.adapter->activeSequence = sequence;
        sequence->beginSequence();
    }

    // Answers the queued head as the sender task and the decoder do; returns its line.
    QString answer(const QString &reply)
    {
        // Returns the sent line. If nothing was queued, the test fails and an empty string is
        // returned.
        auto head = window.queue.markHeadSent();
        EXPECT_NE(head, nullptr);
        if (!head)
            return {};
        window.adapter->receiveSerial(reply, window);
        return head->cmd;
    }

    FakeWindow window;
};

// Clears the buffer, loads the two bytes into it, starts on address 0x50, writes 2 bytes from the
// buffer and ends the transaction.
const QStringList allLines{"BUF0 CLEAR", "BUF0 WRITE 0 0x01 0x02", "I2C0 START 0x50", "I2C0 WRITE BUF0 2",
                           "I2C0 END"};

TEST_F(WriteBytesI2CSequence, NoStepRefused_AddsOneWriteRowOnlyAfterTheFifthReply)
{
    const struct
    {
        const char *name;
        bool viaSetParams;
        QStringList replies;
    } cases[] = {
        {"fields", false, {"-OK", "-OK", "-OK", "-OK", "-OK"}},
        {"setParams", true, {"-OK", "-OK", "-OK", "-OK", "-OK"}},
        // Only a reply of exactly "-NG" (any letter case) is a refusal.
        {"other replies", false, {"-OK", "?", "-NG ", "-OK\r\n-NG", "-OK"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        window.i2cLogRows.clear();
        DebugLogRecorder log;
        MessageBoxRecorder boxes;
        auto sequence = buildWrite(QStringLiteral("0x50"), typedBytes, c.viaSetParams);
        begin(sequence);
        QStringList lines;
        // After four replies there is no row yet and the sequence is still active.
        for (qsizetype i = 0; i < 4; ++i)
            lines << answer(c.replies.at(i));
        EXPECT_TRUE(window.i2cLogRows.isEmpty());
        EXPECT_EQ(window.adapter->activeSequence, sequence);

        lines << answer(c.replies.at(4));
        EXPECT_EQ(lines, allLines);
        ASSERT_EQ(window.i2cLogRows.size(), 1);
        const QStringList row = window.i2cLogRows[0];
        ASSERT_EQ(row.size(), 5);
        // The first cell is the time, so it is only checked to be non-empty.
        EXPECT_FALSE(row[0].isEmpty());
        EXPECT_EQ(row.mid(1), (QStringList{"0x50", "W", "2", "0x01 0x02"}));
        EXPECT_TRUE(boxes.texts.isEmpty());
        EXPECT_TRUE(log.contains(QStringLiteral("outputResults: ")));
        EXPECT_EQ(window.adapter->activeSequence, nullptr);
        // After the fifth reply the sequence has detached and the queue is empty.
        EXPECT_EQ(window.queue.size(), 0);
    }
}

TEST_F(WriteBytesI2CSequence, AnyRefusedStep_ReportsFailureAndAddsNoRow)
{
    // Each of the five steps is refused in turn. Odd steps use "-NG" and even steps "-ng", which
    // covers letter case.
    for (int refused = 0; refused < 5; ++refused) {
        SCOPED_TRACE(refused);
        window.i2cLogRows.clear();
        MessageBoxRecorder boxes;
        QStringList replies{"-OK", "-OK", "-OK", "-OK", "-OK"};
        replies[refused] = refused % 2 ? QStringLiteral("-NG") : QStringLiteral("-ng");
        begin(buildWrite(QStringLiteral("0x50"), typedBytes, false));
        QStringList lines;
        for (const QString &reply : replies)
            lines << answer(reply);
        // Every step still goes out, so the transaction is ended on the bus.
        EXPECT_EQ(lines, allLines);
        EXPECT_TRUE(window.i2cLogRows.isEmpty());
        // Exactly one message is shown, however early the refusal came.
        EXPECT_EQ(boxes.texts, QStringList{"Failed to write bytes!"});
        EXPECT_EQ(window.adapter->activeSequence, nullptr);
    }
}

} // namespace

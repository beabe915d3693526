#include "protocol/serialCommand.h"
#include "protocol/serialQueue.h"
#include "protocol/writeBytesI2CSequence.h"
#include "support/DebugLogRecorder.h"
#include "support/FakeWindow.h"
#include "support/MessageBoxRecorder.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Adapter = zelvoHostAdapter;

// Builds the sequence the way the I2C page's write button does.
std::shared_ptr<writeBytesI2CSequence> buildWrite(const QString &address, const QString &data,
                                                  bool viaSetParams)
{
    auto sequence = std::make_shared<writeBytesI2CSequence>(QStringLiteral("writeBytesI2C"));
    const int64_t count = data.split(u' ').size();
    if (viaSetParams) {
        sequence->setParams(address, data, count);
    } else {
        sequence->targetDeviceAddress = address;
        sequence->payloadBytesString = data;
        sequence->payloadBytesCount = count;
    }
    const auto add = [&](const QString &cmd, Adapter::zelvoSerialCommManagerState state) {
        sequence->addCommand(std::make_shared<serialCommand>(cmd, state, false));
    };
    add(QStringLiteral("BUF0 CLEAR"), Adapter::stateBufferClear);
    add(QStringLiteral("BUF0 WRITE 0 ") + data, Adapter::stateBufferWrite);
    add(QStringLiteral("I2C0 START ") + address, Adapter::stateStartI2C);
    add(QStringLiteral("I2C0 WRITE BUF0 ") + QString::number(count), Adapter::stateWriteI2C);
    add(QStringLiteral("I2C0 END"), Adapter::stateEndI2C);
    return sequence;
}

class WriteBytesI2CSequence : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.adapter = std::make_shared<Adapter>(QStringLiteral("fake"), QStringLiteral(" 0x1"));
    }

    // Runs the sequence with the given five replies; returns the lines it queued.
    QStringList runWith(const std::shared_ptr<writeBytesI2CSequence> &sequence, const QStringList &replies)
    {
        window.adapter->activeSequence = sequence;
        sequence->beginSequence();
        QStringList lines;
        for (const QString &reply : replies) {
            auto head = window.queue.markHeadSent();
            EXPECT_NE(head, nullptr);
            if (!head)
                break;
            lines << head->cmd;
            window.adapter->receiveSerial(reply, window);
        }
        return lines;
    }

    FakeWindow window;
};

const QStringList allLines{"BUF0 CLEAR", "BUF0 WRITE 0 0x01  0x02", "I2C0 START 0x50", "I2C0 WRITE BUF0 3",
                           "I2C0 END"};

TEST_F(WriteBytesI2CSequence, AllAcknowledged_AddsWriteRowAndSelectsIt)
{
    for (bool viaSetParams : {false, true}) {
        SCOPED_TRACE(viaSetParams ? "setParams" : "fields");
        window.calls.clear();
        window.i2cLogRows.clear();
        DebugLogRecorder log;
        MessageBoxRecorder boxes;
        auto sequence = buildWrite(QStringLiteral("0x50"), QStringLiteral("0x01  0x02"), viaSetParams);
        EXPECT_EQ(runWith(sequence, {"-OK", "-OK", "-OK", "-OK", "-OK"}), allLines);
        ASSERT_EQ(window.i2cLogRows.size(), 1);
        const QStringList row = window.i2cLogRows[0];
        ASSERT_EQ(row.size(), 5);
        EXPECT_FALSE(row[0].isEmpty());
        EXPECT_EQ(row.mid(1), (QStringList{"0x50", "W", "3", "0x01  0x02"}));
        EXPECT_TRUE(boxes.texts.isEmpty());
        EXPECT_TRUE(log.contains(QStringLiteral("outputResults: ")));
        EXPECT_EQ(window.adapter->activeSequence, nullptr);
        EXPECT_EQ(window.queue.size(), 0);
    }
}

TEST_F(WriteBytesI2CSequence, AnyRefusedStep_ReportsFailureAndAddsNoRow)
{
    for (int refused = 0; refused < 5; ++refused) {
        SCOPED_TRACE(refused);
        window.i2cLogRows.clear();
        MessageBoxRecorder boxes;
        QStringList replies{"-OK", "-OK", "-OK", "-OK", "-OK"};
        replies[refused] = refused % 2 ? QStringLiteral("-NG") : QStringLiteral("-ng");
        auto sequence = buildWrite(QStringLiteral("0x50"), QStringLiteral("0x01  0x02"), false);
        // Every step still goes out, so the transaction is ended on the bus.
        EXPECT_EQ(runWith(sequence, replies), allLines);
        EXPECT_TRUE(window.i2cLogRows.isEmpty());
        EXPECT_EQ(boxes.texts, QStringList{"Failed to write bytes!"});
        EXPECT_EQ(window.adapter->activeSequence, nullptr);
    }
}

TEST_F(WriteBytesI2CSequence, OtherReplies_CountAsDone)
{
    MessageBoxRecorder boxes;
    auto sequence = buildWrite(QStringLiteral("0x50"), QStringLiteral("0x01  0x02"), false);
    EXPECT_EQ(runWith(sequence, {"-OK", "?", "-NG ", "-OK\r\n-NG", "-OK"}), allLines);
    EXPECT_EQ(window.i2cLogRows.size(), 1);
    EXPECT_TRUE(boxes.texts.isEmpty());
}

TEST_F(WriteBytesI2CSequence, RowWaitsForTheFifthReply)
{
    auto sequence = buildWrite(QStringLiteral("0x50"), QStringLiteral("0x01"), false);
    runWith(sequence, {"-OK", "-OK", "-OK", "-OK"});
    EXPECT_TRUE(window.i2cLogRows.isEmpty());
    EXPECT_EQ(window.adapter->activeSequence, sequence);
}

} // namespace

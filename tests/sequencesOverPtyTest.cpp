/*
 * Runs whole command sequences end to end. A serialThread writes queued commands to a FakeAdapter
 * on a pseudo-terminal, and ReceivePump reads the replies back and hands them to the adapter. Each
 * test registers canned answers, installs and begins a sequence, then pumps until the adapter
 * drops its active sequence. It then checks the lines the device got and that each line waited for
 * the previous reply. It also checks what the window and the message boxes recorded.
 */
#include "app/App.h"
#include "protocol/serialCommand.h"
#include "protocol/serialQueue.h"
#include "protocol/serialThread.h"
#include "protocol/versionSequence.h"
#include "protocol/writeBytesI2CSequence.h"
#include "runtime/Serial.h"
#include "runtime/Text.h"
#include "support/EventLoopWait.h"
#include "support/FakeAdapter.h"
#include "support/FakeWindow.h"
#include "support/MessageBoxRecorder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

// The sequences end to end: the real sender task writes to a fake adapter on a
// pseudo-terminal, and the replies come back through the reply decoder.

namespace {

using namespace std::chrono_literals;
using Adapter = zelvoHostAdapter;
using Clock = std::chrono::steady_clock;

// The receive side as the main window frames it: everything that arrived until
// the input stayed unchanged for one 20 ms tick, line ends made CR LF, the
// first CR LF removed, handed to the adapter.
class ReceivePump
{
public:
    ReceivePump(Serial &serial, Adapter &adapter, adapterWindow &window)
        : m_serial(serial), m_adapter(adapter), m_window(window)
    {
    }

    void tick()
    {
        const auto now = Clock::now();
        // Calls closer than 20 ms apart return at once, so runUntilSequenceEnds can call tick in a
        // tight loop and still sample the port only once per 20 ms.
        if (now - m_lastTick < 20ms)
            return;
        m_lastTick = now;
        m_serial.Poll();
        const int64_t available = m_serial.BytesAvailable();
        // A count that moved since the last tick means bytes are still coming, so nothing is read
        // yet. For example, 3 bytes and then 12 bytes waits; 12 again on the next tick reads all
        // 12, so a reply that arrives in pieces is handed on whole.
        if (available != m_lastAvailable) {
            m_lastAvailable = available;
            return;
        }
        if (available == 0)
            return;
        QString text = m_serial.ReadAll();
        // The next chunk's count is measured from zero again once everything has been read.
        m_lastAvailable = 0;
        // CR LF is folded first so that it is not counted as two line ends by the lone-CR step.
        // After all three steps each kind of line end is exactly one CR LF, e.g. "-OK\r\n" becomes
        // "-OK\n" and then "-OK\r\n" again before the first one is removed.
        text = Text::ReplaceAll(text, QStringLiteral("\r\n"), QStringLiteral("\n"));
        text = Text::ReplaceAll(text, QStringLiteral("\r"), QStringLiteral("\n"));
        text = Text::ReplaceAll(text, QStringLiteral("\n"), QStringLiteral("\r\n"));
        text = Text::Replace(text, QStringLiteral("\r\n"), QString());
        // The time is taken before the hand-off because receiveSerial may queue the next command,
        // and expectOneAtATime requires that line to reach the device no earlier than this time.
        handedAt.push_back(Clock::now());
        handed << text;
        m_adapter.receiveSerial(text, m_window);
    }

    QStringList handed;
    std::vector<Clock::time_point> handedAt;

private:
    Serial &m_serial;
    Adapter &m_adapter;
    adapterWindow &m_window;
    // Starts at the clock's epoch, so the first tick is never throttled.
    Clock::time_point m_lastTick{};
    int64_t m_lastAvailable = 0;
};

class SequencesOverPty : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!fake.isValid())
            GTEST_SKIP() << "no pseudo-terminal";
        // A test that left the exit flag set would make the new sender stop at once.
        App::instance().isExit.store(false);
        serial.setPort(fake.portName());
        ASSERT_TRUE(serial.Open());
        window.adapter = std::make_shared<Adapter>(QStringLiteral("fake"), QStringLiteral(" 0x1"));
        // The adapter writes through the same Serial the sender uses.
        window.adapter->usb = &serial;
        // The sender drains the window's queue onto this port and gets the port's write-timeout
        // call, which it arms after each write.
        sender = std::make_unique<serialThread>(window.queue, serial, &serial.writeTimeoutCall());
        sender->Run();
    }

    void TearDown() override
    {
        // The sender goes first so that it has stopped before the port it writes to closes.
        sender.reset();
        serial.Close();
    }

    // Runs the receive side until the sequence is dropped (or 5 s pass).
    bool runUntilSequenceEnds(ReceivePump &pump)
    {
        // The wait gives false when 5 s pass first, and the tests then fail with the lines the
        // device saw.
        return EventLoopWait::until(
            [&] {
                pump.tick();
                return window.adapter->activeSequence == nullptr;
            },
            5000ms);
    }

    // Each line reached the adapter only after the reply to the one before was handed on.
    void expectOneAtATime(const ReceivePump &pump)
    {
        const auto received = fake.received();
        // Line i is compared with the hand-off of reply i-1, so there must be at least one
        // hand-off fewer than lines: 3 lines need 2 hand-offs.
        ASSERT_GE(pump.handedAt.size() + 1, received.size());
        for (size_t i = 1; i < received.size(); ++i)
            EXPECT_GE(received[i].at, pump.handedAt[i - 1]) << received[i].text.toStdString();
    }

    FakeAdapter fake;
    Serial serial;
    FakeWindow window;
    std::unique_ptr<serialThread> sender;
};

TEST_F(SequencesOverPty, VersionSequence_QueriesOneAfterAnotherThenShowsAll)
{
    fake.on(QStringLiteral("+FWVER"), FakeAdapter::answer(QStringLiteral("-FWVER 1.2.3"), 30));
    fake.on(QStringLiteral("+HWVER"), FakeAdapter::answer(QStringLiteral("-HWVER 4"), 30));
    fake.on(QStringLiteral("+MODE 0 ?"), FakeAdapter::answer(QStringLiteral("-MODE 0 I2C"), 30));

    ReceivePump pump(serial, *window.adapter, window);
    auto sequence = std::make_shared<versionSequence>();
    // The sequence is installed as the adapter's active one before it begins; the test sees its
    // end as this pointer going back to null.
    window.adapter->activeSequence = sequence;
    sequence->beginSequence();

    ASSERT_TRUE(runUntilSequenceEnds(pump)) << fake.lines().join(u';').toStdString();
    EXPECT_EQ(fake.lines(), (QStringList{"+FWVER", "+HWVER", "+MODE 0 ?"}));
    // The raw bytes show that each query went out with exactly one CR LF and nothing else in
    // between.
    EXPECT_EQ(fake.rawInput(), QByteArray("+FWVER\r\n+HWVER\r\n+MODE 0 ?\r\n"));
    expectOneAtATime(pump);
    EXPECT_EQ(pump.handed, (QStringList{"-FWVER 1.2.3", "-HWVER 4", "-MODE 0 I2C"}));
    // The captions keep the space after the keyword ("-FWVER 1.2.3" gives " 1.2.3"), and the mode
    // reply updates the tabs before its footer caption is set.
    EXPECT_EQ(window.calls, (QStringList{"updateTabsBasedOnMode(I2C)", "setFWVersionCaption( 1.2.3)",
                                         "setHWVersionCaption( 4)", "setModeFooterCaption(Mode: I2C)"}));
    EXPECT_EQ(window.adapter->operationMode, "I2C");
    EXPECT_EQ(window.queue.size(), 0);
}

TEST_F(SequencesOverPty, WriteSequence_WithOneRefusedStep_ReportsFailure)
{
    // Every line is acknowledged except the I2C start, which gets "-NG".
    fake.setFallback(FakeAdapter::answer(QStringLiteral("-OK"), 10));
    fake.on(QStringLiteral("I2C0 START 0x50"), FakeAdapter::answer(QStringLiteral("-NG"), 10));
    MessageBoxRecorder boxes;

    auto sequence = std::make_shared<writeBytesI2CSequence>(QStringLiteral("writeBytesI2C"));
    sequence->targetDeviceAddress = QStringLiteral("0x50");
    sequence->payloadBytesString = QStringLiteral("0x01 0x02");
    sequence->payloadBytesCount = 2;
    const auto add = [&](const QString &cmd, Adapter::zelvoSerialCommManagerState state) {
        sequence->addCommand(std::make_shared<serialCommand>(cmd, state, false));
    };
    add(QStringLiteral("BUF0 CLEAR"), Adapter::stateBufferClear);
    add(QStringLiteral("BUF0 WRITE 0 0x01 0x02"), Adapter::stateBufferWrite);
    add(QStringLiteral("I2C0 START 0x50"), Adapter::stateStartI2C);
    add(QStringLiteral("I2C0 WRITE BUF0 2"), Adapter::stateWriteI2C);
    add(QStringLiteral("I2C0 END"), Adapter::stateEndI2C);

    ReceivePump pump(serial, *window.adapter, window);
    window.adapter->activeSequence = sequence;
    sequence->beginSequence();

    ASSERT_TRUE(runUntilSequenceEnds(pump)) << fake.lines().join(u';').toStdString();
    // All five lines still go out after the refusal; the failure shows up only in the result.
    EXPECT_EQ(fake.lines(), (QStringList{"BUF0 CLEAR", "BUF0 WRITE 0 0x01 0x02", "I2C0 START 0x50",
                                         "I2C0 WRITE BUF0 2", "I2C0 END"}));
    expectOneAtATime(pump);
    // The refusal gives exactly one message box and no log row.
    EXPECT_EQ(boxes.texts, QStringList{"Failed to write bytes!"});
    EXPECT_TRUE(window.i2cLogRows.isEmpty());
    EXPECT_EQ(window.count(QStringLiteral("addI2CLogRow")), 0);
}

TEST_F(SequencesOverPty, WriteSequence_AllAcknowledged_AddsWriteRow)
{
    MessageBoxRecorder boxes;
    auto sequence = std::make_shared<writeBytesI2CSequence>(QStringLiteral("writeBytesI2C"));
    sequence->setParams(QStringLiteral("0x68"), QStringLiteral("0xAB"), 1);
    const auto add = [&](const QString &cmd, Adapter::zelvoSerialCommManagerState state) {
        sequence->addCommand(std::make_shared<serialCommand>(cmd, state, false));
    };
    add(QStringLiteral("BUF0 CLEAR"), Adapter::stateBufferClear);
    add(QStringLiteral("BUF0 WRITE 0 0xAB"), Adapter::stateBufferWrite);
    add(QStringLiteral("I2C0 START 0x68"), Adapter::stateStartI2C);
    add(QStringLiteral("I2C0 WRITE BUF0 1"), Adapter::stateWriteI2C);
    add(QStringLiteral("I2C0 END R"), Adapter::stateEndI2C);

    ReceivePump pump(serial, *window.adapter, window);
    window.adapter->activeSequence = sequence;
    sequence->beginSequence();

    ASSERT_TRUE(runUntilSequenceEnds(pump));
    EXPECT_EQ(fake.lineCount(), 5);
    ASSERT_EQ(window.i2cLogRows.size(), 1);
    // The first column of the row is left out of the comparison; the rest holds the values the
    // sequence was given.
    EXPECT_EQ(window.i2cLogRows[0].mid(1), (QStringList{"0x68", "W", "1", "0xAB"}));
    EXPECT_TRUE(boxes.texts.isEmpty());
}

} // namespace

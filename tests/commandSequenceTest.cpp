/*
 * Tests commandSequence, which keeps a list of serialCommand objects with a flag byte for each and
 * sends them one at a time into the queue of the current adapter window. Each sendNextCommand call
 * handles the command at sentIndex, returns that index and sets state to the command's state. Once
 * past the end it returns -1 and clears both lists. A command already flagged as sent is reported
 * in a message box and skipped. When the queue is full, the step is retried from the event loop,
 * unless the sequence has been destroyed by then. Tests create a FakeWindow where a queue is
 * needed; without one, adapterWindow::current() is null.
 */
#include "protocol/commandSequence.h"
#include "protocol/serialCommand.h"
#include "protocol/serialQueue.h"
#include "support/DebugLogRecorder.h"
#include "support/EventLoopWait.h"
#include "support/FakeWindow.h"
#include "support/MessageBoxRecorder.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Adapter = zelvoHostAdapter;

std::shared_ptr<serialCommand> command(const QString &text, Adapter::zelvoSerialCommManagerState state)
{
    // A command built here reports sequence as false until it is added to a sequence.
    return std::make_shared<serialCommand>(text, state, false);
}

QStringList drain(serialQueue &queue)
{
    // Removes commands until remove gives null and returns their texts in order, which also
    // empties the queue for the next check.
    QStringList lines;
    while (auto c = queue.remove())
        lines << c->cmd;
    return lines;
}

TEST(commandSequence, BuiltNotBegun_IsComplete)
{
    commandSequence sequence(QStringLiteral("test"));
    sequence.addCommand(command(QStringLiteral("+FWVER"), Adapter::stateGetFWVersion));
    // A sequence never begun reports complete even with a command in it, with sentIndex 0 and
    // state stateNone.
    EXPECT_TRUE(sequence.isComplete());
    EXPECT_EQ(sequence.sentIndex, 0);
    EXPECT_EQ(sequence.state, Adapter::stateNone);
    EXPECT_EQ(sequence.name, "test");
}

TEST(commandSequence, AddCommand_MarksItAsSequenceCommand)
{
    commandSequence sequence(QStringLiteral("test"));
    auto c = command(QStringLiteral("+FWVER"), Adapter::stateGetFWVersion);
    EXPECT_FALSE(c->sequence);
    sequence.addCommand(c);
    EXPECT_TRUE(c->sequence);
    ASSERT_EQ(sequence.commands.size(), 1u);
    EXPECT_EQ(sequence.commands[0], c);
    // Each added command gets a flag byte starting at 0; adding a null command is ignored.
    EXPECT_EQ(sequence.commandFlags, std::vector<uint8_t>{0});
    sequence.addCommand(nullptr);
    EXPECT_EQ(sequence.commands.size(), 1u);
}

TEST(commandSequence, NoCommands_EndsAtOnce)
{
    FakeWindow window;
    commandSequence sequence(QStringLiteral("empty"));
    // With no commands, the first call returns -1, queues nothing and still moves sentIndex to 1.
    EXPECT_EQ(sequence.sendNextCommand(), -1);
    EXPECT_EQ(sequence.state, Adapter::stateNone);
    EXPECT_EQ(sequence.sentIndex, 1);
    EXPECT_TRUE(sequence.isComplete());
    EXPECT_EQ(window.queue.size(), 0);
}

TEST(commandSequence, ThreeCommands_AreQueuedOneByOneThenEnd)
{
    FakeWindow window;
    commandSequence sequence(QStringLiteral("three"));
    sequence.addCommand(command(QStringLiteral("A"), Adapter::stateGetFWVersion));
    sequence.addCommand(command(QStringLiteral("B"), Adapter::stateGetHWVersion));
    sequence.addCommand(command(QStringLiteral("C"), Adapter::stateGetOperationMode));

    // Each step returns the next index, sets state to that command's state, queues only that
    // command and sets its sent bit, while every processed bit stays 0.
    const struct
    {
        int64_t result;
        Adapter::zelvoSerialCommManagerState state;
        QStringList queued;
        std::vector<int64_t> sentFlags;
    } steps[] = {
        {0, Adapter::stateGetFWVersion, {"A"}, {1, 0, 0}},
        {1, Adapter::stateGetHWVersion, {"B"}, {1, 1, 0}},
        {2, Adapter::stateGetOperationMode, {"C"}, {1, 1, 1}},
    };
    for (const auto &step : steps) {
        EXPECT_EQ(sequence.sendNextCommand(), step.result);
        EXPECT_EQ(sequence.state, step.state);
        EXPECT_FALSE(sequence.isComplete());
        EXPECT_EQ(drain(window.queue), step.queued);
        for (int64_t i = 0; i < 3; ++i) {
            EXPECT_EQ(sequence.getFlagSent(i), step.sentFlags[size_t(i)]) << i;
            EXPECT_EQ(sequence.getFlagProcessed(i), 0);
        }
    }
    EXPECT_EQ(sequence.sendNextCommand(), -1);
    EXPECT_TRUE(sequence.isComplete());
    // sentIndex counts steps taken: 4 after three sends plus the ending call, which also cleared
    // the command and flag lists.
    EXPECT_EQ(sequence.sentIndex, 4);
    EXPECT_TRUE(sequence.commands.empty());
    EXPECT_TRUE(sequence.commandFlags.empty());
    EXPECT_EQ(window.queue.size(), 0);
}

TEST(commandSequence, SequenceCommand_IsQueuedWithoutPortTest)
{
    // The adapter has no serial object at all: sendSerial would refuse, the sequence does not.
    FakeWindow window;
    window.adapter = std::make_shared<Adapter>(QStringLiteral("p"), QStringLiteral("g"));
    // Records message boxes so the test can show that a missing serial object raises no warning
    // here.
    MessageBoxRecorder boxes;
    commandSequence sequence(QStringLiteral("s"));
    sequence.addCommand(command(QStringLiteral("+FWVER"), Adapter::stateGetFWVersion));
    sequence.sendNextCommand();
    EXPECT_EQ(drain(window.queue), QStringList{"+FWVER"});
    EXPECT_TRUE(boxes.texts.isEmpty());
}

TEST(commandSequence, AlreadySentCommand_IsReportedAndSkipped)
{
    FakeWindow window;
    MessageBoxRecorder boxes;
    commandSequence sequence(QStringLiteral("s"));
    sequence.addCommand(command(QStringLiteral("+FWVER"), Adapter::stateGetFWVersion));
    sequence.addCommand(command(QStringLiteral("+HWVER"), Adapter::stateGetHWVersion));
    // The first command is flagged as sent, so the first call reports it, queues nothing and
    // leaves state at stateNone, yet still returns 0 and advances sentIndex; the next call sends
    // the second command.
    sequence.setFlagSent(0);
    EXPECT_EQ(sequence.sendNextCommand(), 0);
    EXPECT_EQ(boxes.texts, QStringList{"command already sent: +FWVER"});
    EXPECT_EQ(window.queue.size(), 0);
    EXPECT_EQ(sequence.state, Adapter::stateNone);
    EXPECT_EQ(sequence.sentIndex, 1);
    EXPECT_EQ(sequence.sendNextCommand(), 1);
    EXPECT_EQ(drain(window.queue), QStringList{"+HWVER"});
}

TEST(commandSequence, FlagSetters_KeepTheOtherBits)
{
    commandSequence sequence(QStringLiteral("s"));
    sequence.addCommand(command(QStringLiteral("A"), Adapter::stateGetFWVersion));
    // With bit 0x80 preset, setting sent adds 0x01 to give 0x81, and setting processed adds 0x02
    // to give 0x83; the other bits are kept.
    sequence.commandFlags[0] = 0x80;
    sequence.setFlagSent(0);
    EXPECT_EQ(sequence.commandFlags[0], 0x81);
    EXPECT_EQ(sequence.getFlagProcessed(0), 0);
    sequence.setFlagProcessed(0);
    EXPECT_EQ(sequence.commandFlags[0], 0x83);
    EXPECT_EQ(sequence.getFlagProcessed(0), 1);
    EXPECT_EQ(sequence.getFlagSent(0), 1);
}

TEST(commandSequence, FlagAccessorsOutsideTheList_DoNothing)
{
    commandSequence sequence(QStringLiteral("s"));
    sequence.addCommand(command(QStringLiteral("A"), Adapter::stateGetFWVersion));
    // Indexes -1, 1 and 1000 lie outside the one-entry list; the setters ignore them and the
    // getters return 0.
    for (int64_t index : {int64_t(-1), int64_t(1), int64_t(1000)}) {
        sequence.setFlagSent(index);
        sequence.setFlagProcessed(index);
        EXPECT_EQ(sequence.getFlagSent(index), 0);
        EXPECT_EQ(sequence.getFlagProcessed(index), 0);
    }
    EXPECT_EQ(sequence.commandFlags, std::vector<uint8_t>{0});
}

TEST(commandSequence, BaseHandleResponse_LogsReplyWithoutSeparator)
{
    DebugLogRecorder log;
    commandSequence sequence(QStringLiteral("s"));
    sequence.handleResponse(QStringLiteral("-OK"));
    // The reply is appended directly after "response", with no space.
    EXPECT_EQ(log.messages(), QStringList{"Default base class handler: response-OK"});
}

TEST(commandSequence, NoWindow_AdvancesWithoutQueuing)
{
    ASSERT_EQ(adapterWindow::current(), nullptr);
    commandSequence sequence(QStringLiteral("s"));
    sequence.addCommand(command(QStringLiteral("A"), Adapter::stateGetFWVersion));
    // With no window the command is not queued, yet the step still returns its index and sets
    // state.
    EXPECT_EQ(sequence.sendNextCommand(), 0);
    EXPECT_EQ(sequence.state, Adapter::stateGetFWVersion);
}

TEST(commandSequence, FullQueue_DelaysTheNextCommandInsteadOfDroppingIt)
{
    FakeWindow window;
    commandSequence sequence(QStringLiteral("s"));
    sequence.addCommand(command(QStringLiteral("BUF0 CLEAR"), Adapter::stateBufferClear));
    // Filling the queue to serialQueue::maxSize leaves no room, so the step neither sets its sent
    // bit nor advances sentIndex.
    for (int i = 0; i < serialQueue::maxSize; ++i)
        window.queue.add(command(QStringLiteral("+LED 0 0 0"), Adapter::stateSetLED));

    sequence.sendNextCommand();
    EXPECT_EQ(sequence.getFlagSent(0), 0);
    EXPECT_EQ(sequence.sentIndex, 0);

    // The sender takes one command off; the waiting step goes in behind the rest.
    window.queue.remove();
    ASSERT_TRUE(EventLoopWait::until([&] { return sequence.getFlagSent(0) == 1; }, std::chrono::seconds(5)));
    // Once one command is removed, the retry adds the waiting step at the back, which makes the
    // queue full again.
    EXPECT_EQ(window.queue.size(), serialQueue::maxSize);
    EXPECT_EQ(drain(window.queue).last(), "BUF0 CLEAR");
    EXPECT_EQ(sequence.state, Adapter::stateBufferClear);
}

TEST(commandSequence, DiscardedWhileWaitingForRoom_NeverQueuesItsStep)
{
    FakeWindow window;
    for (int i = 0; i < serialQueue::maxSize; ++i)
        window.queue.add(command(QStringLiteral("+LED 0 0 0"), Adapter::stateSetLED));
    {
        commandSequence sequence(QStringLiteral("s"));
        sequence.addCommand(command(QStringLiteral("BUF0 CLEAR"), Adapter::stateBufferClear));
        // The sequence is destroyed while its retry is still pending.
        sequence.sendNextCommand();
    }
    window.queue.remove();
    // Running the loop for 100 ms after room frees up gives a stale retry the chance to fire; the
    // sequence's command must not be queued.
    EventLoopWait::run(std::chrono::milliseconds(100));
    EXPECT_FALSE(drain(window.queue).contains("BUF0 CLEAR"));
}

} // namespace

/*
 * Tests serialThread, the sender task, against a FakeAdapter on a pseudo-terminal set up by
 * AdapterRig; each test skips when there is none. A queued command must go out as one CR LF line
 * with one debug-log line, and the next command waits until the reply to the last has been taken
 * from the queue. The order must hold under whole, fragmented and slow replies, and line breaks
 * inside a command become spaces. Further tests cover a reply that never comes, the exit flag and
 * the write-timeout call. The last covers a disconnect that lands between the sender marking a
 * command and writing it.
 */
#include "app/App.h"
#include "protocol/serialCommand.h"
#include "protocol/serialThread.h"
#include "support/AdapterRig.h"
#include "support/DebugLogRecorder.h"
#include "support/EventLoopWait.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace std::chrono_literals;

namespace {
using Z = zelvoHostAdapter;

// The default is the LED state, unlike the queue tests' default.
std::shared_ptr<serialCommand> command(const QString &text,
                                       Z::zelvoSerialCommManagerState state = Z::stateSetLED)
{
    return std::make_shared<serialCommand>(text, state, false);
}

// Restores App's exit flag, which some tests set.
struct ExitFlagGuard
{
    ~ExitFlagGuard() { App::instance().isExit = false; }
};
} // namespace

TEST(serialThread, EmptyQueue_WritesNothing)
{
    AdapterRig rig;
    if (!rig.isValid())
        GTEST_SKIP() << "no pseudo-terminal";
    rig.startSender();
    // After 250 ms idle the sender must still be running, which shows it waits for work rather
    // than ending.
    std::this_thread::sleep_for(250ms);
    EXPECT_EQ(rig.fake.rawInput(), QByteArray());
    EXPECT_TRUE(rig.sender->isRunning());
}

TEST(serialThread, QueuedCommand_GoesOutAsOneLineWithCrLfAndOneLogLine)
{
    AdapterRig rig;
    if (!rig.isValid())
        GTEST_SKIP() << "no pseudo-terminal";
    DebugLogRecorder log;
    // With no reply coming, the command stays as the marked head for the checks below.
    rig.fake.setFallback(FakeAdapter::never());
    rig.startSender();
    rig.window.queue.add(command("+FWVER", Z::stateGetFWVersion));
    ASSERT_TRUE(rig.fake.waitForLines(1, 5s));
    // The extra 50 ms gives a second write or log line time to appear before the exact bytes are
    // compared.
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(rig.fake.rawInput(), QByteArray("+FWVER\r\n"));
    EXPECT_EQ(log.messages(), QStringList{"zelvo.sendSerial: command = +FWVER"});
    // The written command stays at the head, marked and with the flag raised; writing alone does
    // not remove it.
    const auto head = rig.window.queue.peek();
    ASSERT_NE(head, nullptr);
    EXPECT_TRUE(head->sent.load());
    EXPECT_TRUE(rig.window.queue.waitForResponse.load());
}

TEST(serialThread, TwoCommands_SecondOnlyAfterReplyToFirstIsTaken)
{
    AdapterRig rig;
    if (!rig.isValid())
        GTEST_SKIP() << "no pseudo-terminal";
    rig.fake.setFallback(FakeAdapter::answer("-OK"));
    rig.startSender();
    rig.window.queue.add(command("+LED 1 0 0"));
    rig.window.queue.add(command("+LED 2 0 0"));
    ASSERT_TRUE(rig.fake.waitForLines(1, 5s));
    // The reply has arrived at the port, but nobody has taken it: nothing more goes out.
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(rig.fake.lines(), QStringList{"+LED 1 0 0"});

    // The pump takes each reply from the queue; only now may the second line go out.
    rig.startReplyPump();
    ASSERT_TRUE(EventLoopWait::until([&] { return rig.fake.lineCount() == 2; }, 5s));
    EXPECT_EQ(rig.fake.lines(), (QStringList{"+LED 1 0 0", "+LED 2 0 0"}));
    ASSERT_TRUE(EventLoopWait::until([&] { return rig.window.queue.size() == 0; }, 5s));
    EXPECT_FALSE(rig.window.queue.waitForResponse.load());
}

TEST(serialThread, ManyCommands_GoOutInQueueOrderOneAtATime)
{
    struct Case
    {
        const char *name;
        FakeAdapter::Reply reply;
    };
    // The same 20 commands are run under three reply shapes, each with a fresh rig.
    const Case cases[] = {
        {"whole replies", FakeAdapter::answer("-OK")},
        {"replies in fragments", FakeAdapter::fragments("-OK", 3, 3)},
        {"slow replies", FakeAdapter::answer("-OK", 15)},
    };
    for (const Case &c : cases) {
        AdapterRig rig;
        if (!rig.isValid())
            GTEST_SKIP() << "no pseudo-terminal";
        rig.fake.setFallback(c.reply);
        rig.startSender();
        rig.startReplyPump();
        QStringList expected;
        for (int i = 0; i < 20; ++i) {
            // The texts are IO0 VALUE 0 … IO4 VALUE 4, IO0 VALUE 5 and so on, all different, so
            // any reordering shows.
            expected << QStringLiteral("IO%1 VALUE %2").arg(i % 5).arg(i);
            rig.window.queue.add(command(expected.last(), Z::stateSetIOpinValue0));
        }
        ASSERT_TRUE(EventLoopWait::until([&] { return rig.window.queue.size() == 0; }, 10s)) << c.name;
        EXPECT_EQ(rig.fake.lines(), expected) << c.name;
        ASSERT_EQ(rig.pumpedReplies.size(), 20) << c.name;
        // One outstanding command: each line reached the device only after the
        // reply to the line before it had been handed over.
        const auto received = rig.fake.received();
        ASSERT_EQ(received.size(), 20u) << c.name;
        for (size_t i = 1; i < received.size(); ++i)
            EXPECT_GE(received[i].at, rig.pumpedAt[i - 1]) << c.name << ", line " << i;
    }
}

TEST(serialThread, CommandWithLineBreaks_ReachesWireAsOneLine)
{
    struct Case
    {
        const char *name;
        const char *cmd;
        const char *onWire;
    };
    // Each CR and each LF becomes one space, so CR LF gives two spaces ("0x01  0x02") and a
    // trailing LF leaves a space before the closing CR LF.
    const Case cases[] = {
        {"CR LF", "BUF0 WRITE 0x01\r\n0x02", "BUF0 WRITE 0x01  0x02\r\n"},
        {"LF", "IO0 VALUE HIGH\nIO1 VALUE LOW", "IO0 VALUE HIGH IO1 VALUE LOW\r\n"},
        {"CR", "+LED 1\r2 3", "+LED 1 2 3\r\n"},
        {"trailing LF", "+FWVER\n", "+FWVER \r\n"},
    };
    for (const Case &c : cases) {
        AdapterRig rig;
        if (!rig.isValid())
            GTEST_SKIP() << "no pseudo-terminal";
        rig.fake.setFallback(FakeAdapter::never());
        rig.startSender();
        rig.window.queue.add(command(c.cmd));
        ASSERT_TRUE(rig.fake.waitForLines(1, 5s)) << c.name;
        std::this_thread::sleep_for(50ms);
        EXPECT_EQ(rig.fake.rawInput(), QByteArray(c.onWire)) << c.name;
        // A single line on the device shows that no break inside the command split it.
        EXPECT_EQ(rig.fake.lineCount(), 1) << c.name;
    }
}

TEST(serialThread, UnansweredCommand_HoldsQueueUntilEmptied)
{
    AdapterRig rig;
    if (!rig.isValid())
        GTEST_SKIP() << "no pseudo-terminal";
    // Only the mode query goes unanswered; the LED command behind it can never be released by a
    // reply.
    rig.fake.on("+MODE 0 ?", FakeAdapter::never());
    rig.startSender();
    rig.startReplyPump();
    rig.window.queue.add(command("+MODE 0 ?", Z::stateGetOperationMode));
    rig.window.queue.add(command("+LED 0 0 0"));
    ASSERT_TRUE(rig.fake.waitForLines(1, 5s));
    // Events are processed for 300 ms with the pump running, and still only the first line has
    // gone out.
    EventLoopWait::run(300ms);
    EXPECT_EQ(rig.fake.lineCount(), 1);

    // removeAll also lowers waitForResponse, which lets the next command out although the mode
    // query was never answered.
    rig.window.queue.removeAll(); // a disconnect
    rig.window.queue.add(command("+LED 9 9 9"));
    ASSERT_TRUE(EventLoopWait::until([&] { return rig.fake.lineCount() == 2; }, 5s));
    // +LED 0 0 0 was emptied with the queue and never written.
    EXPECT_EQ(rig.fake.lines(), (QStringList{"+MODE 0 ?", "+LED 9 9 9"}));
}

TEST(serialThread, ExitWhileWaitingForReply_EndsPromptlyWritingNothingMore)
{
    struct Case
    {
        const char *name;
        bool waitingForReply;
    };
    // The exit flag must stop the sender both while it waits for a reply and while it waits for
    // work.
    const Case cases[] = {{"waiting for a reply", true}, {"idle", false}};
    for (const Case &c : cases) {
        ExitFlagGuard guard;
        AdapterRig rig;
        if (!rig.isValid())
            GTEST_SKIP() << "no pseudo-terminal";
        rig.fake.setFallback(FakeAdapter::never());
        rig.startSender();
        if (c.waitingForReply) {
            rig.window.queue.add(command("+FWVER", Z::stateGetFWVersion));
            rig.window.queue.add(command("+HWVER", Z::stateGetHWVersion));
            ASSERT_TRUE(rig.fake.waitForLines(1, 5s)) << c.name;
        }
        // The flag is set without changing the queue, so the sender must notice it on its own, and
        // the join must end within 1 s.
        App::instance().isExit = true;
        const auto start = std::chrono::steady_clock::now();
        rig.sender->join();
        EXPECT_LT(std::chrono::steady_clock::now() - start, 1s) << c.name;
        EXPECT_FALSE(rig.sender->isRunning()) << c.name;
        // Taking the head would release a sender that was still running; the 100 ms sleep then
        // shows that +HWVER never went out.
        rig.window.queue.takeAnsweredHead();
        std::this_thread::sleep_for(100ms);
        EXPECT_EQ(rig.fake.lineCount(), c.waitingForReply ? 1 : 0) << c.name;
    }
}

TEST(serialThread, ExitWithoutWake_NoticedWithinOneWait)
{
    ExitFlagGuard guard;
    AdapterRig rig;
    if (!rig.isValid())
        GTEST_SKIP() << "no pseudo-terminal";
    rig.startSender();
    std::this_thread::sleep_for(30ms);
    App::instance().isExit = true;
    // No queue change follows the flag, so the sender can only notice it at the end of one of its
    // own waits, well within 2 s.
    EXPECT_TRUE(EventLoopWait::until([&] { return !rig.sender->isRunning(); }, 2s));
}

TEST(serialThread, AfterWrite_ArmsTheWriteTimeoutCall)
{
    AdapterRig rig;
    if (!rig.isValid())
        GTEST_SKIP() << "no pseudo-terminal";
    rig.fake.setFallback(FakeAdapter::never());
    int timeouts = 0;
    // The action counts how often the timeout fires.
    rig.serial.writeTimeoutCall().setAction([&] { ++timeouts; });
    rig.startSender();
    rig.window.queue.add(command("+FWVER", Z::stateGetFWVersion));
    ASSERT_TRUE(rig.fake.waitForLines(1, 5s));
    EXPECT_TRUE(EventLoopWait::until([&] { return rig.serial.writeTimeoutCall().isPending(); }, 2s));
    // After cancelling, 700 ms of events pass and the action must not have fired.
    rig.adapter->cancelWriteTimeout();
    EventLoopWait::run(700ms);
    EXPECT_EQ(timeouts, 0);
}

TEST(serialThread, DisconnectWithReset_ReachesDeviceWhileGuiThreadSleeps)
{
    AdapterRig rig;
    if (!rig.isValid())
        GTEST_SKIP() << "no pseudo-terminal";
    rig.fake.setFallback(FakeAdapter::never());
    rig.startSender();
    QStringList seenAtWindowDisconnect;
    // Records the lines the device had when the window was told to disconnect.
    rig.window.onDisconnect = [&](int64_t) { seenAtWindowDisconnect = rig.fake.lines(); };
    const auto start = std::chrono::steady_clock::now();
    rig.adapter->disconnect(QStringLiteral("+RESET"), rig.window); // really sleeps 1000 ms
    EXPECT_GE(std::chrono::steady_clock::now() - start, 990ms);
    // No event was processed on this thread meanwhile, yet the line went out.
    EXPECT_EQ(seenAtWindowDisconnect, QStringList{"+RESET"});
    // The window is told of the DISCONNECT mode before its disconnect call.
    EXPECT_EQ(rig.window.calls, (QStringList{"updateTabsBasedOnMode(DISCONNECT)", "disconnect(2000)"}));
}

namespace {
// Holds the sender between marking "+LED 1 2 3" sent and writing it, until
// the test lets it go.
std::atomic<bool> heldAfterMarking{false};
std::atomic<bool> letGo{false};

// The sender calls this hook with the head it has just marked. Only +LED 1 2 3 is held, by polling
// every 1 ms. The 10 s deadline keeps a failing test from holding the sender forever.
void holdTheLedCommand(const serialCommand &head)
{
    if (head.cmd != QStringLiteral("+LED 1 2 3"))
        return;
    heldAfterMarking.store(true);
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!letGo.load() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(1ms);
}
} // namespace

// A disconnect empties the queue and closes the port, and the scan opens the
// next port and probes it, all while the sender holds a command it has marked
// but not yet written. That command belongs to the ended connection: it must
// not reach the probed device, whose identification it would spoil.
TEST(serialThread, DisconnectBetweenMarkingAndWriting_CommandNeverReachesTheNextPort)
{
    AdapterRig rig;
    FakeAdapter next;
    if (!rig.isValid() || !next.isValid())
        GTEST_SKIP() << "no pseudo-terminal";
    heldAfterMarking.store(false);
    letGo.store(false);
    // setMarkedHook returns the hook it replaces. Restore releases the held sender and puts the
    // old hook back even when an ASSERT leaves early. Being declared after rig, it is destroyed
    // before the rig joins the sender.
    const serialThread::MarkedHook previous = serialThread::setMarkedHook(&holdTheLedCommand);
    struct Restore
    {
        serialThread::MarkedHook hook;
        ~Restore()
        {
            letGo.store(true);
            serialThread::setMarkedHook(hook);
        }
    } restore{previous};
    DebugLogRecorder log;
    rig.startSender();
    rig.window.queue.add(command("+LED 1 2 3"));
    // From here on the LED command is marked sent but not yet written.
    ASSERT_TRUE(EventLoopWait::until([] { return heldAfterMarking.load(); }, 5s));

    // A disconnect and the scan that follows: the queue is emptied, the port is closed and
    // reopened on the next device, and that device is probed.
    rig.window.queue.removeAll();
    rig.serial.Close();
    rig.serial.setPort(next.portName());
    ASSERT_TRUE(rig.serial.Open());
    rig.serial.Write(QStringLiteral("+ID ?\r\n"));
    // The sender is released only after the probe has gone out on the new port.
    letGo.store(true);

    ASSERT_TRUE(next.waitForLines(1, 5s));
    std::this_thread::sleep_for(200ms); // room for a line that should not come
    EXPECT_EQ(next.lines(), QStringList{"+ID ?"});
    // The old device never got the command either, so it was dropped rather than merely delayed.
    EXPECT_EQ(rig.fake.lineCount(), 0);
    // The debug log tells of writes that happened, not of the one dropped.
    EXPECT_FALSE(log.contains("zelvo.sendSerial: command = +LED 1 2 3"))
        << log.messages().join('\n').toStdString();
}

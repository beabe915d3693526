/*
 * Drives zelvoHostAdapter::receiveSerial directly with reply texts, against a fake window that
 * records its calls and owns the command queue. The fixture opens a real Serial on a fake device's
 * pseudo-terminal so that follow-up commands can be queued. written() queues a command and marks
 * it sent, as the sender task would. The adapter then takes that head off, clears the wait flag
 * and decodes the reply by the head's state. Table cases give, for each state, the command, the
 * reply, the queued follow-ups, the window calls and the extra debug lines, with optional arrange
 * and check hooks.
 */
#include "protocol/commandSequence.h"
#include "protocol/serialCommand.h"
#include "protocol/serialQueue.h"
#include "protocol/zelvoHostAdapter.h"
#include "runtime/MessageBox.h"
#include "runtime/Serial.h"
#include "support/DebugLogRecorder.h"
#include "support/FakeAdapter.h"
#include "support/FakeWindow.h"
#include "support/MessageBoxRecorder.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>

namespace {

using State = zelvoHostAdapter::zelvoSerialCommManagerState;
using Adapter = zelvoHostAdapter;

// Every reply is first logged with this prefix. run() checks that line and compares the remaining
// lines with the case's logs.
const QString rxPrefix = QStringLiteral("zelvo.receiveSerial: rxData = ");

// Records what the adapter held when the window was called, so tests can see
// the order of stores and calls.
class WatchingWindow : public FakeWindow
{
public:
    // These records show what the adapter already held when the window was called. That lets tests
    // tell whether a field was stored before or after the window call.
    QStringList modesSeen;     // operationMode during each layout
    QStringList scanListsSeen; // scanDeviceList during each SCANCOMPLETE

    void updateTabsBasedOnMode(const QString &mode) override
    {
        // The adapter is read before the call is passed on. An empty string is recorded when there
        // is no adapter.
        modesSeen << (adapter ? adapter->operationMode : QString());
        FakeWindow::updateTabsBasedOnMode(mode);
    }
    void updateI2CPanel(const QString &word, int64_t value) override
    {
        // The scan list is captured at the moment SCANCOMPLETE reaches the panel, with "none" when
        // the optional holds no list.
        if (word == QStringLiteral("SCANCOMPLETE") && adapter)
            scanListsSeen << (adapter->scanDeviceList ? adapter->scanDeviceList->join(u',')
                                                      : QStringLiteral("none"));
        FakeWindow::updateI2CPanel(word, value);
    }
};

// A sequence that only counts the replies it is given.
class countingSequence : public commandSequence
{
public:
    countingSequence() : commandSequence(QStringLiteral("counting")) {}
    // Calls the base first, records the reply, then sends the next command, so a sequence of
    // several commands keeps moving one reply at a time.
    void handleResponse(const QString &response) override
    {
        commandSequence::handleResponse(response);
        responses << response;
        sendNextCommand();
    }
    QStringList responses;
};

// Empties the queue into "line|state" strings, with the state as its integer value, so cases can
// compare the queued follow-ups in order.
QStringList drain(serialQueue &queue)
{
    QStringList lines;
    while (auto command = queue.remove())
        lines << QStringLiteral("%1|%2").arg(command->cmd).arg(int64_t(command->cmdEnum));
    return lines;
}

// One row of a decoding table. The default-empty hooks let most rows leave out the last two
// fields.
struct DecodeCase
{
    const char *name;
    State state;
    QString cmd;
    QString reply;
    QStringList queued; // "line|state" in queue order
    QStringList calls;  // window calls in order
    QStringList logs;   // debug lines besides the rxData line
    // arrange runs on the fresh adapter before the command is queued. check runs after all the
    // standard expectations.
    std::function<void(Adapter &, WatchingWindow &)> arrange = {};
    std::function<void(const Adapter &, const WatchingWindow &)> check = {};
};

class ReplyDecoder : public ::testing::Test
{
protected:
    // The serial port must open here. Otherwise a follow-up command the decoder sends fails with a
    // message box, which run() does not allow.
    void SetUp() override
    {
        if (!fake.isValid())
            GTEST_SKIP() << "no pseudo-terminal";
        serial.setPort(fake.portName());
        ASSERT_TRUE(serial.Open());
        window.adapter = std::make_shared<Adapter>(QStringLiteral("fake"), QStringLiteral(" 0x1234"));
        window.adapter->usb = &serial;
    }
    void TearDown() override { serial.Close(); }

    Adapter &adapter() { return *window.adapter; }

    // Queues a command and marks it written, as the sender task does.
    std::shared_ptr<serialCommand> written(const QString &cmd, State state, bool sequence = false)
    {
        auto command = std::make_shared<serialCommand>(cmd, state, sequence);
        window.queue.add(command);
        EXPECT_EQ(window.queue.markHeadSent(), command);
        return command;
    }

    // Clears the window's records and the queue and makes a fresh adapter. No field set by an
    // earlier case can then reach this one.
    void run(const DecodeCase &c)
    {
        SCOPED_TRACE(c.name);
        window.calls.clear();
        window.modesSeen.clear();
        window.scanListsSeen.clear();
        window.queue.removeAll();
        window.adapter = std::make_shared<Adapter>(QStringLiteral("fake"), QStringLiteral(" 0x1234"));
        window.adapter->usb = &serial;
        if (c.arrange)
            c.arrange(adapter(), window);
        written(c.cmd, c.state);

        DebugLogRecorder log;
        MessageBoxRecorder boxes;
        adapter().receiveSerial(c.reply, window);

        // In every case the reply to the written head clears the wait flag, so the sender may
        // write the next command.
        EXPECT_FALSE(window.queue.waitForResponse.load());
        EXPECT_EQ(drain(window.queue), c.queued);
        EXPECT_EQ(window.calls, c.calls);
        QStringList messages = log.messages();
        // The raw reply is checked as the first line and then removed, so logs only lists what the
        // decoder adds.
        EXPECT_EQ(messages.value(0), rxPrefix + c.reply);
        messages.removeFirst();
        EXPECT_EQ(messages, c.logs);
        // No case in the tables may raise a box, including those that send a follow-up query.
        EXPECT_TRUE(boxes.texts.isEmpty());
        if (c.check)
            c.check(adapter(), window);
    }

    FakeAdapter fake;
    Serial serial;
    WatchingWindow window;
};

// --- The frame ---

TEST_F(ReplyDecoder, EmptyQueue_OnlyLogsTheReply)
{
    // With nothing queued, the reply is logged and dropped. Even a mode report leaves
    // operationMode alone and calls nothing on the window.
    DebugLogRecorder log;
    adapter().operationMode = QStringLiteral("IO");
    adapter().receiveSerial(QStringLiteral("-MODE 0 SPI"), window);
    EXPECT_EQ(log.messages(), QStringList{rxPrefix + "-MODE 0 SPI"});
    EXPECT_TRUE(window.calls.isEmpty());
    EXPECT_EQ(adapter().operationMode, "IO");
    EXPECT_EQ(window.queue.size(), 0);
}

TEST_F(ReplyDecoder, UnwrittenHead_IsDecodedButStaysQueued)
{
    // The head is queued but never marked sent.
    auto head =
        std::make_shared<serialCommand>(QStringLiteral("IO2 MODE DIN"), Adapter::stateSetIOpinOpMode2, false);
    window.queue.add(head);
    // The reply is still decoded by the head's state and queues the follow-up query, yet the
    // unwritten head stays in front of it.
    adapter().receiveSerial(QStringLiteral("-OK"), window);
    EXPECT_FALSE(window.queue.waitForResponse.load());
    EXPECT_EQ(drain(window.queue), (QStringList{"IO2 MODE DIN|7", "IO2 MODE ?|12"}));
}

TEST_F(ReplyDecoder, UnwrittenHead_LeavesWaitFlagAlone)
{
    window.queue.add(
        std::make_shared<serialCommand>(QStringLiteral("+LED 1 2 3"), Adapter::stateSetLED, false));
    // The flag set by hand survives the reply, because only a written head's reply clears it.
    window.queue.waitForResponse.store(true);
    adapter().receiveSerial(QStringLiteral("-OK"), window);
    EXPECT_TRUE(window.queue.waitForResponse.load());
    EXPECT_EQ(window.queue.size(), 1);
}

TEST_F(ReplyDecoder, EmptyText_ReleasesWrittenHeadAndDecodesNothing)
{
    written(QStringLiteral("+MODE 0 SPI"), Adapter::stateSetOperationMode);
    // A second command behind the head shows that only the head is taken.
    window.queue.add(std::make_shared<serialCommand>(QStringLiteral("unused"), Adapter::stateNone, false));
    DebugLogRecorder log;
    // An empty reply releases the written head but decodes nothing. Only the bare prefix is
    // logged.
    adapter().receiveSerial(QString(), window);
    EXPECT_FALSE(window.queue.waitForResponse.load());
    // The mode query that a decoded reply would queue is absent.
    EXPECT_EQ(drain(window.queue), QStringList{"unused|37"});
    EXPECT_EQ(log.messages(), QStringList{rxPrefix});
}

TEST_F(ReplyDecoder, WrittenHead_IsTakenOffAndSenderReleased)
{
    written(QStringLiteral("+LED 1 2 3"), Adapter::stateSetLED);
    window.queue.add(
        std::make_shared<serialCommand>(QStringLiteral("IO0 VALUE ?"), Adapter::stateGetIOpinValue0, false));
    adapter().receiveSerial(QStringLiteral("-OK"), window);
    EXPECT_FALSE(window.queue.waitForResponse.load());
    EXPECT_EQ(drain(window.queue), QStringList{"IO0 VALUE ?|21"});
}

TEST_F(ReplyDecoder, PendingWriteTimeout_IsCancelled)
{
    // A long delay keeps the write time-out pending until the reply comes, so the test can see
    // that the reply cancels it.
    serial.writeTimeoutCall().callLater(60000);
    ASSERT_TRUE(serial.writeTimeoutCall().isPending());
    written(QStringLiteral("+LED 1 2 3"), Adapter::stateSetLED);
    adapter().receiveSerial(QStringLiteral("-OK"), window);
    EXPECT_FALSE(serial.writeTimeoutCall().isPending());
}

TEST_F(ReplyDecoder, ActiveSequence_OtherCommandsAreDecodedByState)
{
    auto sequence = std::make_shared<countingSequence>();
    sequence->addCommand(
        std::make_shared<serialCommand>(QStringLiteral("+HWVER"), Adapter::stateGetHWVersion, false));
    sequence->addCommand(
        std::make_shared<serialCommand>(QStringLiteral("+FWVER"), Adapter::stateGetFWVersion, false));
    // sendNextCommand queues the sequence's first command. That command is drained, so the queue
    // holds only what the test writes next.
    sequence->sendNextCommand();
    drain(window.queue);
    adapter().activeSequence = sequence;

    // This command is written with its sequence flag false, so its reply is decoded by state. The
    // decoding queues the mode query, and the active sequence receives nothing.
    written(QStringLiteral("+MODE 0 IO"), Adapter::stateSetOperationMode);
    adapter().receiveSerial(QStringLiteral("-OK"), window);
    EXPECT_TRUE(sequence->responses.isEmpty());
    EXPECT_EQ(drain(window.queue), QStringList{"+MODE 0 ?|2"});
    EXPECT_EQ(adapter().activeSequence, sequence);
}

// The command of a sequence that was replaced while it waited (or of none at
// all): its reply releases it and nothing else, whichever sequence is active.
TEST_F(ReplyDecoder, SequenceCommandNoSequenceAwaits_OnlyReleasesIt)
{
    for (bool otherActive : {false, true}) {
        SCOPED_TRACE(otherActive ? "another sequence waiting" : "no active sequence");
        window.calls.clear();
        auto other = std::make_shared<countingSequence>();
        other->addCommand(
            std::make_shared<serialCommand>(QStringLiteral("+HWVER"), Adapter::stateGetHWVersion, false));
        other->addCommand(
            std::make_shared<serialCommand>(QStringLiteral("+FWVER"), Adapter::stateGetFWVersion, false));
        // Written with the sequence flag set, while either no sequence or an unrelated one is
        // active.
        written(QStringLiteral("+MODE 0 IO"), Adapter::stateSetOperationMode, true);
        adapter().activeSequence = otherActive ? other : nullptr;
        if (otherActive) // its own command waits behind the stray one
            other->sendNextCommand();

        DebugLogRecorder log;
        adapter().receiveSerial(QStringLiteral("-NG"), window);
        EXPECT_FALSE(window.queue.waitForResponse.load());
        // Neither decoded by its state (a mode query would follow) nor handed on.
        EXPECT_EQ(drain(window.queue), otherActive ? QStringList{"+HWVER|1"} : QStringList{});
        EXPECT_TRUE(other->responses.isEmpty());
        // The other sequence has sent its first command and received no reply, so it is still
        // waiting for its own answer.
        EXPECT_EQ(other->sentIndex, otherActive ? 1 : 0);
        EXPECT_TRUE(window.calls.isEmpty());
        // The stray reply is only logged, with the command text, so the release can be seen in the
        // debug output.
        EXPECT_TRUE(
            log.contains(QStringLiteral("receiveSerial: reply to a replaced sequence's command +MODE 0 IO")));
    }
}

TEST_F(ReplyDecoder, SequenceReplies_GoToSequenceWhichIsDroppedWhenComplete)
{
    auto sequence = std::make_shared<countingSequence>();
    auto first =
        std::make_shared<serialCommand>(QStringLiteral("+MODE 0 I2C"), Adapter::stateSetOperationMode, false);
    auto second =
        std::make_shared<serialCommand>(QStringLiteral("+MODE 0 ?"), Adapter::stateGetOperationMode, false);
    // Commands go to the queue through the sequence one at a time. Each reply reaches
    // handleResponse, and countingSequence then queues the next command.
    sequence->addCommand(first);
    sequence->addCommand(second);
    adapter().activeSequence = sequence;
    // Only the first command is queued now. The second follows once the first reply has been
    // handed on.
    sequence->sendNextCommand();

    ASSERT_EQ(window.queue.markHeadSent(), first);
    adapter().receiveSerial(QStringLiteral("-OK"), window);
    // Not decoded by its state: no mode query was queued besides the sequence's own.
    EXPECT_EQ(window.queue.size(), 1);
    EXPECT_EQ(adapter().activeSequence, sequence);

    ASSERT_EQ(window.queue.markHeadSent(), second);
    adapter().receiveSerial(QStringLiteral("-MODE 0 I2C"), window);
    EXPECT_TRUE(window.calls.isEmpty());
    EXPECT_EQ(sequence->responses, (QStringList{"-OK", "-MODE 0 I2C"}));
    // After the last reply is handled, the adapter drops the completed sequence and the queue is
    // empty.
    EXPECT_EQ(adapter().activeSequence, nullptr);
    EXPECT_EQ(window.queue.size(), 0);
}

// A real message box runs an event loop, in which the quiet-gap tick can hand
// on the next reply. The box of a reply opens only once that reply's handling
// has returned, so the next reply is never decoded in the middle of it.
TEST_F(ReplyDecoder, MessageRaisedWhileDecoding_ShowsOnceTheReplyIsHandled)
{
    Serial lost; // the port is gone: the follow-up query cannot open it
    lost.setPort(QStringLiteral("/dev/zelvo-no-such-port"));
    adapter().usb = &lost;
    written(QStringLiteral("+MODE 0 I2C"), Adapter::stateSetOperationMode);
    DebugLogRecorder log;
    QStringList boxes;
    // The handler stands in for a real box's event loop: while the box is up, it feeds the next
    // reply.
    const MessageBox::Handler previous = MessageBox::setHandler([&](const QString &text) {
        boxes << text;
        adapter().receiveSerial(QStringLiteral("-MODE 0 I2C"), window);
    });
    // The -OK to a set-mode command logs success and sends the mode query. That send fails on the
    // missing port and raises the box.
    adapter().receiveSerial(QStringLiteral("-OK"), window);
    MessageBox::setHandler(previous);

    EXPECT_EQ(boxes, QStringList{"Unable to open serial port, please check connection"});
    // The nested reply's line comes after the send error. It was therefore decoded only after the
    // first reply's handling ended, and it raised no second box.
    EXPECT_EQ(log.messages(),
              (QStringList{rxPrefix + "-OK", "receiveSerial: Successful setOperationMode",
                           "zelvo.sendSerial: ERROR = Unable to open serial port, please check "
                           "connection",
                           rxPrefix + "-MODE 0 I2C"}));
}

// --- Device, operating mode and IO pins ---

TEST_F(ReplyDecoder, DeviceAndPinStates_DecodeAsTabled)
{
    // Puts the adapter in SPI mode with the given chip-select row in the window and IO0 already
    // DOUT. The pin-row cases use it to see which rows are not redrawn.
    const auto inSpi = [](int64_t csRow) {
        return [csRow](Adapter &a, WatchingWindow &w) {
            a.operationMode = QStringLiteral("SPI");
            w.spiPinIndex = csRow;
            a.pinOpModeIO0 = Adapter::pinModeDOUT;
        };
    };
    // Set commands answered -OK, in any case or with a trailing blank, queue the matching query. A
    // pin-mode set answered with two -OK lines, with -NG or with a blank is logged and queues
    // nothing. For a mode report, -NG or a short reply gives an empty word to both the layout and
    // the footer.
    const DecodeCase cases[] = {
        {"mode report SPI while IO",
         Adapter::stateGetOperationMode,
         "+MODE 0 ?",
         "-MODE 0 SPI",
         {},
         {"updateTabsBasedOnMode(SPI)", "setModeFooterCaption(Mode: SPI)"},
         {},
         [](Adapter &a, WatchingWindow &) { a.operationMode = QStringLiteral("IO"); },
         [](const Adapter &a, const WatchingWindow &w) {
             // The layout was called while operationMode still read IO, so the new word is stored
             // only after the window call.
             EXPECT_EQ(a.operationMode, "SPI");
             EXPECT_EQ(w.modesSeen, QStringList{"IO"});
         }},
        {"mode report -NG gives empty word",
         Adapter::stateGetOperationMode,
         "+MODE 0 ?",
         "-NG",
         {},
         {"updateTabsBasedOnMode()", "setModeFooterCaption(Mode: )"},
         {},
         {},
         [](const Adapter &a, const WatchingWindow &) { EXPECT_EQ(a.operationMode, ""); }},
        {"mode report short",
         Adapter::stateGetOperationMode,
         "+MODE 0 ?",
         "-MODE 0",
         {},
         {"updateTabsBasedOnMode()", "setModeFooterCaption(Mode: )"},
         {}},
        {"mode set -NG",
         Adapter::stateSetOperationMode,
         "+MODE 0 SPI",
         "-NG",
         {"+MODE 0 ?|2"},
         {},
         {"receiveSerial: Failed to setOperationMode"}},
        {"mode set -OK",
         Adapter::stateSetOperationMode,
         "+MODE 0 SPI",
         "-OK",
         {"+MODE 0 ?|2"},
         {},
         {"receiveSerial: Successful setOperationMode"}},
        {"mode set -ok lower case",
         Adapter::stateSetOperationMode,
         "+MODE 0 SPI",
         "-ok",
         {"+MODE 0 ?|2"},
         {},
         {"receiveSerial: Successful setOperationMode"}},
        {"mode set other", Adapter::stateSetOperationMode, "+MODE 0 SPI", "-OK ", {"+MODE 0 ?|2"}, {}, {}},
        {"LED", Adapter::stateSetLED, "+LED 1 2 3", "-NG", {}, {}, {}},
        {"pin mode set IO3 -OK",
         Adapter::stateSetIOpinOpMode3,
         "IO3 MODE DIN",
         "-OK",
         {"IO3 MODE ?|13"},
         {},
         {}},
        {"pin mode set IO3 two -OK",
         Adapter::stateSetIOpinOpMode3,
         "IO3 MODE DIN",
         "-OK\r\n-OK",
         {},
         {},
         {"receiveSerial: Got an unexpected response to SetIOPinMode3"}},
        {"pin mode set IO0 -NG",
         Adapter::stateSetIOpinOpMode0,
         "IO0 MODE PWM",
         "-NG",
         {},
         {},
         {"receiveSerial: Failed to SetIOPinMode0"}},
        {"pin mode set IO4 empty-ish",
         Adapter::stateSetIOpinOpMode4,
         "IO4 MODE AIN",
         " ",
         {},
         {},
         {"receiveSerial: Got an unexpected response to SetIOPinMode4"}},
        {"pin mode report IO2",
         Adapter::stateGetIOpinOpMode2,
         "IO2 MODE ?",
         "-IO2 MODE DOUT",
         {},
         {"updateIOpinMode(2,DOUT)"},
         {}},
        {"pin mode report IO1 short",
         Adapter::stateGetIOpinOpMode1,
         "IO1 MODE ?",
         "-IO1 MODE",
         {},
         {"updateIOpinMode(1,)"},
         {}},
        {"pin mode report IO4 -NG",
         Adapter::stateGetIOpinOpMode4,
         "IO4 MODE ?",
         "-NG",
         {},
         {"updateIOpinMode(4,Unassigned)"},
         {},
         [](Adapter &a, WatchingWindow &) { a.pinOpModeIO4 = Adapter::pinModeAIN; },
         [](const Adapter &a, const WatchingWindow &) { EXPECT_EQ(a.pinOpModeIO4, Adapter::pinModeNone); }},
        {"chip-select row IO0 not redrawn",
         Adapter::stateGetIOpinOpMode0,
         "IO0 MODE ?",
         "-IO0 MODE DOUT",
         {},
         {},
         {},
         inSpi(0)},
        {"chip-select row IO0 -NG still clears field",
         Adapter::stateGetIOpinOpMode0,
         "IO0 MODE ?",
         "-NG",
         {},
         {},
         {},
         inSpi(0),
         [](const Adapter &a, const WatchingWindow &) { EXPECT_EQ(a.pinOpModeIO0, Adapter::pinModeNone); }},
        {"IO0 redrawn when chip select is IO1",
         Adapter::stateGetIOpinOpMode0,
         "IO0 MODE ?",
         "-IO0 MODE DIN",
         {},
         {"updateIOpinMode(0,DIN)"},
         {},
         inSpi(1)},
        {"IO1 not redrawn when chip select is IO1",
         Adapter::stateGetIOpinOpMode1,
         "IO1 MODE ?",
         "-IO1 MODE DOUT",
         {},
         {},
         {},
         inSpi(1)},
        {"IO1 redrawn with no chip-select row",
         Adapter::stateGetIOpinOpMode1,
         "IO1 MODE ?",
         "-IO1 MODE DOUT",
         {},
         {"updateIOpinMode(1,DOUT)"},
         {},
         inSpi(-1)},
        {"IO2 passed on in SPI mode",
         Adapter::stateGetIOpinOpMode2,
         "IO2 MODE ?",
         "-IO2 MODE DIN",
         {},
         {"updateIOpinMode(2,DIN)"},
         {},
         [](Adapter &a, WatchingWindow &) { a.operationMode = QStringLiteral("SPI"); }},
        {"disconnect command", Adapter::stateDisconnect, "+RESET", "-OK", {}, {}, {}},
        {"pin value set", Adapter::stateSetIOpinValue2, "IO2 VALUE HIGH", "-NG", {}, {}, {}},
        {"pin value report IO3",
         Adapter::stateGetIOpinValue3,
         "IO3 VALUE ?",
         "-IO3 VALUE HIGH",
         {},
         {"updateIOPinValue(3,HIGH)"},
         {}},
        {"pin value report eleven characters",
         Adapter::stateGetIOpinValue1,
         "IO1 VALUE ?",
         "-IO1 VALUE ",
         {},
         {"updateIOPinValue(1,)"},
         {}},
        {"pin value report IO0 -NG",
         Adapter::stateGetIOpinValue0,
         "IO0 VALUE ?",
         "-NG",
         {},
         {},
         {"receiveSerial: Failed to GetIOPinValue0"}},
        {"PWM frequency set", Adapter::stateSetIOpinPWMFreq4, "IO4 PWMFREQ 1000", "-NG", {}, {}, {}},
        {"state none", Adapter::stateNone, "None", "-OK", {}, {}, {}},
        {"firmware query outside its sequence",
         Adapter::stateGetFWVersion,
         "+FWVER",
         "-FWVER 1.0",
         {},
         {},
         {}},
        {"hardware query outside its sequence", Adapter::stateGetHWVersion, "+HWVER", "-NG", {}, {}, {}},
    };
    // The cases share the fixture's port, while run() rebuilds the adapter and clears the window
    // records between them.
    for (const DecodeCase &c : cases)
        run(c);
}

// --- I2C ---

TEST_F(ReplyDecoder, I2CStates_DecodeAsTabled)
{
    // Check hooks that compare the adapter's stored I2C clock, or its received bytes, after
    // decoding.
    const auto checkClock = [](int64_t expected) {
        return [expected](const Adapter &a, const WatchingWindow &) { EXPECT_EQ(a.i2c0FreqKHz, expected); };
    };
    const auto checkReceived = [](std::optional<QStringList> expected) {
        return
            [expected](const Adapter &a, const WatchingWindow &) { EXPECT_EQ(a.receivedBytesI2C, expected); };
    };
    // Seeds an earlier read, so cases show whether a reply replaces it or leaves it as it was.
    const auto previousRead = [](Adapter &a, WatchingWindow &) { a.receivedBytesI2C = QStringList{"0xEE"}; };
    // Clock reports are passed to the panel as given and clamped to the int64 range. -OK reads as
    // 0, and -NG keeps the 400 already held. A clock set queues its query for any reply but -NG,
    // while a pull-up set queues only for -ok/-OK. Pull-up reports accept either case but not a
    // trailing blank. In a one-address scan the NG word wins over OK.
    const DecodeCase cases[] = {
        {"clock report",
         Adapter::stateGetI2CFrequency,
         "I2C0 CLK ?",
         "-I2C0 CLK 400000",
         {},
         {"updateI2CPanel(CLK,400000)"},
         {},
         {},
         checkClock(400000)},
        {"clock report -OK reads 0",
         Adapter::stateGetI2CFrequency,
         "I2C0 CLK ?",
         "-OK",
         {},
         {"updateI2CPanel(CLK,0)"},
         {},
         {},
         checkClock(0)},
        {"clock report -NG",
         Adapter::stateGetI2CFrequency,
         "I2C0 CLK ?",
         "-NG",
         {},
         {},
         {"receiveSerial: Failed to GetI2CFrequency"},
         {},
         checkClock(400)},
        {"clock report saturates",
         Adapter::stateGetI2CFrequency,
         "I2C0 CLK ?",
         "-I2C0 CLK 99999999999999999999999",
         {},
         {"updateI2CPanel(CLK,9223372036854775807)"},
         {},
         {},
         checkClock(std::numeric_limits<int64_t>::max())},
        {"clock report saturates below",
         Adapter::stateGetI2CFrequency,
         "I2C0 CLK ?",
         "-I2C0 CLK -1e300",
         {},
         {"updateI2CPanel(CLK,-9223372036854775808)"},
         {},
         {},
         checkClock(std::numeric_limits<int64_t>::min())},
        {"clock set -OK", Adapter::stateSetI2CFrequency, "I2C0 CLK 100000", "-OK", {"I2C0 CLK ?|31"}, {}, {}},
        {"clock set other", Adapter::stateSetI2CFrequency, "I2C0 CLK 100000", "?", {"I2C0 CLK ?|31"}, {}, {}},
        {"clock set -NG",
         Adapter::stateSetI2CFrequency,
         "I2C0 CLK 100000",
         "-NG",
         {},
         {},
         {"receiveSerial: Failed to SetI2CFrequency"}},
        {"pull-ups enabled",
         Adapter::stateGetI2CPullUps,
         "I2C0 PULL ?",
         "-I2C0 PULL ENABLED",
         {},
         {"updateI2CPanel(PULL,1)"},
         {},
         {},
         [](const Adapter &a, const WatchingWindow &) { EXPECT_EQ(a.i2c0PullEnabled, 1); }},
        {"pull-ups disabled lower case",
         Adapter::stateGetI2CPullUps,
         "I2C0 PULL ?",
         "-i2c0 pull disabled",
         {},
         {"updateI2CPanel(PULL,0)"},
         {},
         [](Adapter &a, WatchingWindow &) { a.i2c0PullEnabled = 1; },
         [](const Adapter &a, const WatchingWindow &) { EXPECT_EQ(a.i2c0PullEnabled, 0); }},
        {"pull-ups with trailing blank",
         Adapter::stateGetI2CPullUps,
         "I2C0 PULL ?",
         "-I2C0 PULL ENABLED ",
         {},
         {},
         {}},
        {"pull-ups report -NG",
         Adapter::stateGetI2CPullUps,
         "I2C0 PULL ?",
         "-NG",
         {},
         {},
         {"receiveSerial: Failed to GetI2CPullUps"}},
        {"pull-ups set -ok", Adapter::stateSetI2CPullUps, "I2C0 PULL EN", "-ok", {"I2C0 PULL ?|33"}, {}, {}},
        {"pull-ups set other", Adapter::stateSetI2CPullUps, "I2C0 PULL EN", "-OK-OK", {}, {}, {}},
        {"pull-ups set -NG",
         Adapter::stateSetI2CPullUps,
         "I2C0 PULL EN",
         "-NG",
         {},
         {},
         {"receiveSerial: Failed to SetI2CPullUps"}},
        {"scan one address found",
         Adapter::stateScanI2CTargetAddress,
         "I2C0 SCAN 0x50",
         "-I2C0 SCAN 0x50 OK",
         {},
         {"updateI2CPanel(SCAN,1)"},
         {"receiveSerial: scanI2CTargetAddress OK"}},
        {"scan one address not found",
         Adapter::stateScanI2CTargetAddress,
         "I2C0 SCAN 0x50",
         "-I2C0 SCAN 0x50 NG",
         {},
         {"updateI2CPanel(SCAN,0)"},
         {"receiveSerial: scanI2CTargetAddress NG"}},
        {"scan one address both words",
         Adapter::stateScanI2CTargetAddress,
         "I2C0 SCAN 0x50",
         "-NG OK",
         {},
         {"updateI2CPanel(SCAN,0)"},
         {"receiveSerial: scanI2CTargetAddress NG"}},
        {"scan one address -NG",
         Adapter::stateScanI2CTargetAddress,
         "I2C0 SCAN 0x50",
         "-NG",
         {},
         {},
         {"receiveSerial: Failed to scanI2CTargetAddress"}},
        {"scan one address other",
         Adapter::stateScanI2CTargetAddress,
         "I2C0 SCAN 0x50",
         "-I2C0 SCAN",
         {},
         {},
         {}},
        {"bus scan two devices",
         Adapter::stateScanI2CEntireBus,
         "I2C0 SCAN",
         "-I2C0 SCAN 0x50 OK\r\n-I2C0 SCAN 0x68 OK\r\n-I2C0 SCAN OK",
         {},
         {"updateI2CPanel(SCANCOMPLETE,1)"},
         {},
         [](Adapter &a, WatchingWindow &) { a.scanDeviceList.emplace(); },
         [](const Adapter &a, const WatchingWindow &w) {
             // Both addresses were stored before the completion line reached the panel.
             EXPECT_EQ(a.scanDeviceList, (QStringList{"0x50", "0x68"}));
             EXPECT_EQ(w.scanListsSeen, QStringList{"0x50,0x68"});
         }},
        {"bus scan complete before addresses",
         Adapter::stateScanI2CEntireBus,
         "I2C0 SCAN",
         "-I2C0 SCAN OK\r\n-I2C0 SCAN 0x20 OK",
         {},
         {"updateI2CPanel(SCANCOMPLETE,1)"},
         {},
         [](Adapter &a, WatchingWindow &) { a.scanDeviceList.emplace(); },
         [](const Adapter &a, const WatchingWindow &w) {
             // The completion section came first, so the panel saw an empty list. The later
             // address was added only after that.
             EXPECT_EQ(a.scanDeviceList, QStringList{"0x20"});
             EXPECT_EQ(w.scanListsSeen, QStringList{""});
         }},
        {"bus scan bare -NG",
         Adapter::stateScanI2CEntireBus,
         "I2C0 SCAN",
         "-NG",
         {},
         {},
         {},
         {},
         [](const Adapter &a, const WatchingWindow &) { EXPECT_FALSE(a.scanDeviceList.has_value()); }},
        {"bus scan -NG section",
         Adapter::stateScanI2CEntireBus,
         "I2C0 SCAN",
         "-NG-I2C0 SCAN OK",
         {},
         {"updateI2CPanel(SCANCOMPLETE,1)"},
         {"receiveSerial: Failed to scanI2CEntireBus"}},
        {"bus scan short section appends empty",
         Adapter::stateScanI2CEntireBus,
         "I2C0 SCAN",
         "-I2C0OK",
         {},
         {},
         {},
         {},
         [](const Adapter &a, const WatchingWindow &) { EXPECT_EQ(a.scanDeviceList, QStringList{""}); }},
        {"bus scan keeps growing",
         Adapter::stateScanI2CEntireBus,
         "I2C0 SCAN",
         "-I2C0 SCAN 0x51 OK",
         {},
         {},
         {},
         [](Adapter &a, WatchingWindow &) { a.scanDeviceList = QStringList{"0x50"}; },
         [](const Adapter &a, const WatchingWindow &) {
             // An existing list is appended to, not replaced.
             EXPECT_EQ(a.scanDeviceList, (QStringList{"0x50", "0x51"}));
         }},
        {"read two bytes",
         Adapter::stateRequestBytesI2C,
         "I2C0 REQ 0x50 2",
         "-I2C0 RXD 0x01 0x02",
         {},
         {"updateI2CPanel(RXDBytes,1)"},
         {},
         previousRead,
         checkReceived(QStringList{"0x01", "0x02"})},
        {"read nothing",
         Adapter::stateRequestBytesI2C,
         "I2C0 REQ 0x50 2",
         "-I2C0 RXD ",
         {},
         {"updateI2CPanel(RXDBytes,0)"},
         {},
         previousRead,
         checkReceived(QStringList{})},
        {"read two blanks",
         Adapter::stateRequestBytesI2C,
         "I2C0 REQ 0x50 3",
         "-I2C0 RXD 0x01  0x02",
         {},
         {"updateI2CPanel(RXDBytes,1)"},
         {},
         {},
         checkReceived(QStringList{"0x01", "", "0x02"})},
        {"read -NG",
         Adapter::stateRequestBytesI2C,
         "I2C0 REQ 0x50 2",
         "-NG",
         {},
         {},
         {"receiveSerial: Failed to requestBytesI2C"},
         previousRead,
         checkReceived(QStringList{"0xEE"})},
        {"read other",
         Adapter::stateRequestBytesI2C,
         "I2C0 REQ 0x50 2",
         "-OK",
         {},
         {},
         {},
         previousRead,
         checkReceived(QStringList{"0xEE"})},
        {"write acknowledged",
         Adapter::stateWriteI2C,
         "I2C0 WRITE 0x10",
         "-OK",
         {},
         {"updateI2CPanel(TXDBytes,1)"},
         {"Logging WriteI2C"},
         {},
         [](const Adapter &a, const WatchingWindow &) { EXPECT_EQ(a.sentBytesI2C, QStringList{"0x10"}); }},
        {"write refused",
         Adapter::stateWriteI2C,
         "I2C0 WRITE 0x10",
         "-NG",
         {},
         {"updateI2CPanel(TXDBytes,0)"},
         {"receiveSerial: Failed to writeI2C"},
         {},
         [](const Adapter &a, const WatchingWindow &) { EXPECT_FALSE(a.sentBytesI2C.has_value()); }},
        {"write of a two-word command", Adapter::stateWriteI2C, "I2C0 WRITE", "-OK", {}, {}, {}},
        {"write other reply", Adapter::stateWriteI2C, "I2C0 WRITE 0x10", "-I2C0 OK", {}, {}, {}},
        {"start", Adapter::stateStartI2C, "I2C0 START 0x50", "-NG", {}, {}, {}},
        {"end", Adapter::stateEndI2C, "I2C0 END R ", "-NG", {}, {}, {}},
    };
    for (const DecodeCase &c : cases)
        run(c);
}

// --- Buffer and SPI ---

TEST_F(ReplyDecoder, BufferAndSPIStates_DecodeAsTabled)
{
    // Check hooks for the stored SPI clock and bit order.
    const auto checkSpiClock = [](int64_t expected) {
        return [expected](const Adapter &a, const WatchingWindow &) { EXPECT_EQ(a.spi0FreqKHz, expected); };
    };
    const auto checkLsb = [](int64_t expected) {
        return [expected](const Adapter &a, const WatchingWindow &) { EXPECT_EQ(a.spi0LSBFirst, expected); };
    };
    // Seeds LSB-first, so a MSB reply must reset it to 0 while -NG and other replies must keep it.
    const auto lsbSet = [](Adapter &a, WatchingWindow &) { a.spi0LSBFirst = 1; };
    // SPI clock reports are stored in kHz, as the hertz value divided by 1000 and truncated: 999
    // gives 0 and 12000000 gives 12000. Overflow is clamped to int64. The bit-order call passes 1
    // for either order and 0 on -NG. A buffer write logs success for any reply but -NG. State
    // values outside the named states are ignored without error.
    const DecodeCase cases[] = {
        {"buffer clear", Adapter::stateBufferClear, "BUF0 CLEAR", "-NG", {}, {}, {}},
        {"buffer write -NG",
         Adapter::stateBufferWrite,
         "BUF0 WRITE 0 1",
         "-NG",
         {},
         {},
         {"receiveSerial: Failed to writeBuffer"}},
        {"buffer write other",
         Adapter::stateBufferWrite,
         "BUF0 WRITE 0 1",
         "x",
         {},
         {},
         {"receivedSerial: Success writeBuffer"}},
        {"bit order set -OK",
         Adapter::stateSetSPIBitOrder,
         "SPI0 ORDER LSB",
         "-OK",
         {"SPI0 ORDER ?|45"},
         {},
         {}},
        {"bit order set -NG",
         Adapter::stateSetSPIBitOrder,
         "SPI0 ORDER LSB",
         "-NG",
         {},
         {},
         {"receiveSerial: Failed to setSPIBitOrder"}},
        {"bit order set other", Adapter::stateSetSPIBitOrder, "SPI0 ORDER LSB", "-OK\r\n-OK", {}, {}, {}},
        {"bit order MSB",
         Adapter::stateGetSPIBitOrder,
         "SPI0 ORDER ?",
         "-SPI0 ORDER MSBFIRST",
         {},
         {"updateSPIPanel(BITORDER,1)"},
         {},
         lsbSet,
         checkLsb(0)},
        {"bit order LSB",
         Adapter::stateGetSPIBitOrder,
         "SPI0 ORDER ?",
         "-SPI0 ORDER LSBFIRST",
         {},
         {"updateSPIPanel(BITORDER,1)"},
         {},
         {},
         checkLsb(1)},
        {"bit order -NG",
         Adapter::stateGetSPIBitOrder,
         "SPI0 ORDER ?",
         "-NG",
         {},
         {"updateSPIPanel(BITORDER,0)"},
         {"receiveSerial: Failed to getSPIBitOrder"},
         lsbSet,
         checkLsb(1)},
        {"bit order other",
         Adapter::stateGetSPIBitOrder,
         "SPI0 ORDER ?",
         "-SPI0 ORDER",
         {},
         {},
         {},
         lsbSet,
         checkLsb(1)},
        {"SPI clock 1000 Hz",
         Adapter::stateGetSPIFrequency,
         "SPI0 CLK ?",
         "-SPI0 CLK 1000",
         {},
         {"updateSPIPanel(CLK,1)"},
         {},
         {},
         checkSpiClock(1)},
        {"SPI clock truncated",
         Adapter::stateGetSPIFrequency,
         "SPI0 CLK ?",
         "-SPI0 CLK 999",
         {},
         {"updateSPIPanel(CLK,0)"},
         {},
         {},
         checkSpiClock(0)},
        {"SPI clock 12 MHz",
         Adapter::stateGetSPIFrequency,
         "SPI0 CLK ?",
         "-SPI0 CLK 12000000",
         {},
         {"updateSPIPanel(CLK,12000)"},
         {},
         {},
         checkSpiClock(12000)},
        {"SPI clock saturates",
         Adapter::stateGetSPIFrequency,
         "SPI0 CLK ?",
         "-SPI0 CLK 1e300",
         {},
         {"updateSPIPanel(CLK,9223372036854775807)"},
         {},
         {},
         checkSpiClock(std::numeric_limits<int64_t>::max())},
        {"SPI clock -NG",
         Adapter::stateGetSPIFrequency,
         "SPI0 CLK ?",
         "-NG",
         {},
         {},
         {"receiveSerial: Failed to GetSPIFrequency"},
         {},
         checkSpiClock(0)},
        {"SPI clock set -OK",
         Adapter::stateSetSPIFrequency,
         "SPI0 CLK 1000000",
         "-OK",
         {"SPI0 CLK ?|48"},
         {},
         {}},
        {"SPI clock set -NG",
         Adapter::stateSetSPIFrequency,
         "SPI0 CLK 1000000",
         "-NG",
         {},
         {},
         {"receiveSerial: Failed to setSPIFrequency"}},
        {"bits per transfer",
         Adapter::stateGetSPITXBits,
         "SPI0 TXBITS ?",
         "-SPI0 TXBITS 16",
         {},
         {"updateSPIPanel(BITSPERTRANSFER,16)"},
         {}},
        {"bits per transfer -NG",
         Adapter::stateGetSPITXBits,
         "SPI0 TXBITS ?",
         "-NG",
         {},
         {},
         {"receiveSerial: Failed to getSPITXBits"}},
        {"SPI mode",
         Adapter::stateGetSPIMode,
         "SPI0 MODE ?",
         "-SPI0 MODE 3",
         {},
         {"updateSPIPanel(MODE,3)"},
         {}},
        {"SPI mode -OK reads 0",
         Adapter::stateGetSPIMode,
         "SPI0 MODE ?",
         "-OK",
         {},
         {"updateSPIPanel(MODE,0)"},
         {}},
        {"SPI mode -NG",
         Adapter::stateGetSPIMode,
         "SPI0 MODE ?",
         "-NG",
         {},
         {},
         {"receiveSerial: Failed to getSPIMode"}},
        {"buffer read -NG",
         Adapter::stateBufferRead,
         "BUF0 READ 2",
         "-NG",
         {},
         {},
         {"receiveSerial: Failed to readBuffer"}},
        {"bits per transfer set", Adapter::stateSetSPITXBits, "SPI0 TXBITS 8", "-NG", {}, {}, {}},
        {"SPI mode set", Adapter::stateSetSPIMode, "SPI0 MODE 1", "-NG", {}, {}, {}},
        {"transfer", Adapter::stateTransferSPI, "SPI0 TRANSFER 2", "-OK", {}, {}, {}},
        {"chip select low", Adapter::stateSetCSPinLow, "IO0 VALUE LOW", "-NG", {}, {}, {}},
        {"chip select high", Adapter::stateSetCSPinHigh, "IO0 VALUE HIGH", "-OK", {}, {}, {}},
        {"SPI begin", Adapter::stateBeginSPI, "SPI0 BEGIN", "-NG", {}, {}, {}},
        {"SPI end", Adapter::stateEndSPI, "SPI0 END", "-OK", {}, {}, {}},
        {"value past the last state", static_cast<State>(99), "x", "-OK", {}, {}, {}},
        {"negative value", static_cast<State>(-1), "x", "-NG", {}, {}, {}},
    };
    // Each case runs through run(), which rebuilds the adapter first.
    for (const DecodeCase &c : cases)
        run(c);
}

TEST_F(ReplyDecoder, BufferRead_AppendsSPILogEntryAndScrolls)
{
    // Row 1 appears as SS1/IO1 in each entry's CS line, and the transfer text appears in its TX
    // line.
    window.spiPinIndex = 1;
    window.spiTransfer = QStringLiteral("0x01 0x02");
    // The scroll position grows by five per entry, because each entry takes five lines of the log.
    const struct
    {
        QString reply;
        QString rx;
        int64_t scroll;
    } replies[] = {
        {"-BUF0 0xAA 0xBB", "0xAA 0xBB", 0}, // the entry ends on line 5
        {"-BUF0", "", 5},                    // a reply of six characters or fewer
        // A line break of the reply is written as a blank: the entry keeps its five lines.
        {"-BUF0 0x01\r\n-OK", "0x01 -OK", 10},
    };
    QString expectedLog;
    for (const auto &r : replies) {
        written(QStringLiteral("BUF0 READ 2"), Adapter::stateBufferRead);
        window.calls.clear();
        adapter().receiveSerial(r.reply, window);
        // Each reply makes exactly two window calls, and the scroll is the second.
        ASSERT_EQ(window.calls.size(), 2);
        EXPECT_EQ(window.calls[1], QStringLiteral("spiLogSetScrollPosition(%1)").arg(r.scroll));
        // Only the text this reply added is checked, by skipping the part of the log already seen.
        const QString entry = window.spiLog.mid(expectedLog.size());
        const QStringList lines = entry.split(QStringLiteral("\r\n"));
        ASSERT_GE(lines.size(), 5) << entry.toStdString();
        EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Time: ")));
        EXPECT_GT(lines[0].size(), 6);
        EXPECT_EQ(lines[1], "CS: SS1/IO1");
        EXPECT_EQ(lines[2], "TX (MOSI): 0x01 0x02");
        // RX is the reply after its first six characters: "-BUF0 0xAA 0xBB" gives "0xAA 0xBB". The
        // entry ends with a blank line.
        EXPECT_TRUE(entry.endsWith(QStringLiteral("RX (MISO): ") + r.rx + QStringLiteral("\r\n\r\n")));
        expectedLog = window.spiLog;
    }
}

// Line breaks in the transfer text or the answer would split an entry's lines,
// and the export would lose the entry's RX value: each becomes one blank.
TEST_F(ReplyDecoder, BufferRead_LineBreaksInTheValues_BecomeBlanks)
{
    // CR, LF, CR LF and the Unicode line and paragraph separators each become one blank, in TX and
    // RX alike. A tab is left as it is.
    const struct
    {
        const char *name;
        QString transfer;
        QString reply;
        QString tx;
        QString rx;
    } cases[] = {
        {"LF in TX", "0x01\n0x02", "-BUF0 0xAA", "0x01 0x02", "0xAA"},
        {"CR LF in TX", "0x01\r\n0x02", "-BUF0 0xAA", "0x01 0x02", "0xAA"},
        {"lone CR in TX", "0x01\r0x02", "-BUF0 0xAA", "0x01 0x02", "0xAA"},
        {"trailing LF in TX", "0x01\n", "-BUF0 0xAA", "0x01 ", "0xAA"},
        {"empty lines in TX", "\n\n0x01", "-BUF0 0xAA", "  0x01", "0xAA"},
        {"Unicode separators in TX", QStringLiteral("1\u20282\u20293"), "-BUF0 0xAA", "1 2 3", "0xAA"},
        {"LF in RX", "0x01", "-BUF0 0xAA\n0xBB", "0x01", "0xAA 0xBB"},
        {"CR LF at the end of RX", "0x01", "-BUF0 0xAA\r\n", "0x01", "0xAA "},
        {"tab stays", "0x01\t0x02", "-BUF0 0xAA", "0x01\t0x02", "0xAA"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        window.spiLog.clear();
        window.spiTransfer = c.transfer;
        written(QStringLiteral("BUF0 READ 1"), Adapter::stateBufferRead);
        adapter().receiveSerial(c.reply, window);
        const QStringList lines = window.spiLog.split(QStringLiteral("\r\n"));
        // Exactly six pieces: the four text lines, then the two empty pieces left by the entry's
        // closing line ends.
        ASSERT_EQ(lines.size(), 6) << window.spiLog.toStdString();
        EXPECT_EQ(lines[2], QStringLiteral("TX (MOSI): ") + c.tx);
        EXPECT_EQ(lines[3], QStringLiteral("RX (MISO): ") + c.rx);
        EXPECT_EQ(lines[4], QString());
        EXPECT_EQ(lines[5], QString());
    }
}

// Odd, short and run-together texts never crash, whatever the answered command.
TEST_F(ReplyDecoder, MalformedReplies_AtEveryState_AreHandled)
{
    // A lone dash, a line end alone, run-together and oversized texts, a clock value with an &h
    // prefix, and non-ASCII text that includes a null character.
    const QString replies[] = {
        QStringLiteral("-"),
        QStringLiteral("\r\n"),
        QStringLiteral("-NG-NG"),
        QStringLiteral("-I2C0"),
        QStringLiteral("-I2C0-I2C0-I2C0"),
        QStringLiteral("-I2C0 RXD"),
        QStringLiteral("-OK\r\n-OK\r\n-I2C0 RXD 01\r\n-NG"),
        QStringLiteral("-I2C0 SCAN 0x50 OK\r\n-I2C0 SCAN OK\r\n-NG"),
        QString(300, u'9'),
        QStringLiteral("-SPI0 CLK &hFFFFFFFFFFFFFFFFFF"),
        QStringLiteral("-\u00e9\u00e8 \U0001F600 \u0000"),
    };
    MessageBoxRecorder boxes;
    // Every integer state from -1 through stateCount is paired with every reply.
    for (int64_t state = -1; state <= Adapter::stateCount; ++state) {
        for (const QString &reply : replies) {
            window.queue.removeAll();
            // The same write command is used for every state, so only the state decides how the
            // reply is decoded.
            written(QStringLiteral("I2C0 WRITE 0x01 0x02"), static_cast<State>(state));
            adapter().receiveSerial(reply, window);
            // Even a malformed reply releases the written head.
            EXPECT_FALSE(window.queue.waitForResponse.load());
        }
    }
    // Follow-up queries went to the queue and nowhere else.
    EXPECT_TRUE(boxes.texts.isEmpty());
}

// Several replies for one command decode as one reply to the head command; the
// answer that comes later for the head is taken for the command behind it.
TEST_F(ReplyDecoder, BurstOfReplies_IsDecodedForTheHeadOnly)
{
    written(QStringLiteral("I2C0 REQ 0x50 1"), Adapter::stateRequestBytesI2C);
    window.queue.add(
        std::make_shared<serialCommand>(QStringLiteral("I2C0 CLK ?"), Adapter::stateGetI2CFrequency, false));
    // The two replies arrive as one text. RXD decoding takes everything after its prefix and
    // splits it at blanks, so the line break and the clock reply end up among the received bytes.
    adapter().receiveSerial(QStringLiteral("-I2C0 RXD 0x01\r\n-I2C0 CLK 100000"), window);
    EXPECT_EQ(window.calls, QStringList{"updateI2CPanel(RXDBytes,1)"});
    EXPECT_EQ(adapter().receivedBytesI2C, (QStringList{"0x01\r\n-I2C0", "CLK", "100000"}));
    // The clock keeps its 400, because the clock reply was never decoded as one.
    EXPECT_EQ(adapter().i2c0FreqKHz, 400);
    // The clock query is still queued, unwritten, for the sender.
    EXPECT_EQ(window.queue.size(), 1);
    EXPECT_FALSE(window.queue.peek()->sent.load());
}

} // namespace

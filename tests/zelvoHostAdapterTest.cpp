/*
 * Tests of zelvoHostAdapter that pin down the exact text and state each command builder queues,
 * when a builder queues nothing, and how sendSerial, sendSerialSeries, connect and disconnect
 * behave when the serial object is absent or its port will not open. Most tests build an
 * AdapterRig and skip when it reports no pseudo-terminal. The rest pair a FakeWindow with a Serial
 * bound to an unopenable port name. Recorders for debug log lines, message box texts and sleeps
 * capture the side effects, which each test compares with expected lists.
 */
#include "protocol/serialCommand.h"
#include "protocol/zelvoHostAdapter.h"
#include "runtime/Serial.h"
#include "support/AdapterRig.h"
#include "support/DebugLogRecorder.h"
#include "support/EventLoopWait.h"
#include "support/FakeWindow.h"
#include "support/MessageBoxRecorder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

namespace {
using Z = zelvoHostAdapter;
using Lines = std::vector<AdapterRig::QueuedLine>;

// Expected word for word both as the message box text and as the tail of the error log line
// whenever a port fails to open.
const QString unableToOpen = QStringLiteral("Unable to open serial port, please check connection");

// Pause lengths in milliseconds, in call order. They live at file scope and so outlast a test,
// which is why SleepRecorder clears them when it installs itself.
std::vector<int64_t> sleeps;
void recordSleep(int64_t ms)
{
    sleeps.push_back(ms);
}

// Installs the recording sleeper for one test.
struct SleepRecorder
{
    // Clearing before installing means a test sees only its own pauses. The sleeper that
    // setSleeper hands back is kept so that it can be restored.
    SleepRecorder()
    {
        sleeps.clear();
        previous = Z::setSleeper(&recordSleep);
    }
    // Restoring on scope exit puts the earlier sleeper back even when an expectation in the test
    // has failed.
    ~SleepRecorder() { Z::setSleeper(previous); }
    Z::Sleeper previous;
};
} // namespace

// A fresh adapter keeps port and guid as given, including the guid's leading blank. Versions read
// "unknown", I2C is 400 kHz with pulls off, SPI fields are zero, and there are no byte lists, no
// usb and no active sequence.
TEST(zelvoHostAdapter, NewObject_HasInitialModel)
{
    const zelvoHostAdapter adapter(QStringLiteral("/dev/ttyACM0"), QStringLiteral(" 0x1234"));
    EXPECT_EQ(adapter.port, "/dev/ttyACM0");
    EXPECT_EQ(adapter.guid, " 0x1234");
    EXPECT_EQ(adapter.getFWVersion(), "unknown");
    EXPECT_EQ(adapter.getHWVersion(), "unknown");
    EXPECT_EQ(adapter.i2c0FreqKHz, 400);
    EXPECT_EQ(adapter.i2c0PullEnabled, 0);
    EXPECT_EQ(adapter.operationMode, "None");
    EXPECT_EQ(adapter.pinOpModeIO4, Z::pinModeNone);
    EXPECT_FALSE(adapter.receivedBytesI2C.has_value());
    EXPECT_FALSE(adapter.scanDeviceList.has_value());
    EXPECT_FALSE(adapter.sentBytesI2C.has_value());
    EXPECT_EQ(adapter.sentMessage, "none");
    EXPECT_EQ(adapter.spi0FreqKHz, 0);
    EXPECT_EQ(adapter.spi0LSBFirst, 0);
    EXPECT_EQ(adapter.usb, nullptr);
    EXPECT_EQ(adapter.activeSequence, nullptr);
}

// The numeric values of the state enum are fixed, so inserting or reordering states breaks this
// test. stateNone sits at 37, just before stateRequestBytesI2C at 38, and stateCount is 58, one
// past stateBufferRead at 57.
TEST(zelvoHostAdapter, StateValues_AreFixed)
{
    EXPECT_EQ(Z::stateGetFWVersion, 0);
    EXPECT_EQ(Z::stateDisconnect, 15);
    EXPECT_EQ(Z::stateGetI2CFrequency, 31);
    EXPECT_EQ(Z::stateNone, 37);
    EXPECT_EQ(Z::stateRequestBytesI2C, 38);
    EXPECT_EQ(Z::stateBufferRead, 57);
    EXPECT_EQ(Z::stateCount, 58);
    EXPECT_EQ(Z::pinModeAOUT, 5);
}

TEST(zelvoHostAdapter, CommandBuilders_QueueExactLines)
{
    // Each case runs one call on a fresh adapter and lists the exact (text, state) pairs it must
    // queue. An empty list means the call must queue nothing.
    struct Case
    {
        const char *name;
        std::function<void(Z &)> call;
        // The frequency cases show that the kHz value gets three zeros appended as text: 400 gives
        // 400000, 12000 gives 12000000, but 0 gives 0000. The count in I2C0 WRITE BUF0 follows the
        // blank-separated fields, so "0x01 0x02" counts 2 while the same bytes with two blanks
        // count 3. The repeated-start flag adds R to I2C0 END.
        Lines expected;
    };
    // The 8-bit register read writes only the low register byte, while the 16-bit form writes high
    // and then low. Both end with "I2C0 END R " with its trailing blank. A count of "0" is still
    // sent, but an empty address or empty count queues nothing, and setLED returns false even
    // though its line is queued.
    const std::vector<Case> cases = {
        {"getI2CFrequencyKHz",
         [](Z &z) { z.getI2CFrequencyKHz(); },
         {{"I2C0 CLK ?", Z::stateGetI2CFrequency}}},
        {"getI2CPullUps", [](Z &z) { z.getI2CPullUps(); }, {{"I2C0 PULL ?", Z::stateGetI2CPullUps}}},
        {"getIOpinOpMode 0", [](Z &z) { z.getIOpinOpMode(0); }, {{"IO0 MODE ?", Z::stateGetIOpinOpMode0}}},
        {"getIOpinOpMode 4", [](Z &z) { z.getIOpinOpMode(4); }, {{"IO4 MODE ?", Z::stateGetIOpinOpMode4}}},
        {"getIOpinValue 3", [](Z &z) { z.getIOpinValue(3); }, {{"IO3 VALUE ?", Z::stateGetIOpinValue3}}},
        {"getOperationMode", [](Z &z) { z.getOperationMode(); }, {{"+MODE 0 ?", Z::stateGetOperationMode}}},
        {"getSPIBitOrder", [](Z &z) { z.getSPIBitOrder(); }, {{"SPI0 ORDER ?", Z::stateGetSPIBitOrder}}},
        {"getSPIFrequencyKHz",
         [](Z &z) { z.getSPIFrequencyKHz(); },
         {{"SPI0 CLK ?", Z::stateGetSPIFrequency}}},
        {"getSPIMode", [](Z &z) { z.getSPIMode(); }, {{"SPI0 MODE ?", Z::stateGetSPIMode}}},
        {"getSPITXBits", [](Z &z) { z.getSPITXBits(); }, {{"SPI0 TXBITS ?", Z::stateGetSPITXBits}}},
        {"setI2CFrequencyKHz 400",
         [](Z &z) { z.setI2CFrequencyKHz(400); },
         {{"I2C0 CLK 400000", Z::stateSetI2CFrequency}}},
        {"setI2CFrequencyKHz 0",
         [](Z &z) { z.setI2CFrequencyKHz(0); },
         {{"I2C0 CLK 0000", Z::stateSetI2CFrequency}}},
        {"setI2CPullUps EN", [](Z &z) { z.setI2CPullUps("EN"); }, {{"I2C0 PULL EN", Z::stateSetI2CPullUps}}},
        {"setI2CPullUps DIS",
         [](Z &z) { z.setI2CPullUps("DIS"); },
         {{"I2C0 PULL DIS", Z::stateSetI2CPullUps}}},
        {"setIOpinOpMode 2 PWM",
         [](Z &z) { z.setIOpinOpMode(2, "PWM"); },
         {{"IO2 MODE PWM", Z::stateSetIOpinOpMode2}}},
        {"setIOpinPWMFreq 1 80000",
         [](Z &z) { z.setIOpinPWMFreq(1, 80000); },
         {{"IO1 PWMFREQ 80000", Z::stateSetIOpinPWMFreq1}}},
        {"setIOpinValue 4 HIGH",
         [](Z &z) { z.setIOpinValue(4, "HIGH"); },
         {{"IO4 VALUE HIGH", Z::stateSetIOpinValue4}}},
        {"setIOpinValue 0 slider",
         [](Z &z) { z.setIOpinValue(0, "1023"); },
         {{"IO0 VALUE 1023", Z::stateSetIOpinValue0}}},
        {"setLED", [](Z &z) { EXPECT_FALSE(z.setLED("1 2 3")); }, {{"+LED 1 2 3", Z::stateSetLED}}},
        {"setLEDRGB", [](Z &z) { z.setLEDRGB(255, 0, 17); }, {{"+LED 255 0 17", Z::stateSetLED}}},
        {"setOperationMode I2C",
         [](Z &z) { z.setOperationMode("I2C"); },
         {{"+MODE 0 I2C", Z::stateSetOperationMode}}},
        {"setSPIBitOrder LSB",
         [](Z &z) { z.setSPIBitOrder("LSB"); },
         {{"SPI0 ORDER LSB", Z::stateSetSPIBitOrder}}},
        {"setSPIFrequencyKHz 12000",
         [](Z &z) { z.setSPIFrequencyKHz(12000); },
         {{"SPI0 CLK 12000000", Z::stateSetSPIFrequency}}},
        {"requestBytesI2C",
         [](Z &z) { z.requestBytesI2C("0x50", 4); },
         {{"I2C0 REQ 0x50 4", Z::stateRequestBytesI2C}}},
        {"requestBytesI2C empty address", [](Z &z) { z.requestBytesI2C("", 4); }, {}},
        {"requestBytesI2C count 0", [](Z &z) { z.requestBytesI2C("0x50", 0); }, {}},
        {"requestBytesI2C count negative", [](Z &z) { z.requestBytesI2C("0x50", -1); }, {}},
        {"scanI2C one address",
         [](Z &z) { z.scanI2C("0x50"); },
         {{"I2C0 SCAN 0x50", Z::stateScanI2CTargetAddress}}},
        {"scanI2C blank address",
         [](Z &z) { z.scanI2C(" "); },
         {{"I2C0 SCAN  ", Z::stateScanI2CTargetAddress}}},
        {"scanI2C whole bus", [](Z &z) { z.scanI2C(""); }, {{"I2C0 SCAN", Z::stateScanI2CEntireBus}}},
        {"readRegisterI2C 8-bit",
         [](Z &z) { z.readRegisterI2C("0x50", "0x01", "0x02", "3", false); },
         {{"I2C0 START 0x50", Z::stateStartI2C},
          {"I2C0 WRITE 0x02", Z::stateWriteI2C},
          {"I2C0 END R ", Z::stateEndI2C},
          {"I2C0 REQ 0x50 3", Z::stateRequestBytesI2C}}},
        {"readRegisterI2C 16-bit",
         [](Z &z) { z.readRegisterI2C("0x50", "0x01", "0x02", "3", true); },
         {{"I2C0 START 0x50", Z::stateStartI2C},
          {"I2C0 WRITE 0x01", Z::stateWriteI2C},
          {"I2C0 WRITE 0x02", Z::stateWriteI2C},
          {"I2C0 END R ", Z::stateEndI2C},
          {"I2C0 REQ 0x50 3", Z::stateRequestBytesI2C}}},
        {"readRegisterI2C count 0 still sent",
         [](Z &z) { z.readRegisterI2C("0x50", "", "0x02", "0", false); },
         {{"I2C0 START 0x50", Z::stateStartI2C},
          {"I2C0 WRITE 0x02", Z::stateWriteI2C},
          {"I2C0 END R ", Z::stateEndI2C},
          {"I2C0 REQ 0x50 0", Z::stateRequestBytesI2C}}},
        {"readRegisterI2C empty address", [](Z &z) { z.readRegisterI2C("", "1", "2", "3", true); }, {}},
        {"readRegisterI2C empty count", [](Z &z) { z.readRegisterI2C("0x50", "1", "2", "", true); }, {}},
        {"writeBytesI2C",
         [](Z &z) { z.writeBytesI2C("0x50", "0x01 0x02", false); },
         {{"BUF0 CLEAR", Z::stateBufferClear},
          {"BUF0 WRITE 0x01 0x02", Z::stateBufferWrite},
          {"I2C0 START 0x50", Z::stateStartI2C},
          {"I2C0 WRITE BUF0 2", Z::stateWriteI2C},
          {"I2C0 END", Z::stateEndI2C}}},
        {"writeBytesI2C two blanks, repeated start",
         [](Z &z) { z.writeBytesI2C("0x50", "0x01  0x02", true); },
         {{"BUF0 CLEAR", Z::stateBufferClear},
          {"BUF0 WRITE 0x01  0x02", Z::stateBufferWrite},
          {"I2C0 START 0x50", Z::stateStartI2C},
          {"I2C0 WRITE BUF0 3", Z::stateWriteI2C},
          {"I2C0 END R", Z::stateEndI2C}}},
        {"writeBytesI2C empty data", [](Z &z) { z.writeBytesI2C("0x50", "", false); }, {}},
        {"writeBytesI2C empty address", [](Z &z) { z.writeBytesI2C("", "0x01", false); }, {}},
    };
    for (const Case &c : cases) {
        // A new rig per case keeps one case's queued lines from leaking into the next case's
        // comparison.
        AdapterRig rig;
        // GTEST_SKIP returns from the whole test, so the remaining cases are skipped as well.
        if (!rig.isValid())
            GTEST_SKIP() << "no pseudo-terminal";
        c.call(*rig.adapter);
        EXPECT_EQ(rig.queued(), c.expected) << c.name;
    }
}

// Drives every builder that takes fixed or pin arguments, with pins 0 through 4, and checks that
// stateNone is never paired with any queued line.
TEST(zelvoHostAdapter, StateNone_NeverQueuedByAnyBuilder)
{
    AdapterRig rig;
    if (!rig.isValid())
        GTEST_SKIP() << "no pseudo-terminal";
    Z &z = *rig.adapter;
    z.getI2CFrequencyKHz();
    z.getI2CPullUps();
    z.getOperationMode();
    z.getSPIBitOrder();
    z.getSPIFrequencyKHz();
    z.getSPIMode();
    z.getSPITXBits();
    z.setLEDRGB(1, 2, 3);
    z.scanI2C("");
    z.setSPIChipSelectPin();
    // Pins 0 to 4 are the full range the builders accept; PinOutsideRange shows 5 being refused.
    for (int64_t pin = 0; pin < 5; ++pin) {
        z.getIOpinOpMode(pin);
        z.getIOpinValue(pin);
        z.setIOpinOpMode(pin, "DIN");
        z.setIOpinPWMFreq(pin, 750);
        z.setIOpinValue(pin, "LOW");
    }
    for (const auto &line : rig.queued())
        EXPECT_NE(line.second, Z::stateNone) << line.first.toStdString();
}

// The log lines are matched literally, including the spellings "targetAddres" and "numBYte" and
// the text "use16? = True". An empty address logs nothing, so the address check comes before the
// logging.
TEST(zelvoHostAdapter, ReadRegister_LogsItsFiveLines)
{
    AdapterRig rig;
    if (!rig.isValid())
        GTEST_SKIP() << "no pseudo-terminal";
    DebugLogRecorder log;
    rig.adapter->readRegisterI2C("0x50", "0x01", "0x02", "3", true);
    EXPECT_EQ(log.messages(), (QStringList{"targetAddres: 0x50", "regHigh: 0x01", "regLow: 0x02",
                                           "numBYte: 3", "use16? = True"}));
    log.clear();
    rig.adapter->readRegisterI2C("", "0x01", "0x02", "3", false);
    EXPECT_TRUE(log.messages().isEmpty());
}

// Even when the port will not open, a whole-bus scan replaces a prior list (here holding 0x20)
// with an empty one rather than leaving it stale. Nothing is queued and exactly one unable-to-open
// box is shown.
TEST(zelvoHostAdapter, ScanWholeBus_ReplacesListEvenWhenPortFails)
{
    FakeWindow window;
    MessageBoxRecorder boxes;
    Serial unopenable;
    unopenable.setPort(QStringLiteral("/dev/ttyACM_no_such_port"));
    zelvoHostAdapter adapter(QStringLiteral("/dev/ttyACM_no_such_port"), QString());
    adapter.usb = &unopenable;
    adapter.scanDeviceList = QStringList{"0x20"};
    adapter.scanI2C("");
    ASSERT_TRUE(adapter.scanDeviceList.has_value());
    EXPECT_TRUE(adapter.scanDeviceList->isEmpty());
    EXPECT_EQ(window.queue.size(), 0);
    EXPECT_EQ(boxes.texts, QStringList{unableToOpen});
}

// The pin is first set to digital output, then to its idle level. Active High idles LOW and Active
// Low idles HIGH. An index of -1 falls back to IO0, and the window's index is rewritten to 0.
TEST(zelvoHostAdapter, SetSPIChipSelectPin_UsesPinAndPolarity)
{
    struct Case
    {
        const char *name;
        int64_t pinIndex;
        const char *polarity;
        Lines expected;
        // The window call the adapter must make last, naming the chip-select pin it actually used.
        const char *chipSelectCall;
    };
    const std::vector<Case> cases = {
        {"IO1 active high",
         1,
         "Active High",
         {{"IO1 MODE DOUT", Z::stateSetIOpinOpMode1}, {"IO1 VALUE LOW", Z::stateSetIOpinValue1}},
         "updateIOPinChipSelect(1)"},
        {"IO1 active low",
         1,
         "Active Low",
         {{"IO1 MODE DOUT", Z::stateSetIOpinOpMode1}, {"IO1 VALUE HIGH", Z::stateSetIOpinValue1}},
         "updateIOPinChipSelect(1)"},
        {"no row selected: IO0",
         -1,
         "Active Low",
         {{"IO0 MODE DOUT", Z::stateSetIOpinOpMode0}, {"IO0 VALUE HIGH", Z::stateSetIOpinValue0}},
         "updateIOPinChipSelect(0)"},
    };
    for (const Case &c : cases) {
        AdapterRig rig;
        if (!rig.isValid())
            GTEST_SKIP() << "no pseudo-terminal";
        rig.window.spiPinIndex = c.pinIndex;
        rig.window.spiPolarityText = c.polarity;
        rig.adapter->setSPIChipSelectPin();
        EXPECT_EQ(rig.queued(), c.expected) << c.name;
        EXPECT_EQ(rig.window.calls.last(), c.chipSelectCall) << c.name;
        // Negative indexes are expected back as 0, and valid indexes are expected unchanged.
        EXPECT_EQ(rig.window.spiPinIndex, c.pinIndex < 0 ? 0 : c.pinIndex) << c.name;
    }
}

// A null usb makes sendSerial log usb-is-Nil without any box and without queuing. The
// unopenable-port cases below do show a box.
TEST(zelvoHostAdapter, SendSerialWithoutSerial_LogsAndQueuesNothing)
{
    FakeWindow window;
    DebugLogRecorder log;
    MessageBoxRecorder boxes;
    zelvoHostAdapter adapter(QStringLiteral("COM3"), QString());
    adapter.sendSerial(QStringLiteral("+FWVER"), Z::stateGetFWVersion);
    EXPECT_EQ(window.queue.size(), 0);
    EXPECT_TRUE(log.contains("zelvo.sendSerial: ERROR = usb is Nil"));
    EXPECT_TRUE(boxes.texts.isEmpty());
}

TEST(zelvoHostAdapter, SendSerialSeries_QueuesWholeOrNothingWithMessage)
{
    AdapterRig rig;
    if (!rig.isValid())
        GTEST_SKIP() << "no pseudo-terminal";
    MessageBoxRecorder boxes;
    const std::vector<Z::seriesLine> series = {{"I2C0 START 0x50", Z::stateStartI2C},
                                               {"I2C0 WRITE 0x01", Z::stateWriteI2C},
                                               {"I2C0 END R ", Z::stateEndI2C}};
    // A series that fits returns true and lands in the queue in its given order.
    EXPECT_TRUE(rig.adapter->sendSerialSeries(series));
    EXPECT_EQ(rig.queued(), series);
    EXPECT_TRUE(boxes.texts.isEmpty());

    // 3 + 59 leaves 2 places: a series of 3 must not go out in part.
    for (int i = 0; i < 59; ++i)
        rig.adapter->getOperationMode();
    // The queue holds 64 places, so with 62 in use a series of 3 is refused whole. The size stays
    // 62, and a single queue-full box replaces any partial send.
    EXPECT_FALSE(rig.adapter->sendSerialSeries(series));
    EXPECT_EQ(rig.window.queue.size(), 62);
    EXPECT_EQ(boxes.texts, QStringList{"Command queue is full; nothing was sent."});
}

// Covers both refusal paths of sendSerialSeries. A null usb logs usb-is-Nil without a box, while
// an unopenable port shows unableToOpen. Both return false and queue nothing.
TEST(zelvoHostAdapter, SendSerialSeriesWithoutOpenPort_QueuesNothing)
{
    FakeWindow window;
    MessageBoxRecorder boxes;
    DebugLogRecorder log;
    zelvoHostAdapter adapter(QStringLiteral("COM3"), QString());
    EXPECT_FALSE(adapter.sendSerialSeries({{"BUF0 CLEAR", Z::stateBufferClear}}));
    EXPECT_TRUE(log.contains("zelvo.sendSerialSeries: ERROR = usb is Nil"));

    Serial unopenable;
    unopenable.setPort(QStringLiteral("/dev/ttyACM_no_such_port"));
    adapter.usb = &unopenable;
    EXPECT_FALSE(adapter.sendSerialSeries({{"BUF0 CLEAR", Z::stateBufferClear}}));
    EXPECT_EQ(window.queue.size(), 0);
    EXPECT_EQ(boxes.texts, QStringList{unableToOpen});
}

// Counts the boxes and the matching error log lines for each action against an unopenable port.
// setIOpinOpMode shows and logs nothing, and every other case shows at most one box per action.
TEST(zelvoHostAdapter, PortThatWillNotOpen_OneMessagePerActionExceptPinMode)
{
    struct Case
    {
        const char *name;
        std::function<void(Z &)> call;
        int expectedBoxes;
        int expectedLogLines;
        // Only the register-read case logs under sendSerialSeries; every other case logs under
        // sendSerial.
        const char *method = "sendSerial";
    };
    const std::vector<Case> cases = {
        {"setIOpinValue shows the message", [](Z &z) { z.setIOpinValue(1, "HIGH"); }, 1, 1},
        {"setIOpinOpMode stays quiet", [](Z &z) { z.setIOpinOpMode(1, "DOUT"); }, 0, 0},
        // One action, one box, however many lines it queues; each line is logged.
        {"two queries in one action: one box",
         [](Z &z) {
             z.getSPIFrequencyKHz();
             z.getSPIBitOrder();
         },
         1, 2},
        // The register read goes out as one series, so it fails as one.
        {"register read: one for the series", [](Z &z) { z.readRegisterI2C("0x50", "1", "2", "3", false); }, 1, 1,
         "sendSerialSeries"},
    };
    // Fresh window, recorders and adapter per case keep the box and log counts per action.
    for (const Case &c : cases) {
        FakeWindow window;
        DebugLogRecorder log;
        MessageBoxRecorder boxes;
        Serial unopenable;
        unopenable.setPort(QStringLiteral("/dev/ttyACM_no_such_port"));
        zelvoHostAdapter adapter(QStringLiteral("x"), QString());
        adapter.usb = &unopenable;
        c.call(adapter);
        EXPECT_EQ(window.queue.size(), 0) << c.name;
        EXPECT_EQ(boxes.texts.size(), c.expectedBoxes) << c.name;
        for (const QString &text : boxes.texts)
            EXPECT_EQ(text, unableToOpen) << c.name;
        // Log lines are counted whole, as zelvo.<method>: ERROR = followed by the message, so the
        // prefix wording must stay exact.
        EXPECT_EQ(log.messages().count(QStringLiteral("zelvo.%1: ERROR = ").arg(QLatin1String(c.method)) +
                                       unableToOpen),
                  c.expectedLogLines)
            << c.name;
    }
}

// Repeated boxes are held back only until control returns to the event loop. The register read
// shows one box, and after the loop runs, the next action shows another.
TEST(zelvoHostAdapter, PortThatWillNotOpen_ToldOncePerActionNotOncePerRun)
{
    FakeWindow window;
    MessageBoxRecorder boxes;
    Serial unopenable;
    unopenable.setPort(QStringLiteral("/dev/ttyACM_no_such_port"));
    zelvoHostAdapter adapter(QStringLiteral("x"), QString());
    adapter.usb = &unopenable;
    adapter.readRegisterI2C("0x50", "1", "2", "3", true);
    EXPECT_EQ(boxes.texts.size(), 1);
    // Back in the event loop, the next action is told again.
    EventLoopWait::run(std::chrono::milliseconds(50));
    adapter.getOperationMode();
    adapter.getOperationMode();
    // Two boxes in all: the two getOperationMode calls fall within one action and share the second
    // box.
    EXPECT_EQ(boxes.texts, (QStringList{unableToOpen, unableToOpen}));
}

// With usb null, setIOpinOpMode reports under its own method name rather than through sendSerial,
// and it shows no box.
TEST(zelvoHostAdapter, SetIOpinOpModeWithoutSerial_SendsNothing)
{
    FakeWindow window;
    DebugLogRecorder log;
    MessageBoxRecorder boxes;
    zelvoHostAdapter adapter(QStringLiteral("COM3"), QString());
    adapter.setIOpinOpMode(0, QStringLiteral("DIN"));
    EXPECT_EQ(window.queue.size(), 0);
    EXPECT_TRUE(boxes.texts.isEmpty());
    EXPECT_TRUE(log.contains("zelvo.setIOpinOpMode: ERROR = usb is Nil"));
}

// Each pin builder refuses pins -1, 5 and 1000. Nothing is queued, and the log names the method
// and the pin exactly as given.
TEST(zelvoHostAdapter, PinOutsideRange_RefusedWithDebugLine)
{
    struct Case
    {
        const char *name;
        std::function<void(Z &, int64_t)> call;
        const char *method;
    };
    const std::vector<Case> cases = {
        {"getIOpinOpMode", [](Z &z, int64_t pin) { z.getIOpinOpMode(pin); }, "getIOpinOpMode"},
        {"getIOpinValue", [](Z &z, int64_t pin) { z.getIOpinValue(pin); }, "getIOpinValue"},
        {"setIOpinOpMode", [](Z &z, int64_t pin) { z.setIOpinOpMode(pin, "DIN"); }, "setIOpinOpMode"},
        {"setIOpinPWMFreq", [](Z &z, int64_t pin) { z.setIOpinPWMFreq(pin, 1000); }, "setIOpinPWMFreq"},
        {"setIOpinValue", [](Z &z, int64_t pin) { z.setIOpinValue(pin, "HIGH"); }, "setIOpinValue"},
    };
    for (const Case &c : cases) {
        for (int64_t pin : {int64_t{-1}, int64_t{5}, int64_t{1000}}) {
            AdapterRig rig;
            if (!rig.isValid())
                GTEST_SKIP() << "no pseudo-terminal";
            DebugLogRecorder log;
            c.call(*rig.adapter, pin);
            EXPECT_EQ(rig.window.queue.size(), 0) << c.name << " pin " << pin;
            EXPECT_TRUE(
                log.contains(QStringLiteral("zelvo.%1: ERROR = pin out of range: %2").arg(c.method).arg(pin)))
                << c.name << " pin " << pin;
        }
    }
}

// A port name that does not resolve makes connect return false without opening anything. The
// Serial is still stored in usb, and its previously set port name is left untouched.
TEST(zelvoHostAdapter, ConnectToUnknownPortName_ReturnsFalseAndOpensNothing)
{
    FakeAdapter other; // the device the object was bound to before
    if (!other.isValid())
        GTEST_SKIP() << "no pseudo-terminal";
    Serial serial;
    // Binding the Serial to another live device's name lets the test see that connect did not
    // rename or open it.
    serial.setPort(other.portName());
    zelvoHostAdapter adapter(QStringLiteral("/dev/ttyACM_gone_away"), QString());
    EXPECT_FALSE(adapter.connect(&serial));
    EXPECT_FALSE(serial.isOpen());
    EXPECT_EQ(adapter.usb, &serial);
    EXPECT_EQ(serial.port(), other.portName());
}

// Skips unless a /dev/ttyACM link to the fake can be made. connect then opens that link by name,
// and a second connect on the already open port returns true.
TEST(zelvoHostAdapter, ConnectByListedName_OpensThatPort)
{
    if (!FakeAdapter::canLink())
        GTEST_SKIP() << "linking /dev/ttyACM<n> needs root";
    FakeAdapter fake;
    const QString link = fake.linkAs(93);
    if (link.isEmpty())
        GTEST_SKIP() << "could not link /dev/ttyACM93";
    Serial serial;
    zelvoHostAdapter adapter(link, QString());
    EXPECT_TRUE(adapter.connect(&serial));
    EXPECT_TRUE(serial.isOpen());
    EXPECT_EQ(serial.port(), link);
    EXPECT_TRUE(adapter.connect(&serial)) << "connecting an open port succeeds again";
}

// An empty command queues nothing and pauses nothing. Any other text is queued under
// stateDisconnect and followed by one 1000 ms pause. The window's disconnect receives 2000 for
// +RESET, 1000 for +BTLDR and 0 otherwise, always after a tab update to DISCONNECT.
TEST(zelvoHostAdapter, Disconnect_QueuesFinalCommandPausesAndPassesDelay)
{
    struct Case
    {
        const char *name;
        const char *command;
        Lines queuedFinal;
        std::vector<int64_t> pauses;
        const char *windowDisconnect;
    };
    const std::vector<Case> cases = {
        {"button", "", {}, {}, "disconnect(0)"},
        {"reset", "+RESET", {{"+RESET", Z::stateDisconnect}}, {1000}, "disconnect(2000)"},
        {"bootloader", "+BTLDR", {{"+BTLDR", Z::stateDisconnect}}, {1000}, "disconnect(1000)"},
        {"other text", "+ID ?", {{"+ID ?", Z::stateDisconnect}}, {1000}, "disconnect(0)"},
    };
    for (const Case &c : cases) {
        AdapterRig rig;
        if (!rig.isValid())
            GTEST_SKIP() << "no pseudo-terminal";
        SleepRecorder sleepRecorder;
        Lines queuedAtDisconnect;
        // A no-op handler, together with keeping the queue, lets the test read what the adapter
        // queued before the window would have emptied it.
        rig.window.onDisconnect = [&](int64_t) {};
        rig.window.emptyQueueOnDisconnect = false;
        rig.adapter->disconnect(c.command, rig.window);
        EXPECT_EQ(rig.queued(), c.queuedFinal) << c.name;
        EXPECT_EQ(sleeps, c.pauses) << c.name;
        EXPECT_EQ(rig.window.calls, (QStringList{"updateTabsBasedOnMode(DISCONNECT)", c.windowDisconnect}))
            << c.name;
    }
}

// The fake never answers the first query, so the +RESET queued by disconnect is still waiting when
// the window's disconnect empties the queue. The device must receive only the query.
TEST(zelvoHostAdapter, DisconnectBehindUnansweredCommand_FinalCommandNeverWritten)
{
    AdapterRig rig;
    if (!rig.isValid())
        GTEST_SKIP() << "no pseudo-terminal";
    SleepRecorder sleepRecorder;
    rig.fake.on("+MODE 0 ?", FakeAdapter::never());
    rig.startSender();
    rig.adapter->getOperationMode();
    // Waiting until the fake has read the query ensures the sender is blocked on it before
    // disconnect runs.
    ASSERT_TRUE(rig.fake.waitForLines(1, std::chrono::seconds(5)));
    rig.adapter->disconnect("+RESET", rig.window);
    EXPECT_EQ(rig.window.queue.size(), 0) << "the window's disconnect empties the queue";
    // 150 ms gives a running sender time to write anything still pending, so a leaked +RESET would
    // show up in the fake's lines.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_EQ(rig.fake.lines(), QStringList{"+MODE 0 ?"});
}

TEST(zelvoHostAdapter, DeviceUnplugged_NextCommandShowsUnableToOpen)
{
    if (!FakeAdapter::canLink())
        GTEST_SKIP() << "linking /dev/ttyACM<n> needs root";
    FakeWindow window;
    MessageBoxRecorder boxes;
    FakeAdapter fake;
    const QString link = fake.linkAs(95);
    if (link.isEmpty())
        GTEST_SKIP() << "could not link";
    Serial serial;
    zelvoHostAdapter adapter(link, QString());
    ASSERT_TRUE(adapter.connect(&serial));
    adapter.getOperationMode();
    EXPECT_EQ(window.queue.size(), 1);
    // Emptying the queue here means the later size check counts only what follows the unplug.
    window.queue.removeAll();

    fake.vanish();
    // The event loop must run for the Serial to notice the vanished device; the test allows up to
    // 5 seconds before failing.
    ASSERT_TRUE(EventLoopWait::until([&] { return !serial.isOpen(); }, std::chrono::seconds(5)));
    adapter.getOperationMode();
    // With the port closed, the next command cannot reopen it: nothing is queued and one
    // unable-to-open box appears.
    EXPECT_EQ(window.queue.size(), 0);
    EXPECT_EQ(boxes.texts, QStringList{unableToOpen});
}

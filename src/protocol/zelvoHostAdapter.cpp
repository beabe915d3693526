/*
 * Builds the adapter's text commands and queues them for the sender task, tagging each with a
 * zelvoSerialCommManagerState; nothing here writes the port directly. Every send passes through
 * openQueue, which needs the bound Serial to open and the current window to supply its command
 * queue. connect binds and opens the port by name and routes the port's reply time-out to
 * whichever adapter the window holds when it fires. disconnect may queue a final command, pauses
 * through the swappable sleeper, then hands teardown to the window. Per-pin commands map pin 0..4
 * onto consecutive states of a family.
 */
#include "protocol/zelvoHostAdapter.h"

#include "app/App.h"
#include "protocol/adapterWindow.h"
#include "protocol/replyDecoder.h"
#include "protocol/serialCommand.h"
#include "protocol/serialQueue.h"
#include "runtime/DeferredCall.h"
#include "runtime/MessageBox.h"
#include "runtime/Serial.h"
#include "runtime/Text.h"

#include <atomic>

namespace {

const QString unableToOpen = QStringLiteral("Unable to open serial port, please check connection");
const QString queueFull = QStringLiteral("Command queue is full; nothing was sent.");

std::atomic<zelvoHostAdapter::Sleeper> &sleeper()
{
    // Built on first use; setSleeper swaps it, and disconnect calls through it for its one-second
    // pause.
    static std::atomic<zelvoHostAdapter::Sleeper> current{&App::SleepCurrentThread};
    return current;
}

void log(const QString &text)
{
    App::DebugLog(text);
}

QString num(int64_t value)
{
    return QString::number(value);
}

// The per-pin families hold one state per pin 0..4. A pin outside that range has
// no state, so its command is refused rather than queued under a wrong one.
bool pinInRange(int64_t pin, const char *method)
{
    // Example: pin 5 or -1 fails this test, is logged with the method name and queues nothing.
    if (pin >= 0 && pin < zelvoHostAdapter::pinCount)
        return true;
    log(QStringLiteral("zelvo.%1: ERROR = pin out of range: %2").arg(QLatin1String(method)).arg(pin));
    return false;
}

zelvoHostAdapter::zelvoSerialCommManagerState pinState(zelvoHostAdapter::zelvoSerialCommManagerState family,
                                                       int64_t pin)
{
    // Depends on each family's five states being consecutive in the enum, so family + 3 is the
    // state for pin 3.
    return static_cast<zelvoHostAdapter::zelvoSerialCommManagerState>(family + pin);
}

} // namespace

zelvoHostAdapter::zelvoHostAdapter(const QString &port, const QString &guid)
    : guid(guid), port(port), m_openFailureShownReset(std::make_unique<DeferredCall>())
{
    fwVersion = QStringLiteral("unknown");
    hwVersion = QStringLiteral("unknown");
    // Clearing the flag later lets a later open failure show the message box again; openQueue
    // schedules this.
    m_openFailureShownReset->setAction([this] { m_openFailureShown = false; });
}

zelvoHostAdapter::~zelvoHostAdapter() = default;

// Null for any pin outside 0..4, so a caller must check before writing through it.
zelvoHostAdapter::ioPinOpMode *zelvoHostAdapter::pinOpModeField(int64_t pin)
{
    switch (pin) {
    case 0:
        return &pinOpModeIO0;
    case 1:
        return &pinOpModeIO1;
    case 2:
        return &pinOpModeIO2;
    case 3:
        return &pinOpModeIO3;
    case 4:
        return &pinOpModeIO4;
    default:
        return nullptr;
    }
}

zelvoHostAdapter::Sleeper zelvoHostAdapter::setSleeper(Sleeper newSleeper)
{
    // A null argument restores the default instead of storing null, so the call in disconnect
    // always has a function. Returns the previous sleeper.
    return sleeper().exchange(newSleeper ? newSleeper : &App::SleepCurrentThread);
}

// --- Connection and sending ---

bool zelvoHostAdapter::connect(Serial *serial)
{
    // Stored before any check, so a null serial, or a failed connect, still leaves usb pointing at
    // what was passed.
    usb = serial;
    if (!serial)
        return false;
    // The last port of that name in the system's order wins.
    bool found = false;
    // With no ports the loop does nothing and found stays false. Empty names never match.
    for (int64_t i = 0; i <= Serial::portCount() - 1; ++i) {
        const QString name = Serial::portName(i);
        if (!name.isEmpty() && Text::equals(name, port)) {
            serial->setPort(name);
            found = true;
        }
    }
    if (!found) {
        // Opening whatever the object was bound to before could reach another device.
        log(QStringLiteral("zelvo.connect: ERROR = no serial port named ") + port);
        return false;
    }
    // The reply time-out armed after each write comes due on the connected adapter's hook.
    serial->writeTimeoutCall().setAction([] {
        // The adapter is looked up each time the time-out fires, not bound now, so it reaches
        // whichever adapter the window holds at that moment.
        if (adapterWindow *window = adapterWindow::current())
            if (const std::shared_ptr<zelvoHostAdapter> connected = window->zelvo())
                connected->writeTimeout();
    });
    // The port stays bound even when opening fails; the result of Open is the result of connect.
    return serial->Open();
}

void zelvoHostAdapter::disconnect(const QString &finalCommand, adapterWindow &window)
{
    // With no final command, nothing is queued and there is no pause.
    if (!finalCommand.isEmpty()) {
        sendSerial(finalCommand, stateDisconnect);
        cancelWriteTimeout();
        // The sender runs on meanwhile and can write the final command.
        sleeper().load()(1000);
    }
    window.updateTabsBasedOnMode(QStringLiteral("DISCONNECT"));
    // The delay passed to the window is 2000 ms after +RESET, 1000 ms after +BTLDR, and 0 for any
    // other or no final command.
    int64_t delay = 0;
    if (Text::equals(finalCommand, QStringLiteral("+RESET")))
        delay = 2000;
    else if (Text::equals(finalCommand, QStringLiteral("+BTLDR")))
        delay = 1000;
    // May end the window's hold on this object: touch nothing after it.
    window.disconnect(delay);
}

// The common gate of every send: it returns the window's queue, or logs the reason prefixed with
// the method name and returns null.
serialQueue *zelvoHostAdapter::openQueue(const char *method)
{
    const QString prefix = QStringLiteral("zelvo.%1: ERROR = ").arg(QLatin1String(method));
    if (!usb) {
        log(prefix + QStringLiteral("usb is Nil"));
        return nullptr;
    }
    if (!usb->Open()) {
        // The flag limits the box to one per deferred turn: callLater(0) clears it afterwards, so
        // a burst of sends on a closed port shows one message but logs each failure.
        if (!m_openFailureShown) {
            m_openFailureShown = true;
            m_openFailureShownReset->callLater(0);
            MessageBox::show(unableToOpen);
        }
        log(prefix + unableToOpen);
        return nullptr;
    }
    adapterWindow *window = adapterWindow::current();
    serialQueue *queue = window ? window->commandQueue() : nullptr;
    if (!queue)
        log(prefix + QStringLiteral("no command queue"));
    return queue;
}

void zelvoHostAdapter::sendSerial(const QString &command, zelvoSerialCommManagerState state)
{
    // Whatever add returns is not passed on, unlike sendSerialSeries, which shows queueFull when
    // its batch is refused.
    if (serialQueue *queue = openQueue("sendSerial"))
        queue->add(std::make_shared<serialCommand>(command, state, false));
}

bool zelvoHostAdapter::sendSerialSeries(const std::vector<seriesLine> &lines)
{
    serialQueue *queue = openQueue("sendSerialSeries");
    if (!queue)
        return false;
    std::vector<serialQueue::commandPtr> commands;
    commands.reserve(lines.size());
    for (const auto &[command, state] : lines)
        commands.push_back(std::make_shared<serialCommand>(command, state, false));
    // All or nothing through addAll; when refused, the user sees queueFull and no line of the
    // series is queued.
    if (queue->addAll(std::move(commands)))
        return true;
    MessageBox::show(queueFull);
    log(QStringLiteral("zelvo.sendSerialSeries: ERROR = ") + queueFull);
    return false;
}

void zelvoHostAdapter::receiveSerial(const QString &reply, adapterWindow &window)
{
    replyDecoder::receiveSerial(*this, reply, window);
}

QString zelvoHostAdapter::getFWVersion() const
{
    return fwVersion;
}

QString zelvoHostAdapter::getHWVersion() const
{
    return hwVersion;
}

void zelvoHostAdapter::setFWVersion(const QString &text)
{
    fwVersion = text;
}

void zelvoHostAdapter::setHWVersion(const QString &text)
{
    hwVersion = text;
}

void zelvoHostAdapter::setUSBSerial(Serial *serial)
{
    usb = serial;
}

void zelvoHostAdapter::writeTimeout()
{
    // Deliberately empty: there is no reply time-out, no retry and no resend.
}

void zelvoHostAdapter::cancelWriteTimeout()
{
    if (usb)
        usb->writeTimeoutCall().cancel();
}

// --- Queries ---

void zelvoHostAdapter::getI2CFrequencyKHz()
{
    sendSerial(QStringLiteral("I2C0 CLK ?"), stateGetI2CFrequency);
}

void zelvoHostAdapter::getI2CPullUps()
{
    sendSerial(QStringLiteral("I2C0 PULL ?"), stateGetI2CPullUps);
}

void zelvoHostAdapter::getIOpinOpMode(int64_t pin)
{
    if (!pinInRange(pin, "getIOpinOpMode"))
        return;
    // Example: pin 2 sends "IO2 MODE ?" under stateGetIOpinOpMode0 + 2.
    sendSerial(QStringLiteral("IO") + num(pin) + QStringLiteral(" MODE ?"),
               pinState(stateGetIOpinOpMode0, pin));
}

void zelvoHostAdapter::getIOpinValue(int64_t pin)
{
    if (!pinInRange(pin, "getIOpinValue"))
        return;
    sendSerial(QStringLiteral("IO") + num(pin) + QStringLiteral(" VALUE ?"),
               pinState(stateGetIOpinValue0, pin));
}

void zelvoHostAdapter::getOperationMode()
{
    sendSerial(QStringLiteral("+MODE 0 ?"), stateGetOperationMode);
}

void zelvoHostAdapter::getSPIBitOrder()
{
    sendSerial(QStringLiteral("SPI0 ORDER ?"), stateGetSPIBitOrder);
}

void zelvoHostAdapter::getSPIFrequencyKHz()
{
    sendSerial(QStringLiteral("SPI0 CLK ?"), stateGetSPIFrequency);
}

void zelvoHostAdapter::getSPIMode()
{
    sendSerial(QStringLiteral("SPI0 MODE ?"), stateGetSPIMode);
}

void zelvoHostAdapter::getSPITXBits()
{
    sendSerial(QStringLiteral("SPI0 TXBITS ?"), stateGetSPITXBits);
}

// --- Settings ---

void zelvoHostAdapter::setI2CFrequencyKHz(int64_t kHz)
{
    // The adapter takes hertz: "000" is appended as text, not multiplied.
    sendSerial(QStringLiteral("I2C0 CLK ") + num(kHz) + QStringLiteral("000"), stateSetI2CFrequency);
}

void zelvoHostAdapter::setI2CPullUps(const QString &setting)
{
    sendSerial(QStringLiteral("I2C0 PULL ") + setting, stateSetI2CPullUps);
}

void zelvoHostAdapter::setIOpinOpMode(int64_t pin, const QString &mode)
{
    if (!pinInRange(pin, "setIOpinOpMode"))
        return;
    const zelvoSerialCommManagerState state = pinState(stateSetIOpinOpMode0, pin);
    if (!usb) {
        log(QStringLiteral("zelvo.setIOpinOpMode: ERROR = usb is Nil"));
        return;
    }
    // Unlike the other commands, a port that does not open drops this one quietly.
    if (!usb->Open())
        return;
    // By this point the port has already opened once, and sendSerial opens it again through
    // openQueue before queuing.
    sendSerial(QStringLiteral("IO") + num(pin) + QStringLiteral(" MODE ") + mode, state);
}

void zelvoHostAdapter::setIOpinPWMFreq(int64_t pin, int64_t hertz)
{
    if (!pinInRange(pin, "setIOpinPWMFreq"))
        return;
    sendSerial(QStringLiteral("IO") + num(pin) + QStringLiteral(" PWMFREQ ") + num(hertz),
               pinState(stateSetIOpinPWMFreq0, pin));
}

void zelvoHostAdapter::setIOpinValue(int64_t pin, const QString &value)
{
    if (!pinInRange(pin, "setIOpinValue"))
        return;
    sendSerial(QStringLiteral("IO") + num(pin) + QStringLiteral(" VALUE ") + value,
               pinState(stateSetIOpinValue0, pin));
}

bool zelvoHostAdapter::setLED(const QString &levels)
{
    sendSerial(QStringLiteral("+LED ") + levels, stateSetLED);
    return false;
}

void zelvoHostAdapter::setLEDRGB(int64_t red, int64_t green, int64_t blue)
{
    // Example: 255, 0, 64 gives "+LED 255 0 64". stateSetLED lets a full queue replace an unsent
    // LED tail instead of dropping this one.
    sendSerial(QStringLiteral("+LED ") + num(red) + u' ' + num(green) + u' ' + num(blue), stateSetLED);
}

void zelvoHostAdapter::setOperationMode(const QString &mode)
{
    sendSerial(QStringLiteral("+MODE 0 ") + mode, stateSetOperationMode);
}

void zelvoHostAdapter::setSPIBitOrder(const QString &order)
{
    sendSerial(QStringLiteral("SPI0 ORDER ") + order, stateSetSPIBitOrder);
}

void zelvoHostAdapter::setSPIFrequencyKHz(int64_t kHz)
{
    // Same text append as for I2C: 400 becomes "SPI0 CLK 400000".
    sendSerial(QStringLiteral("SPI0 CLK ") + num(kHz) + QStringLiteral("000"), stateSetSPIFrequency);
}

// --- I2C transactions and chip select ---

void zelvoHostAdapter::requestBytesI2C(const QString &address, int64_t count)
{
    // An empty address, or a count of zero or less, queues nothing.
    if (address.isEmpty() || count <= 0)
        return;
    sendSerial(QStringLiteral("I2C0 REQ ") + address + u' ' + num(count), stateRequestBytesI2C);
}

void zelvoHostAdapter::scanI2C(const QString &address)
{
    if (!address.isEmpty()) {
        sendSerial(QStringLiteral("I2C0 SCAN ") + address, stateScanI2CTargetAddress);
        return;
    }
    // The whole-bus reply fills a fresh list; replaced even if the port then fails.
    scanDeviceList = QStringList{};
    sendSerial(QStringLiteral("I2C0 SCAN"), stateScanI2CEntireBus);
}

void zelvoHostAdapter::readRegisterI2C(const QString &address, const QString &regHigh, const QString &regLow,
                                       const QString &count, bool use16)
{
    if (address.isEmpty() || count.isEmpty())
        return;
    log(QStringLiteral("targetAddres: ") + address);
    log(QStringLiteral("regHigh: ") + regHigh);
    log(QStringLiteral("regLow: ") + regLow);
    log(QStringLiteral("numBYte: ") + count);
    log(use16 ? QStringLiteral("use16? = True") : QStringLiteral("use16? = False"));
    std::vector<seriesLine> lines;
    // With use16 the series is START, WRITE high, WRITE low, END R, REQ, which is five lines;
    // without it, four.
    lines.emplace_back(QStringLiteral("I2C0 START ") + address, stateStartI2C);
    if (use16)
        lines.emplace_back(QStringLiteral("I2C0 WRITE ") + regHigh, stateWriteI2C);
    lines.emplace_back(QStringLiteral("I2C0 WRITE ") + regLow, stateWriteI2C);
    // The trailing blank is part of this line.
    lines.emplace_back(QStringLiteral("I2C0 END R "), stateEndI2C);
    lines.emplace_back(QStringLiteral("I2C0 REQ ") + address + u' ' + count, stateRequestBytesI2C);
    // Whole or not at all: a start without its end would leave the bus claimed.
    sendSerialSeries(lines);
}

void zelvoHostAdapter::writeBytesI2C(const QString &address, const QString &data, bool repeatedStart)
{
    if (address.isEmpty() || data.isEmpty())
        return;
    // Counts the blank-separated items: "12 34 56" gives 3, sent as "I2C0 WRITE BUF0 3".
    const int64_t byteCount = Text::Split(data, u' ').size();
    // Each line is queued separately, in this order. The sender writes one head at a time, so the
    // replies return in the same order.
    sendSerial(QStringLiteral("BUF0 CLEAR"), stateBufferClear);
    sendSerial(QStringLiteral("BUF0 WRITE ") + data, stateBufferWrite);
    sendSerial(QStringLiteral("I2C0 START ") + address, stateStartI2C);
    sendSerial(QStringLiteral("I2C0 WRITE BUF0 ") + num(byteCount), stateWriteI2C);
    sendSerial(repeatedStart ? QStringLiteral("I2C0 END R") : QStringLiteral("I2C0 END"), stateEndI2C);
}

void zelvoHostAdapter::setSPIChipSelectPin()
{
    adapterWindow *window = adapterWindow::current();
    if (!window) {
        log(QStringLiteral("zelvo.setSPIChipSelectPin: ERROR = no window"));
        return;
    }
    // -1 means no pin is chosen yet, so pin 0 is selected and then read back.
    if (window->spiTargetDevicePinIndex() == -1)
        window->setSPITargetDevicePinIndex(0);
    const int64_t pin = window->spiTargetDevicePinIndex();
    // "Active Low" idles high.
    const QString level = Text::equals(window->spiTargetDevicePolarityText(), QStringLiteral("Active Low"))
                              ? QStringLiteral("HIGH")
                              : QStringLiteral("LOW");
    // The pin is made a digital output first, then driven to its idle level, and then the window
    // marks it as chip select. Both sends pass the pin range check and openQueue.
    setIOpinOpMode(pin, QStringLiteral("DOUT"));
    setIOpinValue(pin, level);
    window->updateIOPinChipSelect(pin);
}

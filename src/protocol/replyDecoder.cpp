#include "protocol/replyDecoder.h"

#include "app/App.h"
#include "protocol/adapterWindow.h"
#include "protocol/commandSequence.h"
#include "protocol/serialCommand.h"
#include "protocol/serialQueue.h"
#include "protocol/zelvoHostAdapter.h"
#include "runtime/MessageBox.h"
#include "runtime/Text.h"

#include <QStringList>

#include <memory>

namespace {

using State = zelvoHostAdapter::zelvoSerialCommManagerState;

const QString ok = QStringLiteral("-OK");
const QString ng = QStringLiteral("-NG");
const QString eol = QStringLiteral("\r\n");

void debugLine(const QString &text)
{
    App::DebugLog(text);
}

// The number at the start of a text, saturated into 64 bits.
int64_t numberOf(const QString &text)
{
    return Text::toInt64(Text::Val(text));
}

bool contains(const QString &text, const QString &word)
{
    return Text::InStr(text, word) >= 1;
}

// Pieces of a text between occurrences of a word (letter case ignored), empty
// pieces kept; the empty text gives none.
QStringList splitAtWord(const QString &text, const QString &word)
{
    QStringList parts;
    if (text.isEmpty())
        return parts;
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = text.indexOf(word, from, Qt::CaseInsensitive);
        if (at < 0)
            break;
        parts.append(text.mid(from, at - from));
        from = at + word.size();
    }
    parts.append(text.mid(from));
    return parts;
}

// One reply being decoded for the command it answers.
struct Reply
{
    zelvoHostAdapter &adapter;
    adapterWindow &window;
    const QString &text;
    const serialCommand &command;

    bool is(const QString &word) const { return Text::equals(text, word); }
    bool isNG() const { return is(ng); }
};

// --- Device, operating mode and IO pins ---

void operationModeReport(const Reply &r)
{
    // "-NG" has no test of its own: it gives the empty mode word.
    const QString word = Text::Mid(r.text, 9);
    // The layout still sees the previous mode; the new one is stored after it.
    r.window.updateTabsBasedOnMode(word);
    r.adapter.operationMode = word;
    r.window.setModeFooterCaption(QStringLiteral("Mode: ") + r.adapter.operationMode);
}

void operationModeSet(const Reply &r)
{
    if (r.isNG())
        debugLine(QStringLiteral("receiveSerial: Failed to setOperationMode"));
    else if (r.is(ok))
        debugLine(QStringLiteral("receiveSerial: Successful setOperationMode"));
    // Whatever the answer, show the mode the adapter now reports.
    r.adapter.getOperationMode();
}

void pinModeSet(const Reply &r, int64_t pin)
{
    if (r.isNG())
        debugLine(QStringLiteral("receiveSerial: Failed to SetIOPinMode") + QString::number(pin));
    else if (r.is(ok))
        r.adapter.getIOpinOpMode(pin);
    else
        debugLine(QStringLiteral("receiveSerial: Got an unexpected response to SetIOPinMode") +
                  QString::number(pin));
}

void pinModeReport(const Reply &r, int64_t pin)
{
    QString word;
    if (r.isNG()) {
        word = QStringLiteral("Unassigned");
        if (zelvoHostAdapter::ioPinOpMode *field = r.adapter.pinOpModeField(pin))
            *field = zelvoHostAdapter::pinModeNone;
    } else {
        word = Text::Mid(r.text, 11);
    }
    // The SPI chip-select row keeps the layout the IO panel gave it.
    const bool chipSelectRow = pin <= 1 && Text::equals(r.adapter.operationMode, QStringLiteral("SPI")) &&
                               r.window.spiTargetDevicePinIndex() == pin;
    if (!chipSelectRow)
        r.window.updateIOpinMode(pin, word);
}

void pinValueReport(const Reply &r, int64_t pin)
{
    if (r.isNG())
        debugLine(QStringLiteral("receiveSerial: Failed to GetIOPinValue") + QString::number(pin));
    else
        r.window.updateIOPinValue(pin, Text::Mid(r.text, 12));
}

// --- I2C ---

void i2cClockReport(const Reply &r)
{
    if (r.isNG()) {
        debugLine(QStringLiteral("receiveSerial: Failed to GetI2CFrequency"));
        return;
    }
    // Stored as reported, in hertz; the page divides it when it shows it.
    r.adapter.i2c0FreqKHz = numberOf(Text::Mid(r.text, 11));
    r.window.updateI2CPanel(QStringLiteral("CLK"), r.adapter.i2c0FreqKHz);
}

void i2cClockSet(const Reply &r)
{
    if (r.isNG())
        debugLine(QStringLiteral("receiveSerial: Failed to SetI2CFrequency"));
    else
        r.adapter.getI2CFrequencyKHz();
}

void i2cPullUpsReport(const Reply &r)
{
    if (r.isNG()) {
        debugLine(QStringLiteral("receiveSerial: Failed to GetI2CPullUps"));
    } else if (r.is(QStringLiteral("-I2C0 PULL DISABLED"))) {
        r.adapter.i2c0PullEnabled = 0;
        r.window.updateI2CPanel(QStringLiteral("PULL"), 0);
    } else if (r.is(QStringLiteral("-I2C0 PULL ENABLED"))) {
        r.adapter.i2c0PullEnabled = 1;
        r.window.updateI2CPanel(QStringLiteral("PULL"), 1);
    }
}

void i2cPullUpsSet(const Reply &r)
{
    if (r.isNG())
        debugLine(QStringLiteral("receiveSerial: Failed to SetI2CPullUps"));
    else if (r.is(ok))
        r.adapter.getI2CPullUps();
}

void i2cScanAddress(const Reply &r)
{
    if (r.isNG()) {
        debugLine(QStringLiteral("receiveSerial: Failed to scanI2CTargetAddress"));
    } else if (contains(r.text, QStringLiteral("NG"))) {
        debugLine(QStringLiteral("receiveSerial: scanI2CTargetAddress NG"));
        r.window.updateI2CPanel(QStringLiteral("SCAN"), 0);
    } else if (contains(r.text, QStringLiteral("OK"))) {
        debugLine(QStringLiteral("receiveSerial: scanI2CTargetAddress OK"));
        r.window.updateI2CPanel(QStringLiteral("SCAN"), 1);
    }
}

void i2cScanBus(const Reply &r)
{
    // One section per "-I2C0" line; a reply without one (a bare "-NG") holds nothing to read.
    const QStringList parts = splitAtWord(r.text, QStringLiteral("-I2C0"));
    if (parts.size() < 2)
        return;
    for (const QString &part : parts) {
        if (Text::equals(part, ng)) {
            debugLine(QStringLiteral("receiveSerial: Failed to scanI2CEntireBus"));
        } else if (contains(part, QStringLiteral("SCAN OK"))) {
            // May show the results dialog modally; later sections are read after it closes.
            r.window.updateI2CPanel(QStringLiteral("SCANCOMPLETE"), 1);
        } else if (contains(part, QStringLiteral("OK"))) {
            if (!r.adapter.scanDeviceList)
                r.adapter.scanDeviceList.emplace();
            r.adapter.scanDeviceList->append(Text::Left(Text::Mid(part, 7), 4));
        }
    }
}

void i2cRead(const Reply &r)
{
    if (r.isNG()) {
        debugLine(QStringLiteral("receiveSerial: Failed to requestBytesI2C"));
        return;
    }
    if (!contains(r.text, QStringLiteral("-I2C0 RXD ")))
        return;
    const QStringList words = Text::Split(Text::Mid(r.text, 11), u' ');
    r.adapter.receivedBytesI2C = words;
    r.window.updateI2CPanel(QStringLiteral("RXDBytes"), words.isEmpty() ? 0 : 1);
}

void i2cWrite(const Reply &r)
{
    if (r.isNG()) {
        debugLine(QStringLiteral("receiveSerial: Failed to writeI2C"));
        r.window.updateI2CPanel(QStringLiteral("TXDBytes"), 0);
        return;
    }
    if (!r.is(ok))
        return;
    const QStringList words = Text::Split(r.command.cmd, u' ');
    if (words.size() < 3)
        return;
    r.adapter.sentBytesI2C = words.mid(2);
    r.window.updateI2CPanel(QStringLiteral("TXDBytes"), 1);
    debugLine(QStringLiteral("Logging WriteI2C"));
}

// --- Buffer and SPI ---

void bufferWrite(const Reply &r)
{
    if (r.isNG())
        debugLine(QStringLiteral("receiveSerial: Failed to writeBuffer"));
    else
        debugLine(QStringLiteral("receivedSerial: Success writeBuffer"));
}

void spiBitOrderSet(const Reply &r)
{
    if (r.isNG())
        debugLine(QStringLiteral("receiveSerial: Failed to setSPIBitOrder"));
    else if (r.is(ok))
        r.adapter.getSPIBitOrder();
}

void spiBitOrderReport(const Reply &r)
{
    if (r.isNG()) {
        debugLine(QStringLiteral("receiveSerial: Failed to getSPIBitOrder"));
        r.window.updateSPIPanel(QStringLiteral("BITORDER"), 0);
    } else if (r.is(QStringLiteral("-SPI0 ORDER MSBFIRST"))) {
        r.adapter.spi0LSBFirst = 0;
        r.window.updateSPIPanel(QStringLiteral("BITORDER"), 1);
    } else if (r.is(QStringLiteral("-SPI0 ORDER LSBFIRST"))) {
        r.adapter.spi0LSBFirst = 1;
        r.window.updateSPIPanel(QStringLiteral("BITORDER"), 1);
    }
}

void spiClockReport(const Reply &r)
{
    if (r.isNG()) {
        debugLine(QStringLiteral("receiveSerial: Failed to GetSPIFrequency"));
        return;
    }
    // Reported in hertz, kept in kHz, truncated.
    r.adapter.spi0FreqKHz = Text::toInt64(Text::Val(Text::Mid(r.text, 11)) / 1000.0);
    r.window.updateSPIPanel(QStringLiteral("CLK"), r.adapter.spi0FreqKHz);
}

void spiClockSet(const Reply &r)
{
    if (r.isNG())
        debugLine(QStringLiteral("receiveSerial: Failed to setSPIFrequency"));
    else
        r.adapter.getSPIFrequencyKHz();
}

void spiBitsReport(const Reply &r)
{
    if (r.isNG())
        debugLine(QStringLiteral("receiveSerial: Failed to getSPITXBits"));
    else
        r.window.updateSPIPanel(QStringLiteral("BITSPERTRANSFER"), numberOf(Text::Mid(r.text, 13)));
}

void spiModeReport(const Reply &r)
{
    if (r.isNG())
        debugLine(QStringLiteral("receiveSerial: Failed to getSPIMode"));
    else
        r.window.updateSPIPanel(QStringLiteral("MODE"), numberOf(Text::Mid(r.text, 11)));
}

// Every line break of a log value (CR LF, CR, LF or a Unicode line or
// paragraph separator) becomes one blank.
QString onOneLine(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r' || c == u'\n' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator) {
            out += u' ';
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
        } else {
            out += c;
        }
    }
    return out;
}

void bufferRead(const Reply &r)
{
    if (r.isNG()) {
        debugLine(QStringLiteral("receiveSerial: Failed to readBuffer"));
        return;
    }
    // The log export finds these lines again by their labels, so each value
    // stays on its own line.
    const QStringList lines{
        QStringLiteral("Time: ") + Text::timeStamp(),
        QStringLiteral("CS: ") + r.window.spiTargetDevicePinText(),
        QStringLiteral("TX (MOSI): ") + onOneLine(r.window.spiTransferText()),
        QStringLiteral("RX (MISO): ") + onOneLine(Text::Mid(r.text, 7)),
    };
    // Each line ends with a line end, and an empty line closes the entry.
    const QString entry = lines.join(eol) + eol + eol;
    r.window.spiLogAppendText(entry);
    // Keep the newest entry in view.
    const int64_t line = r.window.spiLogLineNumAtCharPos(r.window.spiLogLength());
    r.window.spiLogSetScrollPosition(line > 5 ? line - 5 : 0);
}

void decode(const Reply &r)
{
    const int64_t state = r.command.cmdEnum;
    if (state == zelvoHostAdapter::stateGetOperationMode)
        return operationModeReport(r);
    if (state == zelvoHostAdapter::stateSetOperationMode)
        return operationModeSet(r);
    if (state >= zelvoHostAdapter::stateSetIOpinOpMode0 && state <= zelvoHostAdapter::stateSetIOpinOpMode4)
        return pinModeSet(r, state - zelvoHostAdapter::stateSetIOpinOpMode0);
    if (state >= zelvoHostAdapter::stateGetIOpinOpMode0 && state <= zelvoHostAdapter::stateGetIOpinOpMode4)
        return pinModeReport(r, state - zelvoHostAdapter::stateGetIOpinOpMode0);
    if (state >= zelvoHostAdapter::stateGetIOpinValue0 && state <= zelvoHostAdapter::stateGetIOpinValue4)
        return pinValueReport(r, state - zelvoHostAdapter::stateGetIOpinValue0);

    switch (state) {
    case zelvoHostAdapter::stateGetI2CFrequency:
        return i2cClockReport(r);
    case zelvoHostAdapter::stateSetI2CFrequency:
        return i2cClockSet(r);
    case zelvoHostAdapter::stateGetI2CPullUps:
        return i2cPullUpsReport(r);
    case zelvoHostAdapter::stateSetI2CPullUps:
        return i2cPullUpsSet(r);
    case zelvoHostAdapter::stateScanI2CTargetAddress:
        return i2cScanAddress(r);
    case zelvoHostAdapter::stateScanI2CEntireBus:
        return i2cScanBus(r);
    case zelvoHostAdapter::stateRequestBytesI2C:
        return i2cRead(r);
    case zelvoHostAdapter::stateWriteI2C:
        return i2cWrite(r);
    case zelvoHostAdapter::stateBufferWrite:
        return bufferWrite(r);
    case zelvoHostAdapter::stateSetSPIBitOrder:
        return spiBitOrderSet(r);
    case zelvoHostAdapter::stateGetSPIBitOrder:
        return spiBitOrderReport(r);
    case zelvoHostAdapter::stateGetSPIFrequency:
        return spiClockReport(r);
    case zelvoHostAdapter::stateSetSPIFrequency:
        return spiClockSet(r);
    case zelvoHostAdapter::stateGetSPITXBits:
        return spiBitsReport(r);
    case zelvoHostAdapter::stateGetSPIMode:
        return spiModeReport(r);
    case zelvoHostAdapter::stateBufferRead:
        return bufferRead(r);
    default:
        // The version queries (answered through their sequence), the LED, the
        // disconnect command, pin value and PWM settings, the I2C start and end,
        // buffer clear, the SPI settings without a query, the SPI transfer
        // steps and stateNone: the reply only releases the command.
        return;
    }
}

} // namespace

void replyDecoder::receiveSerial(zelvoHostAdapter &adapter, const QString &reply, adapterWindow &window)
{
    // A panel may open a modal dialog while a reply is decoded, and a port
    // scan run meanwhile would discard the adapter: hold it for the whole call.
    const std::shared_ptr<zelvoHostAdapter> keepAlive = window.zelvo();
    // A message raised while this reply is handled shows once the handling is
    // done: the box's event loop may hand on the next reply, which must not be
    // decoded in the middle of this one.
    const MessageBox::Hold holdMessages;

    adapter.cancelWriteTimeout();

    // The answered command comes off only once it was written, in the same
    // locked step that releases the sender for the next one.
    std::shared_ptr<serialCommand> head;
    if (serialQueue *queue = window.commandQueue())
        head = queue->takeAnsweredHead().head;

    debugLine(QStringLiteral("zelvo.receiveSerial: rxData = ") + reply);

    if (reply.isEmpty() || !head)
        return;

    if (head->sequence) {
        // Held here: the sequence's own work may install another one.
        const std::shared_ptr<commandSequence> sequence = adapter.activeSequence;
        if (!sequence || !sequence->awaits(*head)) {
            // A step of a sequence that was replaced while it waited (Write
            // pressed again): its reply must neither move the newer sequence on
            // nor be read as a command of its own.
            debugLine(QStringLiteral("receiveSerial: reply to a replaced sequence's command ") + head->cmd);
            return;
        }
        sequence->handleResponse(reply);
        if (sequence->isComplete() && adapter.activeSequence == sequence)
            adapter.activeSequence.reset();
        return;
    }

    decode(Reply{adapter, window, reply, *head});
}

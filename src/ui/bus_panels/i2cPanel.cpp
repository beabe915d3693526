#include "ui/bus_panels/i2cPanel.h"

#include "app/App.h"
#include "app/numeric_entry/guiUtilities.h"
#include "protocol/serialCommand.h"
#include "protocol/serialQueue.h"
#include "protocol/writeBytesI2CSequence.h"
#include "protocol/zelvoHostAdapter.h"
#include "runtime/MessageBox.h"
#include "runtime/Text.h"
#include "ui/bus_panels/I2CScanResultsWindow.h"
#include "ui/bus_panels/i2cByteList.h"
#include "ui/bus_panels/transactionLogExport.h"
#include "ui/main_window/MainWindow.h"

#include <QPointer>
#include <QTimer>

namespace {

const QString activateCaption = QStringLiteral("Activate I2C Mode");
const QString deactivateCaption = QStringLiteral("Deactivate I2C Mode");
const QString scanEntireBus = QStringLiteral("Scan Entire Bus...");
const QString scanOneAddress = QStringLiteral("Scan Bus For Device at ");
const QString queueFull = QStringLiteral("Command queue is full; nothing was sent.");

constexpr uint32_t minClockKHz = 100;
constexpr uint32_t maxClockKHz = 3400;
constexpr int64_t logColumns = 5;

void log(const QString &text)
{
    App::DebugLog(text);
}

QString number(int64_t value)
{
    return QString::number(value);
}

} // namespace

i2cPanel::i2cPanel(MainWindow &window) : m_window(window) {}

std::shared_ptr<zelvoHostAdapter> i2cPanel::adapter() const
{
    return m_window.zelvo();
}

// --- Mode, pull-ups and clock ---

void i2cPanel::btnActivateI2C_Action(QPushButton &sender)
{
    const auto zelvo = adapter();
    if (!zelvo)
        return;
    // The caption is the page's only record of the mode; the adapter's report rewrites it.
    if (Text::equals(sender.text(), activateCaption))
        zelvo->setOperationMode(QStringLiteral("I2C"));
    else if (Text::equals(sender.text(), deactivateCaption))
        zelvo->setOperationMode(QStringLiteral("IO"));
}

void i2cPanel::rdoI2CPullUpsDisabled_Action(QRadioButton & /*sender*/)
{
    const auto zelvo = adapter();
    if (zelvo && zelvo->i2c0PullEnabled == 1)
        zelvo->setI2CPullUps(QStringLiteral("DIS"));
}

void i2cPanel::rdoI2CPullUpsEnabled_Action(QRadioButton & /*sender*/)
{
    const auto zelvo = adapter();
    if (zelvo && zelvo->i2c0PullEnabled == 0)
        zelvo->setI2CPullUps(QStringLiteral("EN"));
}

bool i2cPanel::txtI2CClockFreqKHz_KeyDown(enhanceTextField & /*sender*/, const QString &key)
{
    return guiUtilities::FilterKeyDown(key, keystrokeFIlters::decimalDigits);
}

void i2cPanel::txtI2CClockFreqKHz_ApplyValue(enhanceTextField &sender)
{
    const QString clamped = guiUtilities::applyMinMaxLimits(sender.text(), minClockKHz, maxClockKHz);
    const uint64_t kHz = guiUtilities::convertMixedBaseStrToInt(clamped);
    // An empty or unreadable entry is no clock: show the last one again rather
    // than send a clock of 0.
    if (clamped.isEmpty() || kHz < minClockKHz || kHz > maxClockKHz) {
        sender.setText(m_lastClockText);
        return;
    }
    sender.setText(clamped);
    m_lastClockText = clamped;

    const auto zelvo = adapter();
    if (!zelvo)
        return;
    // Until the adapter reports its clock the stored value is 400 (kHz); after
    // that it holds hertz, so every commit sends.
    if (int64_t(kHz) != zelvo->i2c0FreqKHz)
        zelvo->setI2CFrequencyKHz(int64_t(kHz));
}

// --- Target address ---

bool i2cPanel::txtI2CTargetDeviceAddress_KeyDown(enhanceTextField & /*sender*/, const QString &key)
{
    return guiUtilities::FilterKeyDown(key, keystrokeFIlters::hexValue);
}

void i2cPanel::txtI2CTargetDeviceAddress_ApplyValue(enhanceTextField & /*sender*/)
{
    isEnabledI2CReadWriteFuncs();
}

int64_t i2cPanel::targetAddressValue() const
{
    // The first "0x" marks hexadecimal digits; anything else reads as decimal,
    // up to the first character that does not belong to the number.
    const QString text = m_window.txtI2CTargetDeviceAddress()->text();
    return Text::toInt64(Text::Val(Text::Replace(text, QStringLiteral("0x"), QStringLiteral("&h"))));
}

void i2cPanel::isEnabledI2CReadWriteFuncs()
{
    enhanceTextField *field = m_window.txtI2CTargetDeviceAddress();
    const bool hexForm = Text::InStr(field->text(), QStringLiteral("0x")) >= 1;
    int64_t value = targetAddressValue();
    if (value < 0) {
        value = 0;
        field->setText(hexForm ? QStringLiteral("0x00") : QStringLiteral("0"));
    } else if (value > 255) {
        value = 255;
        field->setText(hexForm ? QStringLiteral("0xFF") : QStringLiteral("255"));
    }
    log(QStringLiteral("txtI2CTargetDeviceAddress: value = ") + number(value));

    if (value >= 1 && value <= 255)
        m_window.btnI2CScan()->setText(scanOneAddress + field->text());

    const bool given = !field->text().isEmpty();
    if (!given)
        m_window.btnI2CScan()->setText(scanEntireBus);
    m_window.gpbI2CRead()->setEnabled(given);
    m_window.gpbI2CReadRegister()->setEnabled(given);
    m_window.gpbI2CWrite()->setEnabled(given);
}

// --- Scan and read ---

void i2cPanel::btnI2CScan_Action(QPushButton & /*sender*/)
{
    const int64_t value = targetAddressValue();
    const auto zelvo = adapter();
    if (!zelvo)
        return;
    if (!m_window.txtI2CTargetDeviceAddress()->text().isEmpty()) {
        log(QStringLiteral("btnI2CScan: value = ") + number(value));
        // One address always goes out as its decimal number, whatever base was typed.
        zelvo->scanI2C(number(value));
    } else {
        log(QStringLiteral("btnI2CScan entire bus"));
        zelvo->scanI2C(QString());
    }
}

bool i2cPanel::txtI2CBytesToRead_KeyDown(enhanceTextField & /*sender*/, const QString &key)
{
    return guiUtilities::FilterKeyDown(key, keystrokeFIlters::hexValue);
}

void i2cPanel::txtI2CBytesToRead_ApplyValue(enhanceTextField &sender)
{
    log(QStringLiteral("ApplyValue Event!"));
    sender.setText(guiUtilities::applyMinMaxLimits(sender.text(), 1, 255));
    const uint64_t count = guiUtilities::convertMixedBaseStrToInt(sender.text());
    log(QStringLiteral("txtI2CReadBytes: value = ") + QString::number(count));
    // The caption shows the count as the field shows it, in its base.
    if (count == 1)
        m_window.btnI2CReadBytes()->setText(QStringLiteral("Read ") + sender.text() +
                                            QStringLiteral(" Byte"));
    else if (count >= 2 && count <= 255)
        m_window.btnI2CReadBytes()->setText(QStringLiteral("Read ") + sender.text() +
                                            QStringLiteral(" Bytes"));
}

void i2cPanel::btnI2CReadBytes_Action(QPushButton & /*sender*/)
{
    const int64_t count =
        int64_t(guiUtilities::convertMixedBaseStrToInt(m_window.txtI2CBytesToRead()->text()));
    const QString address = m_window.txtI2CTargetDeviceAddress()->text();
    const auto zelvo = adapter();
    // Unlike the scan, the read passes the address text as typed.
    if (zelvo && !address.isEmpty() && count > 0)
        zelvo->requestBytesI2C(address, count);
}

// --- Register read ---

bool i2cPanel::txtI2CReadRegisterAddress_KeyDown(enhanceTextField & /*sender*/, const QString &key)
{
    return guiUtilities::FilterKeyDown(key, keystrokeFIlters::hexValue);
}

void i2cPanel::txtI2CReadRegisterAddress_ApplyValue(enhanceTextField &sender)
{
    sender.setText(guiUtilities::applyMinMaxLimits(sender.text(), 0, 65535));
    const uint64_t value = guiUtilities::convertMixedBaseStrToInt(sender.text());
    log(QStringLiteral("txtI2CReadRegisterAddress: value = ") + QString::number(value));
    if (value > 0 && value < 65535)
        m_window.btnI2CReadRegister()->setText(QStringLiteral("Read Register ") + sender.text());
}

bool i2cPanel::txtI2CReadRegBytesToRead_KeyDown(enhanceTextField & /*sender*/, const QString &key)
{
    return guiUtilities::FilterKeyDown(key, keystrokeFIlters::hexValue);
}

void i2cPanel::txtI2CReadRegBytesToRead_ApplyValue(enhanceTextField &sender)
{
    sender.setText(guiUtilities::applyMinMaxLimits(sender.text(), 0, 255));
}

void i2cPanel::btnI2CReadRegister_Action(QPushButton & /*sender*/)
{
    const QString t = m_window.txtI2CReadRegisterAddress()->text().trimmed();
    // Without a register there is nothing to address: a write line without its
    // byte would make the adapter read whatever register it points at.
    if (t.isEmpty()) {
        log(QStringLiteral("btnI2CReadRegister: no register address"));
        return;
    }
    const uint64_t e = guiUtilities::convertMixedBaseStrToInt(t);
    const numericBases base = guiUtilities::determineNumericBaseFromStr(t);
    // "0x" and "0b" text is as wide as its digits (0x0012 is 16 bits), decimal as its value.
    const bool use16 = (base == numericBases::hexadecimal && t.size() > 4) ||
                       (base == numericBases::binary && t.size() > 10) ||
                       (base == numericBases::decimal && e > 255);
    QString high = QStringLiteral("0");
    QString low = t;
    if (use16) {
        high = guiUtilities::generatePaddedNumericString(e >> 8, base, 8);
        low = guiUtilities::generatePaddedNumericString(e & 0xFF, base, 8);
    }
    const auto zelvo = adapter();
    if (!zelvo)
        return;
    zelvo->readRegisterI2C(m_window.txtI2CTargetDeviceAddress()->text(), high, low,
                           m_window.txtI2CReadRegBytesToRead()->text(), use16);
}

// --- Write ---

bool i2cPanel::txtI2CWriteBytes_KeyDown(textArea & /*sender*/, const QString &key)
{
    return guiUtilities::FilterKeyDown(key, keystrokeFIlters::hexList);
}

void i2cPanel::txtI2CWriteBytes_TextChange(textArea &sender)
{
    const int64_t count = i2cByteList::tokensOf(sender.toPlainText()).size();
    m_window.btnI2CWriteBytes()->setText(QStringLiteral("Write ") + number(count) +
                                         (count > 1 ? QStringLiteral(" Bytes") : QStringLiteral(" Byte")));
}

void i2cPanel::btnI2CWriteBytes_Action(QPushButton & /*sender*/)
{
    const auto zelvo = adapter();
    if (!zelvo)
        return;
    const QString address = m_window.txtI2CTargetDeviceAddress()->text();
    if (address.isEmpty())
        return;
    const QString byteText = m_window.txtI2CWriteBytes()->toPlainText();
    if (byteText.isEmpty())
        return;

    const i2cByteList::result parsed =
        i2cByteList::parse(byteText, address, m_window.chkI2CSendRepeatedStart()->isChecked());
    if (!parsed.badToken.isEmpty()) {
        MessageBox::show(QStringLiteral("Invalid number format: ") + parsed.badToken);
        return;
    }
    // Blanks only: no byte to write.
    if (parsed.lines.empty())
        return;
    // The write goes out one command per reply; starting it without room for
    // all of them could leave a transfer begun and never ended.
    if (serialQueue *queue = m_window.commandQueue()) {
        if (queue->size() + int64_t(parsed.lines.size()) > serialQueue::maxSize) {
            MessageBox::show(queueFull);
            return;
        }
    }

    auto sequence = std::make_shared<writeBytesI2CSequence>(QStringLiteral("writeBytesI2C"));
    // Replaces any write still under way; its remaining commands are dropped with it.
    zelvo->activeSequence = sequence;
    sequence->targetDeviceAddress = address;
    sequence->payloadBytesString = parsed.payload;
    sequence->payloadBytesCount = parsed.count;
    for (const i2cByteList::commandLine &line : parsed.lines)
        sequence->addCommand(std::make_shared<serialCommand>(line.text, line.state, false));
    sequence->beginSequence();
}

// --- Replies and the log ---

void i2cPanel::updateI2CPanel(const QString &word, int64_t value)
{
    if (Text::equals(word, QStringLiteral("CLK"))) {
        // Reported in hertz, shown in kHz, truncated.
        const QString shown = number(value / 1000);
        m_window.txtI2CClockFreqKHz()->setText(shown);
        if (value / 1000 >= minClockKHz && value / 1000 <= maxClockKHz)
            m_lastClockText = shown;
    } else if (Text::equals(word, QStringLiteral("PULL"))) {
        if (value == 0)
            m_window.rdoI2CPullUpsDisabled()->setChecked(true);
        else if (value == 1)
            m_window.rdoI2CPullUpsEnabled()->setChecked(true);
    } else if (Text::equals(word, QStringLiteral("SCAN"))) {
        if (value == 1)
            log(QStringLiteral("updateI2CPanel-SCAN, target found"));
        else if (value == 0)
            log(QStringLiteral("updateI2CPanel-SCAN, target not found"));
    } else if (Text::equals(word, QStringLiteral("SCANCOMPLETE"))) {
        const auto zelvo = adapter();
        if (!zelvo || !zelvo->scanDeviceList || zelvo->scanDeviceList->isEmpty())
            return; // nothing found: no dialog
        m_pendingScans.push_back(*zelvo->scanDeviceList);
        // The dialog runs a modal loop of its own; running it here, inside the
        // decoding of a reply, would let later replies be decoded before the
        // rest of this one. It runs once this reply's handling has returned.
        if (!m_scanResultsScheduled) {
            m_scanResultsScheduled = true;
            QTimer::singleShot(0, &m_window, [this] { showScanResults(); });
        }
    } else if (Text::equals(word, QStringLiteral("RXDBytes")) ||
               Text::equals(word, QStringLiteral("TXDBytes"))) {
        logBytes(word, value);
    }
}

void i2cPanel::showScanResults()
{
    const QPointer<MainWindow> window(&m_window);
    // Scans completed while a dialog is open wait their turn here.
    while (!m_pendingScans.empty()) {
        const QStringList found = m_pendingScans.front();
        m_pendingScans.pop_front();

        const QPointer<I2CScanResultsWindow> dialog = new I2CScanResultsWindow(&m_window);
        for (const QString &address : found)
            dialog->lstDevices()->addRow({address});
        dialog->ShowModal();
        if (!window)
            return; // the window and this panel went while the dialog ran
        const QString chosen = dialog ? dialog->selectedTarget() : QString();
        delete dialog.data();

        if (chosen.isEmpty()) {
            log(QStringLiteral("I2CScanResults, no target device selected!"));
            continue;
        }
        log(QStringLiteral("I2CScanResults, user selected = ") + chosen);
        // Setting the text commits nothing, so the check runs here.
        m_window.txtI2CTargetDeviceAddress()->setText(chosen);
        isEnabledI2CReadWriteFuncs();
        m_window.btnI2CScan()->setText(scanOneAddress + chosen);
    }
    m_scanResultsScheduled = false;
}

void i2cPanel::logBytes(const QString &word, int64_t value)
{
    const bool read = Text::equals(word, QStringLiteral("RXDBytes"));
    if (value != 1) {
        MessageBox::show(read ? QStringLiteral("No Bytes Received!")
                              : QStringLiteral("Failed to write bytes!"));
        return;
    }
    const auto zelvo = adapter();
    const std::optional<QStringList> *bytes = nullptr;
    if (zelvo)
        bytes = read ? &zelvo->receivedBytesI2C : &zelvo->sentBytesI2C;
    addLogRow(read ? QStringLiteral("R") : QStringLiteral("W"),
              bytes && bytes->has_value() ? **bytes : QStringList());
}

void i2cPanel::addLogRow(const QString &direction, const QStringList &bytes)
{
    QString data;
    for (const QString &byte : bytes)
        data += u' ' + byte;
    m_window.addI2CLogRow({Text::timeStamp(), m_window.txtI2CTargetDeviceAddress()->text(), direction,
                           number(bytes.size()), data});
}

void i2cPanel::btnI2CClearLog_Action(QPushButton & /*sender*/)
{
    m_window.lstI2CTransactionLog()->deleteAllRows();
}

QStringList i2cPanel::logHeader()
{
    return {QStringLiteral("Time"), QStringLiteral("Address"), QStringLiteral("R/W"), QStringLiteral("Len"),
            QStringLiteral("Data")};
}

QList<QStringList> i2cPanel::logRows() const
{
    const listBox *list = m_window.lstI2CTransactionLog();
    QList<QStringList> rows;
    rows.reserve(list->rowCount());
    for (int64_t row = 0; row < list->rowCount(); ++row) {
        QStringList cells;
        cells.reserve(logColumns);
        for (int64_t column = 0; column < logColumns; ++column)
            cells << list->cell(row, column);
        rows << cells;
    }
    return rows;
}

void i2cPanel::btnI2CSaveLog_Action(QPushButton & /*sender*/)
{
    transactionLogExport::save(QStringLiteral("Save I2C Transaction Log As..."), QStringLiteral("I2CLog"),
                               logHeader(), [this] { return logRows(); });
}

#include "ui/bus_panels/spiPanel.h"

#include "app/App.h"
#include "app/numeric_entry/guiUtilities.h"
#include "protocol/zelvoHostAdapter.h"
#include "runtime/MessageBox.h"
#include "runtime/Text.h"
#include "ui/bus_panels/spiTransactionLog.h"
#include "ui/bus_panels/spiTransferSeries.h"
#include "ui/bus_panels/transactionLogExport.h"
#include "ui/main_window/MainWindow.h"
#include "ui/main_window/mainWindowForm.h"

#include <QSignalBlocker>

#include <algorithm>
#include <cstring>

namespace {

const QString activateCaption = QStringLiteral("Activate SPI Mode");
const QString deactivateCaption = QStringLiteral("Deactivate SPI Mode");
const QString activeLow = QStringLiteral("Active Low");

// The clock field's text as the form builds it: the value to fall back on before
// any commit was valid.
QString startClockText()
{
    for (const controlRecord &record : mainWindowForm::controls())
        if (std::strcmp(record.name, "txtSPIClockFreqKHz") == 0)
            return QString::fromUtf8(record.text);
    return QString::number(spiPanel::minClockKHz);
}

void selectQuietly(comboBox &combo, int row)
{
    const QSignalBlocker quiet(&combo);
    combo.setListIndex(row);
}

} // namespace

spiPanel::spiPanel(MainWindow &window) : m_window(window) {}

std::shared_ptr<zelvoHostAdapter> spiPanel::adapter() const
{
    return m_window.zelvo();
}

// --- Settings ---

void spiPanel::btnActivateSPI_Action(QPushButton &sender)
{
    const auto zelvo = adapter();
    if (!zelvo)
        return;
    // The caption says what a press does; only the operating-mode layout changes it.
    const QString caption = sender.text();
    if (Text::equals(caption, activateCaption)) {
        zelvo->setOperationMode(QStringLiteral("SPI"));
        zelvo->getSPIFrequencyKHz();
        zelvo->getSPIBitOrder();
        zelvo->getSPIMode();
        zelvo->getSPITXBits();
        zelvo->setSPIChipSelectPin();
    } else if (Text::equals(caption, deactivateCaption)) {
        // The chip-select pin keeps its output level: no command releases it.
        zelvo->setOperationMode(QStringLiteral("IO"));
    }
}

bool spiPanel::txtSPIClockFreqKHz_KeyDown(enhanceTextField & /*sender*/, const QString &key)
{
    return guiUtilities::FilterKeyDown(key, keystrokeFIlters::decimalDigits);
}

void spiPanel::txtSPIClockFreqKHz_ApplyValue(enhanceTextField &sender)
{
    const QString clamped =
        guiUtilities::applyMinMaxLimits(sender.text(), uint32_t(minClockKHz), uint32_t(maxClockKHz));
    if (clamped.isEmpty()) {
        // Nothing readable to send: show the clock last committed instead of an empty field.
        sender.setText(m_lastValidClock.isEmpty() ? startClockText() : m_lastValidClock);
        return;
    }
    // The field holds kHz in decimal digits (its key filter lets no other
    // through); a value that reached it in another base is shown in decimal
    // too, which also keeps it within the field's five characters.
    const int64_t kHz = int64_t(guiUtilities::convertMixedBaseStrToInt(clamped));
    const QString shown = QString::number(kHz);
    sender.setText(shown);
    m_lastValidClock = shown;

    const auto zelvo = adapter();
    if (!zelvo)
        return;
    // Committing the clock the adapter already reports sends nothing.
    if (kHz != zelvo->spi0FreqKHz)
        zelvo->setSPIFrequencyKHz(kHz);
}

void spiPanel::rdoSPILSBFirst_Action(QRadioButton & /*sender*/)
{
    // Decided by the adapter's last report, not by the radio: a report selecting
    // the radio in code finds them equal and sends nothing.
    const auto zelvo = adapter();
    if (zelvo && zelvo->spi0LSBFirst == 0)
        zelvo->setSPIBitOrder(QStringLiteral("LSB"));
}

void spiPanel::rdoSPIMSBFirst_Action(QRadioButton & /*sender*/)
{
    const auto zelvo = adapter();
    if (zelvo && zelvo->spi0LSBFirst == 1)
        zelvo->setSPIBitOrder(QStringLiteral("MSB"));
}

void spiPanel::cboSPIBitsPerTransfer_Change(comboBox &sender)
{
    const auto zelvo = adapter();
    if (!zelvo)
        return;
    const QString bits = sender.text();
    if (bits == QLatin1String("8") || bits == QLatin1String("16"))
        zelvo->sendSerial(QStringLiteral("SPI0 TXBITS ") + bits, zelvoHostAdapter::stateSetSPITXBits);
}

void spiPanel::cboSPIMode_Change(comboBox &sender)
{
    const auto zelvo = adapter();
    if (!zelvo)
        return;
    // The row's position is the mode number; without a row there is no mode to send.
    const int row = sender.currentIndex();
    if (row >= 0 && row <= 3)
        zelvo->sendSerial(QStringLiteral("SPI0 MODE ") + QString::number(row),
                          zelvoHostAdapter::stateSetSPIMode);
}

void spiPanel::chipSelectChanged()
{
    if (const auto zelvo = adapter())
        zelvo->setSPIChipSelectPin();
}

void spiPanel::cboSPITargetDevicePin_Change(comboBox & /*sender*/)
{
    chipSelectChanged();
}

void spiPanel::cboSPITargetDevicePolarity_Change(comboBox & /*sender*/)
{
    chipSelectChanged();
}

// --- Transfer ---

bool spiPanel::txtSPITransfer_KeyDown(textArea & /*sender*/, const QString &key)
{
    return guiUtilities::FilterKeyDown(key, keystrokeFIlters::hexList);
}

void spiPanel::btnSPITransfer_Action(QPushButton & /*sender*/)
{
    const auto zelvo = adapter();
    if (!zelvo)
        return;
    // No selected row reads as IO0, the row the chip-select set-up falls back on.
    const int64_t chipSelect = std::max<int64_t>(0, m_window.cboSPITargetDevicePin()->currentIndex());
    const bool low = Text::equals(m_window.cboSPITargetDevicePolarity()->text(), activeLow);
    const spiTransferSeries::Result series =
        spiTransferSeries::build(m_window.txtSPITransfer()->toPlainText(), chipSelect, low);
    if (series.refused()) {
        MessageBox::show(series.refusal);
        return;
    }
    if (series.lines.empty())
        return;
    // All or nothing: a series cut short by a full queue would leave the chip
    // select asserted and lose the read-back. The adapter tells the user.
    zelvo->sendSerialSeries(series.lines);
}

void spiPanel::btnSPITransferClear_Action(QPushButton & /*sender*/)
{
    m_window.txtSPITransfer()->clear();
}

// --- Log ---

void spiPanel::btnSPISaveLog_Action(QPushButton & /*sender*/)
{
    transactionLogExport::save(
        QStringLiteral("Save SPI Transaction Log As..."), QStringLiteral("SPILog"),
        spiTransactionLog::header(),
        [this] { return spiTransactionLog::rows(m_window.txtSPITransactionLog()->toPlainText()); });
}

void spiPanel::btnSPIClearLog_Action(QPushButton & /*sender*/)
{
    m_window.txtSPITransactionLog()->clear();
}

// --- Reports from the adapter ---

void spiPanel::updateSPIPanel(const QString &word, int64_t value)
{
    App::DebugLog(QStringLiteral("updateSPIPanel: ") + word + QStringLiteral(" = ") + QString::number(value));
    if (Text::equals(word, QStringLiteral("BITORDER"))) {
        if (value != 1) {
            MessageBox::show(QStringLiteral("Error setting SPI Bitorder"));
            return;
        }
        const auto zelvo = adapter();
        if (!zelvo)
            return;
        // Selecting one radio of the group clears the other.
        if (zelvo->spi0LSBFirst == 1)
            m_window.rdoSPILSBFirst()->setChecked(true);
        else
            m_window.rdoSPIMSBFirst()->setChecked(true);
    } else if (Text::equals(word, QStringLiteral("MODE"))) {
        // Activation does not send the page's mode: show the one the adapter runs.
        if (value >= 0 && value <= 3)
            selectQuietly(*m_window.cboSPIMode(), int(value));
    } else if (Text::equals(word, QStringLiteral("BITSPERTRANSFER"))) {
        comboBox &bits = *m_window.cboSPIBitsPerTransfer();
        const int row = bits.findText(QString::number(value));
        if (row >= 0)
            selectQuietly(bits, row);
    }
}

void spiPanel::setSPITargetDevicePinIndex(int64_t index)
{
    selectQuietly(*m_window.cboSPITargetDevicePin(), int(index));
}

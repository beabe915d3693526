#include "ui/connection/operatingModeLayout.h"

#include "app/App.h"
#include "protocol/zelvoHostAdapter.h"
#include "runtime/Text.h"
#include "ui/main_window/MainWindow.h"

#include <QSignalBlocker>

#include <array>
#include <memory>
#include <optional>

namespace {

const QString activateI2C = QStringLiteral("Activate I2C Mode");
const QString deactivateI2C = QStringLiteral("Deactivate I2C Mode");
const QString activateSPI = QStringLiteral("Activate SPI Mode");
const QString deactivateSPI = QStringLiteral("Deactivate SPI Mode");

QString unassignedText()
{
    return QString::fromLatin1(operatingModeLayout::unassigned);
}

QString busStatus(const char *bus, const char *signal)
{
    return QStringLiteral("[This channel is currently assigned to %1 (%2).]")
        .arg(QLatin1String(bus), QLatin1String(signal));
}

void setI2CGroups(MainWindow &w, bool enabled)
{
    w.gpbI2CSettings()->setEnabled(enabled);
    w.gpbI2CTarget()->setEnabled(enabled);
    w.gpbI2CRead()->setEnabled(enabled);
    w.gpbI2CReadRegister()->setEnabled(enabled);
    w.gpbI2CWrite()->setEnabled(enabled);
}

void setSPIGroups(MainWindow &w, bool enabled)
{
    w.gpbSPISettings()->setEnabled(enabled);
    w.gpbSPITargetDevice()->setEnabled(enabled);
    w.gpbSPITransfer()->setEnabled(enabled);
}

// A pin row free for the user: frame, combo and name enabled, status unassigned.
void freeRow(MainWindow &w, int64_t pin)
{
    w.gpbIOCtrl(pin)->setEnabled(true);
    w.cboModeIO(pin)->setEnabled(true);
    w.lblIOCtrlStatus(pin)->setText(unassignedText());
    w.lblNameIO(pin)->setEnabled(true);
}

// A pin row taken by a bus: frame and combo off, combo on its first row, status
// naming the signal.
void busRow(MainWindow &w, int64_t pin, const QString &status)
{
    w.gpbIOCtrl(pin)->setEnabled(false);
    w.cboModeIO(pin)->setListIndex(0);
    w.cboModeIO(pin)->setEnabled(false);
    w.lblIOCtrlStatus(pin)->setText(status);
    w.lblNameIO(pin)->setEnabled(false);
}

void layOutDisconnected(MainWindow &w)
{
    w.btnActivateI2C()->setText(activateI2C);
    w.btnActivateSPI()->setText(activateSPI);
    setI2CGroups(w, false);
    setSPIGroups(w, false);
    for (int64_t pin = 0; pin < zelvoHostAdapter::pinCount; ++pin) {
        w.gpbIOCtrl(pin)->setEnabled(false);
        w.cboModeIO(pin)->setEnabled(false);
        w.cboModeIO(pin)->setText(QStringLiteral("---"));
        w.lblIOCtrlStatus(pin)->setText(unassignedText());
        w.lblNameIO(pin)->setEnabled(false);
        w.updateIOpinMode(pin, QStringLiteral("Unassigned"));
    }
}

void layOutIO(MainWindow &w, zelvoHostAdapter *adapter)
{
    w.btnActivateI2C()->setText(activateI2C);
    w.btnActivateSPI()->setText(activateSPI);
    setI2CGroups(w, false);
    setSPIGroups(w, false);
    for (int64_t pin = 0; pin < zelvoHostAdapter::pinCount; ++pin)
        freeRow(w, pin);
    // IO0's mode only; the reply path lays out whichever row a pin-mode reply names.
    if (adapter)
        adapter->getIOpinOpMode(0);
}

void layOutSPI(MainWindow &w, zelvoHostAdapter *adapter)
{
    w.btnActivateSPI()->setText(deactivateSPI);
    w.btnActivateI2C()->setText(activateI2C);
    setSPIGroups(w, true);
    setI2CGroups(w, false);
    // Selecting a chip-select row in code must not send the chip-select set-up a
    // second time through the combo's own handler; it is sent once, below.
    const QSignalBlocker quietPin(w.cboSPITargetDevicePin());
    w.updateIOPinChipSelect(w.cboSPITargetDevicePin()->currentIndex());
    const std::array<std::pair<int64_t, const char *>, 3> lines{{{2, "MISO"}, {3, "SCK"}, {4, "MOSI"}}};
    for (const auto &[pin, signal] : lines) {
        w.updateIOpinMode(pin, QStringLiteral("Unassigned"));
        busRow(w, pin, busStatus("SPI", signal));
    }
    if (!adapter)
        return;
    adapter->getSPIFrequencyKHz();
    adapter->getSPIBitOrder();
    adapter->getSPIMode();
    adapter->getSPITXBits();
    adapter->setSPIChipSelectPin();
}

void layOutI2C(MainWindow &w, zelvoHostAdapter *adapter)
{
    w.btnActivateI2C()->setText(deactivateI2C);
    w.btnActivateSPI()->setText(activateSPI);
    setSPIGroups(w, false);
    setI2CGroups(w, true);
    const std::array<std::pair<int64_t, const char *>, 2> lines{{{0, "SDA"}, {2, "SCL"}}};
    for (const auto &[pin, signal] : lines) {
        // The bus owns the pin now: its value and PWM controls go, as in SPI mode.
        w.updateIOpinMode(pin, QStringLiteral("Unassigned"));
        busRow(w, pin, busStatus("I2C", signal));
    }
    freeRow(w, 3);
    freeRow(w, 4);
    if (adapter)
        adapter->getI2CFrequencyKHz();
}

} // namespace

void operatingModeLayout::apply(MainWindow &w, const QString &mode)
{
    App::DebugLog(QStringLiteral("updateTabsBasedOnMode param: ") + mode);

    enum class word
    {
        disconnect,
        io,
        spi,
        i2c
    };
    std::optional<word> chosen;
    if (Text::equals(mode, QStringLiteral("DISCONNECT")))
        chosen = word::disconnect;
    else if (Text::equals(mode, QStringLiteral("IO")))
        chosen = word::io;
    else if (Text::equals(mode, QStringLiteral("SPI")))
        chosen = word::spi;
    else if (Text::equals(mode, QStringLiteral("I2C")))
        chosen = word::i2c;
    if (!chosen)
        return;

    // Every mode-combo change made while the layout runs, here or in the row
    // methods it calls (also through the adapter's chip-select set-up), is a
    // redraw: the combos' change handlers must not answer it with a command.
    std::array<std::optional<QSignalBlocker>, zelvoHostAdapter::pinCount> quietCombos;
    for (int64_t pin = 0; pin < zelvoHostAdapter::pinCount; ++pin)
        quietCombos[static_cast<size_t>(pin)].emplace(w.cboModeIO(pin));

    // Held for the whole layout: a reply handled meanwhile cannot free it.
    const std::shared_ptr<zelvoHostAdapter> adapter = w.zelvo();
    if (*chosen != word::disconnect && !adapter)
        App::DebugLog(QStringLiteral("updateTabsBasedOnMode: no adapter to query"));

    switch (*chosen) {
    case word::disconnect:
        layOutDisconnected(w);
        break;
    case word::io:
        layOutIO(w, adapter.get());
        break;
    case word::spi:
        layOutSPI(w, adapter.get());
        break;
    case word::i2c:
        layOutI2C(w, adapter.get());
        break;
    }
}

#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

class serialQueue;
class zelvoHostAdapter;

// What the protocol engine needs of the main window. MainWindow implements it;
// engine tests give the engine a fake. Every call happens on the GUI thread.
class adapterWindow
{
public:
    virtual ~adapterWindow() = default;

    // The window's command queue; null until the window has opened.
    virtual serialQueue *commandQueue() = 0;
    // The adapter the window works with (`zelvo`), or null.
    virtual std::shared_ptr<zelvoHostAdapter> zelvo() = 0;

    // Window methods the engine calls back.
    virtual void disconnect(int64_t delayMs) = 0;
    virtual void updateTabsBasedOnMode(const QString &mode) = 0;
    virtual void updateIOpinMode(int64_t pin, const QString &mode) = 0;
    virtual void updateIOPinValue(int64_t pin, const QString &value) = 0;
    virtual void updateIOPinChipSelect(int64_t pin) = 0;
    virtual void updateI2CPanel(const QString &word, int64_t value) = 0;
    virtual void updateSPIPanel(const QString &word, int64_t value) = 0;

    // Device page labels and the mode footer.
    virtual void setFWVersionCaption(const QString &text) = 0;
    virtual void setHWVersionCaption(const QString &text) = 0;
    virtual void setModeFooterCaption(const QString &text) = 0;

    // I2C transaction log (`lstI2CTransactionLog`): appends a row of five cells
    // (time, address, R/W, length, data) and selects it.
    virtual void addI2CLogRow(const QStringList &cells) = 0;

    // SPI transaction log (`txtSPITransactionLog`), in the text area's own terms.
    virtual void spiLogAppendText(const QString &text) = 0;
    virtual int64_t spiLogLength() = 0;
    virtual int64_t spiLogLineNumAtCharPos(int64_t position) = 0;
    virtual void spiLogSetScrollPosition(int64_t line) = 0;

    // SPI page controls the engine reads.
    virtual int64_t spiTargetDevicePinIndex() = 0; // -1 when no row is selected
    virtual void setSPITargetDevicePinIndex(int64_t index) = 0;
    virtual QString spiTargetDevicePinText() = 0;
    virtual QString spiTargetDevicePolarityText() = 0;
    virtual QString spiTransferText() = 0;

    // The single window the engine reaches through its accessor (`MainWindow`).
    // Null before the window exists; tests install their fake.
    static adapterWindow *current();
    static void setCurrent(adapterWindow *window);
};

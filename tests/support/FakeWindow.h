#pragma once

#include "protocol/adapterWindow.h"
#include "protocol/serialQueue.h"

#include <QStringList>

#include <functional>
#include <memory>

// A recording stand-in for the main window. It owns a real command queue,
// installs itself as the engine's current window while it lives, and writes
// one text per call into calls(), e.g. "disconnect(2000)",
// "updateTabsBasedOnMode(DISCONNECT)", "updateI2CPanel(RXDBytes,1)",
// "setFWVersionCaption( 1.2.3)". The SPI page values are plain fields.
class FakeWindow : public adapterWindow
{
public:
    FakeWindow();
    ~FakeWindow() override;

    serialQueue queue;
    std::shared_ptr<zelvoHostAdapter> adapter; // what zelvo() returns

    QStringList calls;
    // Captions, log rows and SPI log as the window would show them.
    QString fwVersionCaption, hwVersionCaption, modeFooterCaption;
    QList<QStringList> i2cLogRows;
    QString spiLog;
    int64_t spiScrollPosition = -1;

    // SPI page controls.
    int64_t spiPinIndex = 0;
    QString spiPolarityText = QStringLiteral("Active Low");
    QString spiTransfer;

    // Optional: run during the window's disconnect (after it is recorded).
    // By default the disconnect empties the queue as the real window does.
    std::function<void(int64_t delayMs)> onDisconnect;
    bool emptyQueueOnDisconnect = true;

    // How many calls start with `prefix`.
    int count(const QString &prefix) const;

    serialQueue *commandQueue() override;
    std::shared_ptr<zelvoHostAdapter> zelvo() override;
    void disconnect(int64_t delayMs) override;
    void updateTabsBasedOnMode(const QString &mode) override;
    void updateIOpinMode(int64_t pin, const QString &mode) override;
    void updateIOPinValue(int64_t pin, const QString &value) override;
    void updateIOPinChipSelect(int64_t pin) override;
    void updateI2CPanel(const QString &word, int64_t value) override;
    void updateSPIPanel(const QString &word, int64_t value) override;
    void setFWVersionCaption(const QString &text) override;
    void setHWVersionCaption(const QString &text) override;
    void setModeFooterCaption(const QString &text) override;
    void addI2CLogRow(const QStringList &cells) override;
    void spiLogAppendText(const QString &text) override;
    int64_t spiLogLength() override;
    int64_t spiLogLineNumAtCharPos(int64_t position) override;
    void spiLogSetScrollPosition(int64_t line) override;
    int64_t spiTargetDevicePinIndex() override;
    void setSPITargetDevicePinIndex(int64_t index) override;
    QString spiTargetDevicePinText() override;
    QString spiTargetDevicePolarityText() override;
    QString spiTransferText() override;

private:
    adapterWindow *m_previous = nullptr;
};

/*
 * Stands in for the adapter window in tests. While it lives it is the current adapterWindow, and
 * it restores the previous one when destroyed. Each state-changing callback appends a text such as
 * "updateIOpinMode(3,OUT)" to `calls`, and the setters also keep their value in a field. A test
 * can therefore check both what was called and the resulting state. The SPI log is a plain string,
 * and its length and line numbers are computed from it.
 */
#include "FakeWindow.h"

#include <algorithm>

// m_previous is read before setCurrent replaces it, so nested fake windows restore in reverse
// order.
FakeWindow::FakeWindow() : m_previous(adapterWindow::current())
{
    adapterWindow::setCurrent(this);
}

FakeWindow::~FakeWindow()
{
    adapterWindow::setCurrent(m_previous);
}

// Counts by prefix. count("updateIOPinValue(") counts calls for every pin, while
// count("updateIOPinValue(3,") counts pin 3 only. Case matters, since updateIOpinMode and
// updateIOPinValue are spelt differently.
int FakeWindow::count(const QString &prefix) const
{
    int n = 0;
    for (const QString &call : calls)
        if (call.startsWith(prefix))
            ++n;
    return n;
}

serialQueue *FakeWindow::commandQueue()
{
    return &queue;
}

std::shared_ptr<zelvoHostAdapter> FakeWindow::zelvo()
{
    return adapter;
}

void FakeWindow::disconnect(int64_t delayMs)
{
    calls << QStringLiteral("disconnect(%1)").arg(delayMs);
    // With emptyQueueOnDisconnect set, the pending commands are removed before onDisconnect runs,
    // so the hook sees an empty queue.
    if (emptyQueueOnDisconnect)
        queue.removeAll();
    if (onDisconnect)
        onDisconnect(delayMs);
}

void FakeWindow::updateTabsBasedOnMode(const QString &mode)
{
    calls << QStringLiteral("updateTabsBasedOnMode(%1)").arg(mode);
}

void FakeWindow::updateIOpinMode(int64_t pin, const QString &mode)
{
    calls << QStringLiteral("updateIOpinMode(%1,%2)").arg(pin).arg(mode);
}

void FakeWindow::updateIOPinValue(int64_t pin, const QString &value)
{
    calls << QStringLiteral("updateIOPinValue(%1,%2)").arg(pin).arg(value);
}

void FakeWindow::updateIOPinChipSelect(int64_t pin)
{
    calls << QStringLiteral("updateIOPinChipSelect(%1)").arg(pin);
}

void FakeWindow::updateI2CPanel(const QString &word, int64_t value)
{
    calls << QStringLiteral("updateI2CPanel(%1,%2)").arg(word).arg(value);
}

void FakeWindow::updateSPIPanel(const QString &word, int64_t value)
{
    calls << QStringLiteral("updateSPIPanel(%1,%2)").arg(word).arg(value);
}

void FakeWindow::setFWVersionCaption(const QString &text)
{
    fwVersionCaption = text;
    calls << QStringLiteral("setFWVersionCaption(%1)").arg(text);
}

void FakeWindow::setHWVersionCaption(const QString &text)
{
    hwVersionCaption = text;
    calls << QStringLiteral("setHWVersionCaption(%1)").arg(text);
}

void FakeWindow::setModeFooterCaption(const QString &text)
{
    modeFooterCaption = text;
    calls << QStringLiteral("setModeFooterCaption(%1)").arg(text);
}

void FakeWindow::addI2CLogRow(const QStringList &cells)
{
    i2cLogRows << cells;
    // The cells are joined with '|', so {"W","0x20"} is recorded as "addI2CLogRow(W|0x20)".
    calls << QStringLiteral("addI2CLogRow(%1)").arg(cells.join(u'|'));
}

void FakeWindow::spiLogAppendText(const QString &text)
{
    spiLog += text;
    calls << QStringLiteral("spiLogAppendText(%1)").arg(text);
}

int64_t FakeWindow::spiLogLength()
{
    return spiLog.size();
}

int64_t FakeWindow::spiLogLineNumAtCharPos(int64_t position)
{
    // Lines counted from 0, as a plain text area counts them.
    const int64_t end = std::min<int64_t>(std::max<int64_t>(position, 0), spiLog.size());
    return spiLog.left(end).count(u'\n');
}

void FakeWindow::spiLogSetScrollPosition(int64_t line)
{
    spiScrollPosition = line;
    calls << QStringLiteral("spiLogSetScrollPosition(%1)").arg(line);
}

int64_t FakeWindow::spiTargetDevicePinIndex()
{
    return spiPinIndex;
}

void FakeWindow::setSPITargetDevicePinIndex(int64_t index)
{
    spiPinIndex = index;
    calls << QStringLiteral("setSPITargetDevicePinIndex(%1)").arg(index);
}

QString FakeWindow::spiTargetDevicePinText()
{
    // Only indexes 0 and 1 have a text, and any other index gives an empty string.
    if (spiPinIndex == 0)
        return QStringLiteral("SS0/IO0");
    if (spiPinIndex == 1)
        return QStringLiteral("SS1/IO1");
    return {};
}

QString FakeWindow::spiTargetDevicePolarityText()
{
    return spiPolarityText;
}

QString FakeWindow::spiTransferText()
{
    return spiTransfer;
}

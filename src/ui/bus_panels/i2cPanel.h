#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <deque>
#include <memory>

class MainWindow;
class QPushButton;
class QRadioButton;
class enhanceTextField;
class textArea;
class zelvoHostAdapter;

// Stands between the main window and the code of one subsystem: the window's
// handlers and window methods forward here, so this subsystem is written apart
// from the window's own file. The window owns one instance and hands itself in.
// This one: the "I2C" page. Handlers only queue commands; what the adapter
// reports comes back through updateI2CPanel.
class i2cPanel
{
public:
    explicit i2cPanel(MainWindow &window);

    // Bound control events.
    void btnI2CClearLog_Action(QPushButton &sender);
    void btnI2CSaveLog_Action(QPushButton &sender);
    void btnActivateI2C_Action(QPushButton &sender);
    void rdoI2CPullUpsDisabled_Action(QRadioButton &sender);
    void rdoI2CPullUpsEnabled_Action(QRadioButton &sender);
    bool txtI2CClockFreqKHz_KeyDown(enhanceTextField &sender, const QString &key);
    void txtI2CClockFreqKHz_ApplyValue(enhanceTextField &sender);
    bool txtI2CTargetDeviceAddress_KeyDown(enhanceTextField &sender, const QString &key);
    void txtI2CTargetDeviceAddress_ApplyValue(enhanceTextField &sender);
    void btnI2CScan_Action(QPushButton &sender);
    bool txtI2CBytesToRead_KeyDown(enhanceTextField &sender, const QString &key);
    void txtI2CBytesToRead_ApplyValue(enhanceTextField &sender);
    void btnI2CReadBytes_Action(QPushButton &sender);
    void btnI2CWriteBytes_Action(QPushButton &sender);
    bool txtI2CWriteBytes_KeyDown(textArea &sender, const QString &key);
    void txtI2CWriteBytes_TextChange(textArea &sender);
    bool txtI2CReadRegisterAddress_KeyDown(enhanceTextField &sender, const QString &key);
    void txtI2CReadRegisterAddress_ApplyValue(enhanceTextField &sender);
    void btnI2CReadRegister_Action(QPushButton &sender);
    bool txtI2CReadRegBytesToRead_KeyDown(enhanceTextField &sender, const QString &key);
    void txtI2CReadRegBytesToRead_ApplyValue(enhanceTextField &sender);

    // Window methods.
    // Applies one result of the reply decoder: "CLK", "PULL", "SCAN",
    // "SCANCOMPLETE", "RXDBytes", "TXDBytes".
    void updateI2CPanel(const QString &word, int64_t value);
    // Re-checks the target address: keeps it within 0 to 255, sets the scan
    // button's caption and enables the Read, Write and Read Register groups
    // while an address is given.
    void isEnabledI2CReadWriteFuncs();

    // The log's header cells and its rows as they stand, for the export.
    static QStringList logHeader();
    QList<QStringList> logRows() const;

private:
    std::shared_ptr<zelvoHostAdapter> adapter() const;
    // The target address text read as a number: "0x" marks hexadecimal, else decimal.
    int64_t targetAddressValue() const;
    void addLogRow(const QString &direction, const QStringList &bytes);
    void logBytes(const QString &word, int64_t value);
    // Shows the results of whole-bus scans, one dialog after another, once the
    // reply that reported them has been handled.
    void showScanResults();

    MainWindow &m_window;
    // The clock field's last valid text, put back when a commit leaves it empty or unreadable.
    QString m_lastClockText = QStringLiteral("400");
    std::deque<QStringList> m_pendingScans;
    bool m_scanResultsScheduled = false;
};

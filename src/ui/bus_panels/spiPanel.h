#pragma once

#include <QString>

#include <cstdint>
#include <memory>

class MainWindow;
class QPushButton;
class QRadioButton;
class comboBox;
class enhanceTextField;
class textArea;
class zelvoHostAdapter;

// Stands between the main window and the code of one subsystem: the window's
// handlers and window methods forward here, so this subsystem is written apart
// from the window's own file. The window owns one instance and hands itself in.
// This one: the "SPI" page.
//
// The page's combo boxes send a command only when the user picks a row: code
// that selects a row (the reply sink, the chip-select set-up, the window's
// opening) blocks the combo's signals.
class spiPanel
{
public:
    explicit spiPanel(MainWindow &window);

    // Bound control events.
    void btnActivateSPI_Action(QPushButton &sender);
    bool txtSPIClockFreqKHz_KeyDown(enhanceTextField &sender, const QString &key);
    void txtSPIClockFreqKHz_ApplyValue(enhanceTextField &sender);
    void rdoSPILSBFirst_Action(QRadioButton &sender);
    void rdoSPIMSBFirst_Action(QRadioButton &sender);
    void cboSPIBitsPerTransfer_Change(comboBox &sender);
    void cboSPIMode_Change(comboBox &sender);
    void cboSPITargetDevicePin_Change(comboBox &sender);
    void cboSPITargetDevicePolarity_Change(comboBox &sender);
    bool txtSPITransfer_KeyDown(textArea &sender, const QString &key);
    void btnSPITransfer_Action(QPushButton &sender);
    void btnSPITransferClear_Action(QPushButton &sender);
    void btnSPISaveLog_Action(QPushButton &sender);
    void btnSPIClearLog_Action(QPushButton &sender);

    // Window methods.
    void updateSPIPanel(const QString &word, int64_t value);
    // Selects a row of the chip-select pin combo without sending anything.
    void setSPITargetDevicePinIndex(int64_t index);

    static constexpr int64_t minClockKHz = 500;
    static constexpr int64_t maxClockKHz = 12000;

private:
    // The bound adapter, or null: a handler that would send does nothing then.
    std::shared_ptr<zelvoHostAdapter> adapter() const;
    void chipSelectChanged();

    MainWindow &m_window;
    // The clock text of the last valid commit; empty until the first one.
    QString m_lastValidClock;
};

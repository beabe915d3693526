#pragma once

#include <QString>

#include <cstdint>

class MainWindow;
class QPushButton;
class QRadioButton;
class comboBox;
class enhanceTextField;
class textArea;

// Stands between the main window and the code of one subsystem: the window's
// handlers and window methods forward here, so this subsystem is written apart
// from the window's own file. The window owns one instance and hands itself in.
// This one: the "SPI" page.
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

private:
    MainWindow &m_window;
};

#include "ui/bus_panels/spiPanel.h"

#include "ui/main_window/MainWindow.h"

spiPanel::spiPanel(MainWindow &window) : m_window(window) {}

void spiPanel::btnActivateSPI_Action(QPushButton & /*sender*/) {}

bool spiPanel::txtSPIClockFreqKHz_KeyDown(enhanceTextField & /*sender*/, const QString & /*key*/)
{
    return false;
}

void spiPanel::txtSPIClockFreqKHz_ApplyValue(enhanceTextField & /*sender*/) {}

void spiPanel::rdoSPILSBFirst_Action(QRadioButton & /*sender*/) {}

void spiPanel::rdoSPIMSBFirst_Action(QRadioButton & /*sender*/) {}

void spiPanel::cboSPIBitsPerTransfer_Change(comboBox & /*sender*/) {}

void spiPanel::cboSPIMode_Change(comboBox & /*sender*/) {}

void spiPanel::cboSPITargetDevicePin_Change(comboBox & /*sender*/) {}

void spiPanel::cboSPITargetDevicePolarity_Change(comboBox & /*sender*/) {}

bool spiPanel::txtSPITransfer_KeyDown(textArea & /*sender*/, const QString & /*key*/)
{
    return false;
}

void spiPanel::btnSPITransfer_Action(QPushButton & /*sender*/) {}

void spiPanel::btnSPITransferClear_Action(QPushButton & /*sender*/) {}

void spiPanel::btnSPISaveLog_Action(QPushButton & /*sender*/) {}

void spiPanel::btnSPIClearLog_Action(QPushButton & /*sender*/) {}

void spiPanel::updateSPIPanel(const QString & /*word*/, int64_t /*value*/) {}

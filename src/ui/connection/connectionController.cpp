#include "ui/connection/connectionController.h"

#include "ui/main_window/MainWindow.h"

connectionController::connectionController(MainWindow &window) : m_window(window) {}

void connectionController::COMPort_DataAvailable(Serial & /*sender*/) {}

void connectionController::btnExit_Action(QPushButton & /*sender*/) {}

void connectionController::btnConnDisconn_Action(QPushButton & /*sender*/) {}

void connectionController::btnRefresh_Action(QPushButton & /*sender*/) {}

bool connectionController::cboHostAdapterList_KeyDown(comboBox & /*sender*/, const QString & /*key*/)
{
    return false;
}

void connectionController::tabMain_Change(tabPanel & /*sender*/) {}

void connectionController::sldrRed_ValueChanged(QSlider & /*sender*/) {}

void connectionController::sldrGreen_ValueChanged(QSlider & /*sender*/) {}

void connectionController::sldrBlue_ValueChanged(QSlider & /*sender*/) {}

void connectionController::btnReset_Action(QPushButton & /*sender*/) {}

void connectionController::btnBtldr_Action(QPushButton & /*sender*/) {}

void connectionController::IDTimer_Action(Timer & /*sender*/) {}

void connectionController::pollTimer_Action(Timer & /*sender*/) {}

void connectionController::updateDeviceList(int64_t /*portIndex*/) {}

void connectionController::disconnect(int64_t /*delayMs*/) {}

void connectionController::updateTabsBasedOnMode(const QString & /*mode*/) {}

void connectionController::enableHelpTags(bool /*enable*/) {}

void connectionController::Event_Open() {}

void connectionController::Event_Close() {}

void connectionController::AddMenuHandlers() {}

bool connectionController::_HelpAbout_Action()
{
    return false;
}

bool connectionController::_HelpCustomerSupport_Action()
{
    return false;
}

bool connectionController::_HelpPinout_Action()
{
    return false;
}

bool connectionController::_HelpUsersGuide_Action()
{
    return false;
}

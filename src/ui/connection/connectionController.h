#pragma once

#include <QString>

#include <cstdint>

class MainWindow;
class QPushButton;
class QSlider;
class Serial;
class Timer;
class comboBox;
class tabPanel;

// Stands between the main window and the code of one subsystem: the window's
// handlers and window methods forward here, so this subsystem is written apart
// from the window's own file. The window owns one instance and hands itself in.
// This one: port scan, receive framing, connect and disconnect, the Device page,
// the operating-mode layout, the window's open and close and the Help menu.
class connectionController
{
public:
    explicit connectionController(MainWindow &window);

    // Bound control events.
    void COMPort_DataAvailable(Serial &sender);
    void btnExit_Action(QPushButton &sender);
    void btnConnDisconn_Action(QPushButton &sender);
    void btnRefresh_Action(QPushButton &sender);
    bool cboHostAdapterList_KeyDown(comboBox &sender, const QString &key);
    void tabMain_Change(tabPanel &sender);
    void sldrRed_ValueChanged(QSlider &sender);
    void sldrGreen_ValueChanged(QSlider &sender);
    void sldrBlue_ValueChanged(QSlider &sender);
    void btnReset_Action(QPushButton &sender);
    void btnBtldr_Action(QPushButton &sender);
    void IDTimer_Action(Timer &sender);
    void pollTimer_Action(Timer &sender);

    // Window methods.
    void updateDeviceList(int64_t portIndex);
    void disconnect(int64_t delayMs);
    void updateTabsBasedOnMode(const QString &mode);
    void enableHelpTags(bool enable);

    // Window hooks.
    void Event_Open();
    void Event_Close();
    void AddMenuHandlers();

    // Help menu handlers; true when the command was handled.
    bool _HelpAbout_Action();
    bool _HelpCustomerSupport_Action();
    bool _HelpPinout_Action();
    bool _HelpUsersGuide_Action();

private:
    MainWindow &m_window;
};

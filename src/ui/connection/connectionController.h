#pragma once

#include <QElapsedTimer>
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
// Everything here runs on the GUI thread.
class connectionController
{
public:
    // Where the port scan stands. Probing: one port is open, "+ID ?" has been
    // written to it and the identification time-out is armed.
    enum class scanState
    {
        Idle,
        Probing
    };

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

    // Creates the command queue and the sender task and starts the task (part of
    // Open; a window built without Open, as in tests, calls it itself). Does
    // nothing when the window already has a queue.
    void startCommandSender();

    scanState scan() const { return m_scan; }

    // The support site and the users' guide page the Help menu opens.
    static QString supportSiteAddress();
    static QString usersGuideAddress();

    // The GUI-thread waits (the disconnect delay, the pause at close) go through
    // this; tests install a recording one. Returns the previous one.
    using Sleeper = void (*)(int64_t milliseconds);
    static Sleeper setSleeper(Sleeper sleeper);

private:
    // Input grew to `length` bytes: note it, restart the time-out that applies,
    // let the port hand over what is pending and wait for the next quiet gap.
    void inputGrew(int64_t length);
    void armPollTimer();
    void stopPollTimer();
    // The scan's answer to one chunk.
    void identify(const QString &chunk);
    // The probe has taken too long or read too much: count it as unanswered.
    void abandonProbe();
    // Stops the scan where it is, its timers and its buffered input with it.
    void endScan();
    void connectSelected(QPushButton &button);
    // Ends the connection through the adapter, with an optional final command.
    void disconnectAdapter(const QString &finalCommand);
    void showSplash();

    MainWindow &m_window;
    scanState m_scan = scanState::Idle;
    QElapsedTimer m_probeClock; // since the probe in progress was written
    uint64_t m_probeNumber = 0; // changes whenever a probe starts or the scan stops
    bool m_pollArmed = false;   // the quiet-gap tick that may come is one we asked for
};

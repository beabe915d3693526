/*
 * Puts the real MainWindow singleton into the connected state over a fake adapter's pty. A fresh
 * window is built without being opened, its own COMPort is opened on the pty, and the adapter is
 * registered, selected and given a running sender. The destructor releases the window and restores
 * the open-on-first-use and sender-joiner settings.
 */
#include "ConnectedWindowRig.h"

#include "app/App.h"
#include "app/ShutdownRoutine.h"
#include "protocol/serialQueue.h"
#include "runtime/Serial.h"
#include "ui/connection/connectionController.h"

ConnectedWindowRig::ConnectedWindowRig()
{
    // Reset so an exit flag set by an earlier test does not carry over into this window.
    App::instance().isExit.store(false);
    // Drops any window an earlier test left behind, so instance() below builds a new one.
    MainWindow::releaseInstance();
    MainWindow::setOpensOnFirstUse(false);
    m_window = &MainWindow::instance();
    adapter = std::make_shared<zelvoHostAdapter>(fake.portName(), QStringLiteral(" 0x1234"));
    adapter->operationMode = QStringLiteral("IO");
    if (!fake.isValid())
        return;
    Serial *port = m_window->COMPort();
    port->setPort(fake.portName());
    // If the open fails, the adapter gets no `usb` and isValid is false. Nothing is registered and
    // no sender starts.
    if (!port->Open())
        return;
    adapter->usb = port;
    m_window->zelvoHostAdapters().push_back(adapter);
    m_window->setZelvo(adapter);
    m_window->setConnectedAdapter(1);
    m_window->connection().startCommandSender();
}

ConnectedWindowRig::~ConnectedWindowRig()
{
    // The window stops its sender task before its queue and port go.
    MainWindow::releaseInstance();
    MainWindow::setOpensOnFirstUse(true);
    ShutdownRoutine::setSenderJoiner({});
}

bool ConnectedWindowRig::isValid() const
{
    return fake.isValid() && adapter->usb != nullptr;
}

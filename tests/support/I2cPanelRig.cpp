/*
 * Builds a fresh main window without opening it, hands it a shared command queue, and opens the
 * window's own serial port on the fake adapter's pty so the adapter can be bound as the connected
 * one. Tests drive the page with key events through type, press and commit, and read what the page
 * queued with takeQueued. Nothing drains the queue until startExchange gives the window a sender
 * task on that same port.
 */
#include "I2cPanelRig.h"

#include "QueuedLines.h"

#include "protocol/serialCommand.h"
#include "protocol/serialThread.h"

#include <QCoreApplication>
#include <QKeyEvent>

I2cPanelRig::I2cPanelRig(bool bindAdapter)
{
    // Releasing first makes each rig start from a newly built window rather than one an earlier
    // test left behind; opening on first use is switched off before instance() builds it.
    MainWindow::releaseInstance();
    MainWindow::setOpensOnFirstUse(false);
    m_window = &MainWindow::instance();
    m_window->setCommandQueue(queue);

    adapter = std::make_shared<zelvoHostAdapter>(fake.portName(), QStringLiteral("0x1234"));
    adapter->operationMode = QStringLiteral("IO");
    Serial *port = m_window->COMPort();
    // If the pty could not be made or the port does not open, usb stays null and isValid() reports
    // false, so the test can skip.
    if (fake.isValid()) {
        port->setPort(fake.portName());
        if (port->Open())
            adapter->usb = port;
    }
    if (bindAdapter) {
        m_window->zelvoHostAdapters().push_back(adapter);
        m_window->setZelvo(adapter);
        m_window->setConnectedAdapter(1);
    }
}

I2cPanelRig::~I2cPanelRig()
{
    // The window stops its sender task before its queue and port go.
    MainWindow::releaseInstance();
    // Turns opening on first use back on for whatever runs after this rig.
    MainWindow::setOpensOnFirstUse(true);
}

bool I2cPanelRig::isValid() const
{
    return fake.isValid() && adapter->usb != nullptr;
}

std::vector<I2cPanelRig::QueuedLine> I2cPanelRig::takeQueued()
{
    return QueuedLines::take(*queue);
}

QStringList I2cPanelRig::takeQueuedTexts()
{
    return QueuedLines::takeTexts(*queue);
}

void I2cPanelRig::enterI2CMode()
{
    m_window->updateTabsBasedOnMode(QStringLiteral("I2C"));
    adapter->operationMode = QStringLiteral("I2C");
    takeQueued();
}

void I2cPanelRig::type(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        // Qt's key codes of printable ASCII are their upper-case characters.
        const int key = c.toUpper().unicode();
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(widget, &down);
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(widget, &up);
    }
}

void I2cPanelRig::press(QWidget *widget, Qt::Key key)
{
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &up);
}

void I2cPanelRig::commit(enhanceTextField *field, const QString &text)
{
    field->selectAll();
    // With empty text the selected old value has to be deleted explicitly; otherwise the first
    // typed character replaces the selection.
    if (text.isEmpty())
        press(field, Qt::Key_Delete);
    type(field, text);
    press(field, Qt::Key_Return);
}

void I2cPanelRig::startExchange()
{
    // Once the window holds a sender it keeps it, so a second call does nothing.
    if (m_window->commandThread())
        return;
    Serial *port = m_window->COMPort();
    auto sender = std::make_shared<serialThread>(*queue, *port, &port->writeTimeoutCall());
    m_window->setCommandThread(sender);
    sender->Run();
}

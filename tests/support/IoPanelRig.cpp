/*
 * Sets up a fresh, unopened main window with its own queue and a Serial owned by the rig, opened
 * on the fake's pty and given to the adapter as usb. The window's port and sender are not used
 * here: startExchange runs the rig's own sender on that Serial. It also splits the bytes read back
 * into lines itself and feeds each line to the adapter together with the window.
 */
#include "IoPanelRig.h"

#include "QueuedLines.h"

#include "protocol/serialCommand.h"

IoPanelRig::IoPanelRig(bool bindAdapter)
{
    MainWindow::releaseInstance();
    MainWindow::setOpensOnFirstUse(false);
    m_window = &MainWindow::instance();
    m_window->setCommandQueue(queue);

    adapter = std::make_shared<zelvoHostAdapter>(fake.portName(), QStringLiteral("0x1234"));
    adapter->operationMode = QStringLiteral("IO");
    if (fake.isValid()) {
        serial.setPort(fake.portName());
        if (serial.Open())
            adapter->usb = &serial;
    }
    if (bindAdapter)
        m_window->setZelvo(adapter);
}

IoPanelRig::~IoPanelRig()
{
    // The reply handler captures this rig and its port, so it is cut off before anything it
    // touches is torn down.
    QObject::disconnect(m_pump);
    m_sender.reset(); // before the queue and port it uses
    MainWindow::releaseInstance();
    MainWindow::setOpensOnFirstUse(true);
    serial.Close();
}

bool IoPanelRig::isValid() const
{
    return fake.isValid() && adapter->usb != nullptr;
}

std::vector<IoPanelRig::QueuedLine> IoPanelRig::takeQueued()
{
    return QueuedLines::take(*queue);
}

QStringList IoPanelRig::takeQueuedTexts()
{
    return QueuedLines::takeTexts(*queue);
}

void IoPanelRig::enableRows()
{
    for (int64_t pin = 0; pin < zelvoHostAdapter::pinCount; ++pin) {
        m_window->gpbIOCtrl(pin)->setEnabled(true);
        m_window->cboModeIO(pin)->setEnabled(true);
        m_window->lblNameIO(pin)->setEnabled(true);
    }
}

void IoPanelRig::startExchange()
{
    if (m_sender)
        return;
    m_pump = QObject::connect(&serial, &Serial::DataAvailable, &serial, [this] {
        m_partial += serial.ReadAll().toUtf8();
        for (;;) {
            // Bytes wait in m_partial until a newline arrives. For example, "-OK\r\n-IO" yields
            // the line "-OK" and keeps "-IO" for the next read.
            const qsizetype end = m_partial.indexOf('\n');
            if (end < 0)
                break;
            QByteArray line = m_partial.left(end);
            m_partial.remove(0, end + 1);
            if (line.endsWith('\r'))
                line.chop(1);
            adapter->receiveSerial(QString::fromUtf8(line), *m_window);
        }
    });
    m_sender = std::make_unique<serialThread>(*queue, serial);
    m_sender->Run();
}

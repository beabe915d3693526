#include "IoPanelRig.h"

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
    std::vector<QueuedLine> result;
    while (const auto head = queue->remove())
        result.emplace_back(head->cmd, head->cmdEnum);
    return result;
}

QStringList IoPanelRig::takeQueuedTexts()
{
    QStringList result;
    for (const QueuedLine &line : takeQueued())
        result << line.first;
    return result;
}

void IoPanelRig::enableRows()
{
    for (int64_t pin = 0; pin < zelvoHostAdapter::pinCount; ++pin) {
        m_window->gpbIOCtrl(pin)->setEnabled(true);
        m_window->cboModeIO(pin)->setEnabled(true);
        m_window->lblNameIO(pin)->setEnabled(true);
    }
}

/*
 * Builds a test rig around a fake adapter. The constructor opens the real Serial port on the
 * fake's pty and hands it to a zelvoHostAdapter as `usb`, but starts nothing until startSender or
 * startReplyPump is called. queued reads the window's queue by draining it and re-adding every
 * command in order. The reply pump splits the bytes read from the port into lines and passes each
 * one to the adapter's receiveSerial.
 */
#include "AdapterRig.h"

#include "protocol/serialCommand.h"

AdapterRig::AdapterRig()
{
    adapter = std::make_shared<zelvoHostAdapter>(fake.portName(), QStringLiteral("0x1234"));
    // The window's zelvo() returns this pointer, so the window and adapter are linked before any
    // command can be queued.
    window.adapter = adapter;
    if (!fake.isValid())
        return;
    serial.setPort(fake.portName());
    // If the open fails, `usb` stays unset and isValid reports false.
    if (serial.Open())
        adapter->usb = &serial;
}

AdapterRig::~AdapterRig()
{
    QObject::disconnect(m_pump);
    sender.reset(); // before the queue and port it uses
}

bool AdapterRig::isValid() const
{
    return fake.isValid() && adapter->usb != nullptr;
}

std::vector<AdapterRig::QueuedLine> AdapterRig::queued()
{
    std::vector<QueuedLine> result;
    std::vector<serialQueue::commandPtr> taken;
    // The queue is read by removing every command and then adding each one back in the same order,
    // so the head stays where it was.
    while (auto head = window.queue.remove())
        taken.push_back(head);
    for (const auto &command : taken) {
        result.emplace_back(command->cmd, command->cmdEnum);
        window.queue.add(command);
    }
    return result;
}

QStringList AdapterRig::queuedTexts()
{
    QStringList result;
    for (const QueuedLine &line : queued())
        result << line.first;
    return result;
}

void AdapterRig::startSender()
{
    // A second call does nothing, so one sender task at most drains the queue.
    if (sender)
        return;
    sender = std::make_unique<serialThread>(window.queue, serial, &serial.writeTimeoutCall());
    sender->Run();
}

void AdapterRig::startReplyPump()
{
    m_pump = QObject::connect(&serial, &Serial::DataAvailable, &serial, [this] {
        // A read may end in the middle of a line, and the unfinished tail waits in m_partial for
        // its newline. For example, "-OK\r\n-MO" yields "-OK" and keeps "-MO".
        m_partial += serial.ReadAll().toUtf8();
        for (;;) {
            const qsizetype end = m_partial.indexOf('\n');
            if (end < 0)
                break;
            QByteArray line = m_partial.left(end);
            m_partial.remove(0, end + 1);
            if (line.endsWith('\r'))
                line.chop(1);
            const QString reply = QString::fromUtf8(line);
            pumpedReplies << reply;
            pumpedAt.push_back(std::chrono::steady_clock::now());
            adapter->receiveSerial(reply, window);
        }
    });
}

#include "runtime/Serial.h"

#include "runtime/DebugLog.h"

#include <QDir>
#include <QRegularExpression>
#include <QSerialPort>
#include <QSerialPortInfo>
#include <QThread>

#include <algorithm>

#ifndef Q_OS_WIN
#include <poll.h>
#endif

namespace {

std::atomic<Serial::PollHook> pollHook{nullptr};

#ifdef Q_OS_WIN
const QRegularExpression &candidatePattern()
{
    // The scan probes every port whose name begins with COM.
    static const QRegularExpression pattern(QStringLiteral("^COM"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern;
}
#else
const QRegularExpression &candidatePattern()
{
    // USB CDC adapters appear as ttyACM<n>, USB-serial bridges as ttyUSB<n>.
    static const QRegularExpression pattern(QStringLiteral("^/dev/tty(ACM|USB)(\\d+)$"));
    return pattern;
}
#endif

// Natural order: the family first, then the number as a number (ttyACM2 before ttyACM10).
bool naturalLess(const QString &a, const QString &b)
{
    static const QRegularExpression split(QStringLiteral("^(.*?)(\\d+)$"));
    const QRegularExpressionMatch ma = split.match(a);
    const QRegularExpressionMatch mb = split.match(b);
    if (ma.hasMatch() && mb.hasMatch()) {
        const int byStem = QString::compare(ma.captured(1), mb.captured(1), Qt::CaseInsensitive);
        if (byStem != 0)
            return byStem < 0;
        const qulonglong na = ma.captured(2).toULongLong();
        const qulonglong nb = mb.captured(2).toULongLong();
        if (na != nb)
            return na < nb;
    }
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
}

QStringList systemPortNames()
{
    QStringList names;
#ifdef Q_OS_WIN
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts())
        if (Serial::isCandidatePortName(info.portName()))
            names << info.portName();
#else
    // Read /dev itself rather than asking udev, so a link with such a name
    // (an adapter's stable alias, or a test's pseudo-terminal) is listed too.
    const QDir dev(QStringLiteral("/dev"));
    const QStringList entries =
        dev.entryList({QStringLiteral("ttyACM*"), QStringLiteral("ttyUSB*")},
                      QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        const QString path = QStringLiteral("/dev/") + entry;
        if (Serial::isCandidatePortName(path))
            names << path;
    }
#endif
    std::sort(names.begin(), names.end(), naturalLess);
    names.removeDuplicates();
    return names;
}

// Whether the device behind an open port has gone: its line is hung up. A
// full output buffer ("resource temporarily unavailable") is not.
bool isHungUp(QSerialPort &port)
{
#ifdef Q_OS_WIN
    Q_UNUSED(port);
    return true; // Windows reports a removed device, and only that, as a resource error
#else
    pollfd pfd{static_cast<int>(port.handle()), POLLIN | POLLOUT, 0};
    if (::poll(&pfd, 1, 0) < 0)
        return true;
    return (pfd.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
#endif
}

} // namespace

Serial::Serial(QObject *parent) : QObject(parent), m_thread(std::make_unique<QThread>())
{
    m_thread->setObjectName(QStringLiteral("serial I/O"));
    m_ioContext = new QObject;
    m_ioContext->moveToThread(m_thread.get());
    m_thread->start();
}

Serial::~Serial()
{
    m_writeTimeout.cancel();
    runOnIoThread([this] {
        delete m_port;
        m_port = nullptr;
    });
    m_thread->quit();
    m_thread->wait();
    delete m_ioContext; // its thread has ended, so it may go from here
}

int64_t Serial::portCount()
{
    return systemPortNames().size();
}

QString Serial::portName(int64_t index)
{
    const QStringList names = systemPortNames();
    if (index < 0 || index >= names.size())
        return {};
    return names.at(static_cast<qsizetype>(index));
}

QStringList Serial::portNames()
{
    return systemPortNames();
}

bool Serial::isCandidatePortName(const QString &name)
{
    return candidatePattern().match(name).hasMatch();
}

void Serial::setPort(const QString &systemName)
{
    m_portName = systemName;
}

QString Serial::port() const
{
    return m_portName;
}

bool Serial::Open()
{
    if (m_open.load())
        return true;
    const QString name = m_portName;
    bool opened = false;
    runOnIoThread([this, &name, &opened] {
        if (!m_port) {
            m_port = new QSerialPort(m_ioContext);
            QObject::connect(m_port, &QSerialPort::readyRead, m_ioContext, [this] { gatherInput(); });
            QObject::connect(m_port, &QSerialPort::errorOccurred, m_ioContext,
                             [this](QSerialPort::SerialPortError error) { onPortError(error); });
        }
        if (m_port->isOpen()) {
            opened = true;
            return;
        }
        m_port->setPortName(name);
        m_port->setBaudRate(QSerialPort::Baud115200);
        m_port->setDataBits(QSerialPort::Data8);
        m_port->setParity(QSerialPort::NoParity);
        m_port->setStopBits(QSerialPort::OneStop);
        m_port->setFlowControl(QSerialPort::NoFlowControl);
        opened = !name.isEmpty() && m_port->open(QIODevice::ReadWrite);
        m_failedReads = 0;
        if (opened)
            m_opening.fetch_add(1);
        m_open.store(opened);
    });
    return opened;
}

void Serial::Close()
{
    if (m_open.load()) {
        runOnIoThread([this] {
            if (m_port && m_port->isOpen())
                m_port->close();
            m_open.store(false);
        });
    }
    // Input of a closed connection (also one the system closed when the device
    // went away) must not be taken for a reply on the next one.
    std::lock_guard lock(m_bufferMutex);
    m_buffer.clear();
}

bool Serial::isOpen() const
{
    return m_open.load();
}

void Serial::Write(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    QMetaObject::invokeMethod(
        m_ioContext,
        [this, bytes] {
            if (!m_port || !m_port->isOpen())
                return;
            // Handed to the port's own write notifier: a device that has stopped
            // reading only backs the bytes up, it never blocks this thread.
            m_port->write(bytes);
        },
        Qt::QueuedConnection);
}

bool Serial::Write(const QString &text, uint64_t opening)
{
    const QByteArray bytes = text.toUtf8();
    bool written = false;
    runOnIoThread([this, &bytes, opening, &written] {
        if (!m_port || !m_port->isOpen() || m_opening.load() != opening)
            return;
        written = m_port->write(bytes) == bytes.size();
    });
    return written;
}

uint64_t Serial::opening() const
{
    return m_opening.load();
}

QString Serial::LookAhead() const
{
    std::lock_guard lock(m_bufferMutex);
    return QString::fromUtf8(m_buffer);
}

QString Serial::ReadAll()
{
    QByteArray bytes;
    {
        std::lock_guard lock(m_bufferMutex);
        bytes.swap(m_buffer);
    }
    return QString::fromUtf8(bytes);
}

int64_t Serial::BytesAvailable() const
{
    std::lock_guard lock(m_bufferMutex);
    return m_buffer.size();
}

Serial::PollHook Serial::setPollHook(PollHook hook)
{
    return pollHook.exchange(hook);
}

void Serial::Poll()
{
    if (const PollHook hook = pollHook.load())
        hook(*this);
    runOnIoThread([this] {
        if (m_port && m_port->isOpen()) {
            m_port->waitForReadyRead(0);
            gatherInput();
        }
    });
    deliverAnnouncement();
}

DeferredCall &Serial::writeTimeoutCall()
{
    return m_writeTimeout;
}

void Serial::runOnIoThread(const std::function<void()> &work)
{
    if (QThread::currentThread() == m_thread.get()) {
        work();
        return;
    }
    QMetaObject::invokeMethod(m_ioContext, work, Qt::BlockingQueuedConnection);
}

void Serial::onPortError(int code)
{
    const auto error = static_cast<QSerialPort::SerialPortError>(code);
    if (!m_port || !m_port->isOpen())
        return;
    if (error != QSerialPort::ResourceError && error != QSerialPort::ReadError)
        return;
    bool gone = isHungUp(*m_port);
    if (error == QSerialPort::ReadError) {
        // A read that fails right after the port said it was readable. Some
        // systems (and every pseudo-terminal) report a hang-up this way and
        // repeat it for ever: a second one in a row means the port is gone.
        ++m_failedReads;
        gone = gone || m_failedReads >= 2;
    }
    if (!gone) {
        m_port->clearError();
        return;
    }
    // Close at the first sign, so the next command fails to open with a message
    // instead of waiting for a reply that cannot come.
    DebugLog::write(QStringLiteral("Serial: port lost: ") + m_port->errorString());
    m_port->close();
    m_open.store(false);
}

void Serial::gatherInput()
{
    if (!m_port)
        return;
    const QByteArray bytes = m_port->readAll();
    if (bytes.isEmpty())
        return;
    m_failedReads = 0;
    {
        std::lock_guard lock(m_bufferMutex);
        m_buffer.append(bytes);
    }
    // One announcement in flight at a time; the GUI thread reads everything anyway.
    if (!m_announcePending.exchange(true))
        QMetaObject::invokeMethod(
            this, [this] { deliverAnnouncement(); }, Qt::QueuedConnection);
}

void Serial::deliverAnnouncement()
{
    if (m_announcePending.exchange(false))
        emit DataAvailable();
}

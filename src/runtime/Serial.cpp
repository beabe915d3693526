#include "runtime/Serial.h"

#include "app/App.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSerialPort>
#include <QSerialPortInfo>
#include <QThread>

#include <algorithm>

namespace {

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

bool deviceNodeExists(const QString &portName)
{
#ifdef Q_OS_WIN
    Q_UNUSED(portName);
    return true; // COM names are not paths; Windows reports a removed device as a resource error
#else
    const QString path = portName.startsWith(u'/') ? portName : QStringLiteral("/dev/") + portName;
    return QFileInfo::exists(path);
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
        m_openedName = name;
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
            m_port->write(bytes);
            m_port->flush();
        },
        Qt::QueuedConnection);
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

void Serial::Poll()
{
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
    bool gone = error == QSerialPort::ResourceError;
    if (error == QSerialPort::ReadError) {
        // A read that fails right after the port said it was readable: the device
        // has hung up. Some systems (and every pseudo-terminal) report that as a
        // read error, and repeat it for ever; a second one in a row, or a device
        // node that has disappeared, means the port is gone.
        ++m_failedReads;
        gone = m_failedReads >= 2 || !deviceNodeExists(m_openedName);
    }
    if (!gone)
        return;
    // Close at the first sign, so the next command fails to open with a message
    // instead of waiting for a reply that cannot come.
    App::DebugLog(QStringLiteral("Serial: port lost: ") + m_port->errorString());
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

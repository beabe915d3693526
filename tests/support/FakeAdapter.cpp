#include "FakeAdapter.h"

#include "PortListLock.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

FakeAdapter::Reply FakeAdapter::answer(const QString &text, int delayMs)
{
    Reply reply;
    reply.text = text;
    reply.delayMs = delayMs;
    return reply;
}

FakeAdapter::Reply FakeAdapter::never()
{
    Reply reply;
    reply.silent = true;
    return reply;
}

FakeAdapter::Reply FakeAdapter::fragments(const QString &text, int pieces, int gapMs)
{
    Reply reply;
    reply.text = text;
    reply.fragments = pieces < 1 ? 1 : pieces;
    reply.fragmentGapMs = gapMs;
    return reply;
}

FakeAdapter::FakeAdapter()
{
    m_fallback = answer(QStringLiteral("-OK"));
    m_master = posix_openpt(O_RDWR | O_NOCTTY);
    if (m_master < 0)
        return;
    if (grantpt(m_master) != 0 || unlockpt(m_master) != 0) {
        ::close(m_master);
        m_master = -1;
        return;
    }
    m_ptyPath = QString::fromLocal8Bit(ptsname(m_master));
    // Raw and without echo from the start: an echoing pty would hand the fake
    // its own replies back as commands.
    m_slave = ::open(m_ptyPath.toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    if (m_slave >= 0) {
        termios settings{};
        if (tcgetattr(m_slave, &settings) == 0) {
            cfmakeraw(&settings);
            tcsetattr(m_slave, TCSANOW, &settings);
        }
    }
    m_thread = std::thread([this] { serve(); });
}

FakeAdapter::~FakeAdapter()
{
    vanish();
}

bool FakeAdapter::isValid() const
{
    return m_master >= 0;
}

QString FakeAdapter::portName() const
{
    return m_link.isEmpty() ? m_ptyPath : m_link;
}

QString FakeAdapter::ptyPath() const
{
    return m_ptyPath;
}

bool FakeAdapter::canLink()
{
    return geteuid() == 0;
}

QString FakeAdapter::linkAs(int n)
{
    if (!canLink() || m_ptyPath.isEmpty())
        return {};
    if (!m_portLock)
        m_portLock = std::make_unique<PortListLock>();
    const QString link = QStringLiteral("/dev/ttyACM%1").arg(n);
    const QByteArray path = link.toLocal8Bit();
    // A stale link of an earlier, crashed run may be removed; a real device never.
    struct stat info = {};
    if (lstat(path.constData(), &info) == 0) {
        if (!S_ISLNK(info.st_mode))
            return {};
        ::unlink(path.constData());
    }
    if (symlink(m_ptyPath.toLocal8Bit().constData(), path.constData()) != 0)
        return {};
    m_link = link;
    return link;
}

void FakeAdapter::on(const QString &line, const Reply &reply)
{
    std::lock_guard lock(m_mutex);
    m_replies[line] = reply;
}

void FakeAdapter::setFallback(const Reply &reply)
{
    std::lock_guard lock(m_mutex);
    m_fallback = reply;
}

QStringList FakeAdapter::lines() const
{
    std::lock_guard lock(m_mutex);
    QStringList result;
    for (const ReceivedLine &line : m_lines)
        result << line.text;
    return result;
}

std::vector<FakeAdapter::ReceivedLine> FakeAdapter::received() const
{
    std::lock_guard lock(m_mutex);
    return m_lines;
}

int64_t FakeAdapter::lineCount() const
{
    std::lock_guard lock(m_mutex);
    return static_cast<int64_t>(m_lines.size());
}

QByteArray FakeAdapter::rawInput() const
{
    std::lock_guard lock(m_mutex);
    return m_raw;
}

void FakeAdapter::clearReceived()
{
    std::lock_guard lock(m_mutex);
    m_lines.clear();
    m_raw.clear();
}

bool FakeAdapter::waitForLines(int64_t count, std::chrono::milliseconds timeout) const
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (lineCount() < count) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void FakeAdapter::sendRaw(const QByteArray &bytes)
{
    writeAll(bytes);
}

void FakeAdapter::vanish()
{
    m_stop.store(true);
    if (m_thread.joinable())
        m_thread.join();
    if (!m_link.isEmpty()) {
        ::unlink(m_link.toLocal8Bit().constData());
        m_link.clear();
    }
    if (m_slave >= 0) {
        ::close(m_slave);
        m_slave = -1;
    }
    std::lock_guard lock(m_writeMutex);
    if (m_master >= 0) {
        ::close(m_master);
        m_master = -1;
    }
}

void FakeAdapter::serve()
{
    char buffer[512];
    while (!m_stop.load()) {
        pollfd pfd{m_master, POLLIN, 0};
        const int ready = ::poll(&pfd, 1, 5);
        if (ready <= 0 || !(pfd.revents & POLLIN)) {
            // A pty reports a hang-up while no one holds the other side; keep waiting.
            if (ready > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            continue;
        }
        const ssize_t n = ::read(m_master, buffer, sizeof buffer);
        if (n <= 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            continue;
        }
        QByteArray complete;
        {
            std::lock_guard lock(m_mutex);
            m_raw.append(buffer, n);
            m_partial.append(buffer, n);
        }
        for (;;) {
            QByteArray line;
            {
                std::lock_guard lock(m_mutex);
                const qsizetype end = m_partial.indexOf('\n');
                if (end < 0)
                    break;
                line = m_partial.left(end);
                m_partial.remove(0, end + 1);
            }
            if (line.endsWith('\r'))
                line.chop(1);
            handleLine(line);
        }
    }
}

void FakeAdapter::handleLine(const QByteArray &bytes)
{
    const QString line = QString::fromUtf8(bytes);
    Reply reply;
    {
        std::lock_guard lock(m_mutex);
        m_lines.push_back({line, std::chrono::steady_clock::now()});
        const auto found = m_replies.find(line);
        reply = found != m_replies.end() ? found->second : m_fallback;
    }
    if (reply.silent)
        return;
    if (reply.delayMs > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(reply.delayMs));
    const QByteArray out = reply.text.toUtf8() + "\r\n";
    const qsizetype pieces = std::min<qsizetype>(reply.fragments, out.size());
    const qsizetype step = (out.size() + pieces - 1) / pieces;
    for (qsizetype at = 0; at < out.size(); at += step) {
        if (at > 0 && reply.fragmentGapMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(reply.fragmentGapMs));
        writeAll(out.mid(at, step));
    }
}

void FakeAdapter::writeAll(const QByteArray &bytes)
{
    std::lock_guard lock(m_writeMutex);
    if (m_master < 0)
        return;
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(m_master, bytes.constData() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN)
                continue;
            return;
        }
        done += n;
    }
}

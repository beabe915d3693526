/*
 * Emulates a serial device on a pseudo-terminal. The constructor opens the pty master, holds the
 * raw slave open and starts a serve thread. That thread reads from the master, splits the input
 * into lines, records each one and answers it from the reply table or the fallback. Replies go out
 * under a write mutex: whole, in fragments, or as a timed stream. Test calls share the recorded
 * state with the thread through m_mutex and atomics, and vanish stops the thread and closes every
 * descriptor.
 */
#include "FakeAdapter.h"

#include "PortListLock.h"

#include <QFile>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>

#ifndef _WIN32
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>
#endif

// The system calls the fake needs, in one place. Pseudo-terminals are a POSIX
// matter: elsewhere no pty is made and every pty test skips.
namespace {
#ifndef _WIN32
int openPty(QString &slavePath)
{
    // O_NOCTTY keeps the pty from becoming the test process's controlling terminal.
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0)
        return -1;
    // A master that cannot be granted or unlocked is closed so its descriptor does not leak, and
    // -1 tells the caller there is no pty.
    if (grantpt(master) != 0 || unlockpt(master) != 0) {
        ::close(master);
        return -1;
    }
    // Non-blocking, so a reply written while no one reads the port cannot wedge the fake
    // (and with it every test that waits for the fake to go).
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    // ptsname gives the slave's path, which is the name a serial port opens.
    slavePath = QString::fromLocal8Bit(ptsname(master));
    return master;
}

// Raw and without echo from the start: an echoing pty would hand the fake its
// own replies back as commands.
int openRawSlave(const QString &path)
{
    const int slave = ::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    if (slave >= 0) {
        termios settings{};
        if (tcgetattr(slave, &settings) == 0) {
            cfmakeraw(&settings);
            tcsetattr(slave, TCSANOW, &settings);
        }
    }
    return slave;
}

void closeFd(int fd)
{
    ::close(fd);
}

bool isRoot()
{
    return geteuid() == 0;
}

// A stale link of an earlier, crashed run may be replaced; a real device never.
bool makeLink(const QString &target, const QString &link)
{
    const QByteArray path = link.toLocal8Bit();
    struct stat info = {};
    // lstat checks the link itself rather than what it points to. Anything that is not a symlink
    // is left alone and reported as a failure.
    if (lstat(path.constData(), &info) == 0) {
        if (!S_ISLNK(info.st_mode))
            return false;
        ::unlink(path.constData());
    }
    return symlink(target.toLocal8Bit().constData(), path.constData()) == 0;
}

void removeLink(const QString &link)
{
    ::unlink(link.toLocal8Bit().constData());
}

// Bytes read within a few ms; 0 when none, -1 when the pty has nothing to give.
long readSome(int fd, char *buffer, size_t size)
{
    pollfd pfd{fd, POLLIN, 0};
    // The wait is at most 5 ms, so serve checks its stop and pause flags often.
    const int ready = ::poll(&pfd, 1, 5);
    if (ready <= 0)
        return 0;
    if (!(pfd.revents & POLLIN))
        return -1; // a hang-up while no one holds the port open
    return static_cast<long>(::read(fd, buffer, size));
}

long writeSome(int fd, const char *data, size_t size)
{
    const ssize_t n = ::write(fd, data, size);
    // An interrupted or full write counts as no progress, and writeAll retries it until its
    // deadline.
    if (n < 0 && (errno == EINTR || errno == EAGAIN))
        return 0;
    return static_cast<long>(n);
}
#else
// On other platforms these stubs report failure, so the fake is never valid and reads and writes
// return -1.
int openPty(QString &)
{
    return -1;
}
int openRawSlave(const QString &)
{
    return -1;
}
void closeFd(int) {}
bool isRoot()
{
    return false;
}
bool makeLink(const QString &, const QString &)
{
    return false;
}
void removeLink(const QString &) {}
long readSome(int, char *, size_t)
{
    return -1;
}
long writeSome(int, const char *, size_t)
{
    return -1;
}
#endif
} // namespace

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
    // Piece counts below 1 become 1, so handleLine never divides by zero.
    reply.fragments = pieces < 1 ? 1 : pieces;
    reply.fragmentGapMs = gapMs;
    return reply;
}

FakeAdapter::Reply FakeAdapter::stream(const QString &piece, int gapMs, int forMs)
{
    Reply reply;
    reply.text = piece;
    reply.fragmentGapMs = gapMs;
    reply.streamForMs = forMs;
    return reply;
}

FakeAdapter::FakeAdapter()
{
    m_fallback = answer(QStringLiteral("-OK"));
    m_master = openPty(m_ptyPath);
    if (m_master < 0) {
        // The tests that need a fake skip without one; where the run says a
        // pseudo-terminal must be there (CI), that is a failure, not a pass. A
        // fatal one, so a fixture that skips in SetUp does not run its body.
        if (!qEnvironmentVariableIsEmpty("ZELVO_REQUIRE_PTY"))
            [] { FAIL() << "no pseudo-terminal could be opened, and ZELVO_REQUIRE_PTY is set"; }();
        return;
    }
    // The slave is made raw before any port opens it and stays open for the fake's life.
    m_slave = openRawSlave(m_ptyPath);
    // The serve thread is only started when a master exists, so an invalid fake never serves.
    m_thread = std::thread([this] { serve(); });
}

FakeAdapter::~FakeAdapter()
{
    // If vanish has already run, this call finds the thread joined and the descriptors at -1, and
    // does nothing more.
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
    return isRoot();
}

QString FakeAdapter::linkAs(int n)
{
    // Returns empty when not running as root or when there is no pty.
    if (!canLink() || m_ptyPath.isEmpty())
        return {};
    // The lock is taken once and kept until the fake is destroyed, even after unlist or vanish
    // removes the link.
    if (!m_portLock)
        m_portLock = std::make_unique<PortListLock>();
    // For example, linkAs(3) makes /dev/ttyACM3.
    const QString link = QStringLiteral("/dev/ttyACM%1").arg(n);
    if (!makeLink(m_ptyPath, link))
        return {};
    m_link = link;
    return link;
}

void FakeAdapter::on(const QString &line, const Reply &reply)
{
    std::lock_guard lock(m_mutex);
    // A second entry for the same line replaces the first. Matching is on the whole line text
    // without its line end.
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
    // The gap is atomic and reset outside m_mutex. The line list and raw bytes are cleared
    // together under it.
    m_longestGapMs.store(0);
    std::lock_guard lock(m_mutex);
    m_lines.clear();
    m_raw.clear();
}

bool FakeAdapter::waitForLines(int64_t count, std::chrono::milliseconds timeout) const
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // Sleeps in 1 ms steps without running an event loop, so Qt events for this thread are not
    // delivered while it waits.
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

void FakeAdapter::pauseReading(bool paused)
{
    m_paused.store(paused);
}

std::chrono::milliseconds FakeAdapter::longestFragmentGap() const
{
    return std::chrono::milliseconds(m_longestGapMs.load());
}

void FakeAdapter::vanish()
{
    // The serve thread stops first so it no longer reads, then the link and slave go. The master
    // closes last, under the write mutex, so a writeAll in progress finishes first and later
    // writes see -1 and return.
    m_stop.store(true);
    if (m_thread.joinable())
        m_thread.join();
    if (!m_link.isEmpty()) {
        removeLink(m_link);
        m_link.clear();
    }
    if (m_slave >= 0) {
        closeFd(m_slave);
        m_slave = -1;
    }
    std::lock_guard lock(m_writeMutex);
    if (m_master >= 0) {
        closeFd(m_master);
        m_master = -1;
    }
}

void FakeAdapter::unlist()
{
    if (!m_link.isEmpty()) {
        removeLink(m_link);
        m_link.clear();
    }
}

void FakeAdapter::serve()
{
    char buffer[512];
    while (!m_stop.load()) {
        // While paused nothing is read, so writes to the port back up in the pty.
        if (m_paused.load()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            continue;
        }
        const long n = readSome(m_master, buffer, sizeof buffer);
        // Zero means nothing arrived within 5 ms. On -1, a hang-up, the 2 ms sleep keeps the loop
        // from spinning.
        if (n == 0)
            continue;
        if (n < 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            continue;
        }
        {
            // Both buffers are updated under m_mutex because rawInput and clearReceived use them
            // from the test thread.
            std::lock_guard lock(m_mutex);
            m_raw.append(buffer, n);
            m_partial.append(buffer, n);
        }
        for (;;) {
            QByteArray line;
            {
                // Each line is taken out under the lock but handled outside it, because handleLine
                // takes the lock itself and may sleep for a reply's delay.
                std::lock_guard lock(m_mutex);
                const qsizetype end = m_partial.indexOf('\n');
                if (end < 0)
                    break;
                line = m_partial.left(end);
                m_partial.remove(0, end + 1);
            }
            // CR LF and a bare LF both end a line, so "+ID ?\r\n" gives "+ID ?".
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
        // Every line is recorded before its reply is chosen, silent ones included.
        m_lines.push_back({line, std::chrono::steady_clock::now()});
        const auto found = m_replies.find(line);
        // The reply is copied under the lock, so on or setFallback called from the test thread
        // cannot change it mid-answer.
        reply = found != m_replies.end() ? found->second : m_fallback;
    }
    if (reply.silent)
        return;
    // The delay runs on the serve thread, so no further input is read or answered until it ends.
    if (reply.delayMs > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(reply.delayMs));
    if (reply.streamForMs > 0) {
        streamOut(reply);
        return;
    }
    const QByteArray out = reply.text.toUtf8() + "\r\n";
    // "-ID 0x1234" plus CR LF is 12 bytes, and 3 pieces give step 4: writes at 0, 4 and 8.
    // Rounding the step up can mean fewer writes than asked, since 5 pieces of 12 bytes give step
    // 3 and 4 writes. Capping the pieces at the size keeps every piece non-empty.
    const qsizetype pieces = std::min<qsizetype>(reply.fragments, out.size());
    const qsizetype step = (out.size() + pieces - 1) / pieces;
    auto previous = std::chrono::steady_clock::now();
    for (qsizetype at = 0; at < out.size(); at += step) {
        if (at > 0 && reply.fragmentGapMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(reply.fragmentGapMs));
        const auto now = std::chrono::steady_clock::now();
        if (at > 0) {
            const int64_t gap = std::chrono::duration_cast<std::chrono::milliseconds>(now - previous).count();
            // The measured gap includes any oversleep of the requested pause, and that is what
            // longestFragmentGap reports.
            if (gap > m_longestGapMs.load())
                m_longestGapMs.store(gap);
        }
        writeAll(out.mid(at, step));
        previous = std::chrono::steady_clock::now();
    }
}

void FakeAdapter::writeAll(const QByteArray &bytes)
{
    std::lock_guard lock(m_writeMutex);
    if (m_master < 0)
        return;
    // A port nobody drains fills the pty; give up after a while rather than hang.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    qsizetype done = 0;
    while (done < bytes.size()) {
        const long n =
            writeSome(m_master, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        // A hard write error drops the rest of the bytes.
        if (n < 0)
            return;
        // When no progress is made, a stop request or the passed deadline drops the remainder.
        // Otherwise done grows by 0 and the write is tried again.
        if (n == 0) {
            if (m_stop.load() || std::chrono::steady_clock::now() >= deadline)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        done += n;
    }
}

void FakeAdapter::streamOut(const Reply &reply)
{
    // No line end is added, and each piece gets a single writeSome, so whatever the pty cannot
    // take is dropped.
    const QByteArray piece = reply.text.toUtf8();
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(reply.streamForMs);
    while (!m_stop.load() && std::chrono::steady_clock::now() < until) {
        {
            // The write mutex is held per piece, so vanish can close the master between pieces,
            // and the next pass then returns.
            std::lock_guard lock(m_writeMutex);
            if (m_master < 0)
                return;
            writeSome(m_master, piece.constData(), static_cast<size_t>(piece.size()));
        }
        // The floor of 1 ms keeps a zero gap from spinning the loop.
        std::this_thread::sleep_for(std::chrono::milliseconds(std::max(1, reply.fragmentGapMs)));
    }
}

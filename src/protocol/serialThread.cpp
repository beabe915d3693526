#include "protocol/serialThread.h"

#include "app/App.h"
#include "protocol/serialCommand.h"
#include "protocol/serialQueue.h"
#include "runtime/DeferredCall.h"
#include "runtime/PortWriter.h"

#include <QString>

#include <thread>

namespace {
constexpr int64_t writeTimeoutMs = 500;

std::atomic<serialThread::MarkedHook> markedHook{nullptr};

// A reply answers one line. A line break inside a command would put two lines
// on the wire, and every later reply would then answer the wrong command.
QString asOneLine(const QString &cmd)
{
    if (!cmd.contains(u'\r') && !cmd.contains(u'\n'))
        return cmd;
    QString line = cmd;
    line.replace(u'\r', u' ').replace(u'\n', u' ');
    App::DebugLog(QStringLiteral("zelvo.sendSerial: line breaks in command replaced by blanks"));
    return line;
}
} // namespace

serialThread::serialThread(serialQueue &queue, PortWriter &port, DeferredCall *writeTimeout)
    : m_queue(queue), m_port(port), m_writeTimeout(writeTimeout)
{
}

serialThread::~serialThread()
{
    m_stop.store(true);
    join();
}

void serialThread::Run()
{
    if (m_thread.joinable())
        return;
    m_running.store(true);
    m_thread = std::thread([this] {
        body();
        m_running.store(false);
    });
}

void serialThread::join()
{
    if (!m_thread.joinable())
        return;
    m_queue.wake();
    m_thread.join();
}

bool serialThread::isRunning() const
{
    return m_running.load();
}

serialThread::MarkedHook serialThread::setMarkedHook(MarkedHook hook)
{
    return markedHook.exchange(hook);
}

void serialThread::body()
{
    const auto exiting = [this] { return App::instance().isExit.load() || m_stop.load(); };
    while (!exiting()) {
        if (m_queue.size() == 0) {
            // Wakes as soon as a command is queued.
            m_queue.waitForCommand(idleWait);
            continue;
        }
        // Marking the head sent and raising the flag happen in one locked step
        // before the write, so even an instant reply finds its head marked.
        // The port's opening is read in that step too: a disconnect empties the
        // queue before it closes the port, so a head still queued belongs to
        // the opening of that moment. The write goes into that opening only,
        // never into one the port may have had since (the scan's next device).
        uint64_t opening = 0;
        const serialQueue::commandPtr head = m_queue.markHeadSent([&] { opening = m_port.opening(); });
        if (head) {
            if (const MarkedHook hook = markedHook.load())
                hook(*head);
            const bool written = m_port.Write(asOneLine(head->cmd) + QStringLiteral("\r\n"), opening);
            if (m_writeTimeout) {
                m_writeTimeout->cancel();
                m_writeTimeout->callLater(writeTimeoutMs);
            }
            // The log tells of lines that went out, not of one dropped with its opening.
            if (written)
                App::DebugLog(QStringLiteral("zelvo.sendSerial: command = ") + head->cmd);
        }
        bool waited = false;
        while (!exiting() && m_queue.waitForResponse.load()) {
            m_queue.waitForRelease(replyWait);
            waited = true;
        }
        // A head marked sent with the flag already clear should not arise; pause
        // rather than spin if it ever does.
        if (!head && !waited && !exiting() && m_queue.size() > 0)
            std::this_thread::sleep_for(replyWait);
    }
}

#include "runtime/DebugLog.h"

#include <QtGlobal>

#include <atomic>
#include <mutex>

namespace {
std::mutex &logMutex()
{
    static std::mutex m;
    return m;
}
std::atomic<DebugLog::Sink> sink{nullptr};
} // namespace

void DebugLog::setSink(Sink newSink)
{
    sink.store(newSink);
}

void DebugLog::write(const QString &message)
{
    const QString line = QStringLiteral("[ZELVO] ") + message;
    if (Sink current = sink.load()) {
        std::lock_guard lock(logMutex());
        current(line);
        return;
    }
#ifdef ZELVO_DEBUG_LOG
    // One lock so lines written by the GUI thread and the sender never interleave.
    std::lock_guard lock(logMutex());
    qDebug().noquote() << line;
#endif
}

/*
 * Collects debug log lines in a file-wide list guarded by a mutex. The constructor empties the
 * list and installs record as App's debug sink, and the destructor removes the sink. All recorders
 * share the same list.
 */
#include "DebugLogRecorder.h"

#include "app/App.h"

#include <mutex>

namespace {
std::mutex recordMutex;
QStringList recorded;

void record(const QString &line)
{
    std::lock_guard lock(recordMutex);
    recorded << line;
}
} // namespace

DebugLogRecorder::DebugLogRecorder()
{
    clear();
    App::setDebugSink(&record);
}

DebugLogRecorder::~DebugLogRecorder()
{
    App::setDebugSink(nullptr);
}

QStringList DebugLogRecorder::lines() const
{
    std::lock_guard lock(recordMutex);
    return recorded;
}

QStringList DebugLogRecorder::messages() const
{
    QStringList result;
    for (const QString &line : lines())
        result << (line.startsWith(QStringLiteral("[ZELVO] ")) ? line.mid(8) : line);
    return result;
}

bool DebugLogRecorder::contains(const QString &message) const
{
    return messages().contains(message);
}

void DebugLogRecorder::clear()
{
    std::lock_guard lock(recordMutex);
    recorded.clear();
}

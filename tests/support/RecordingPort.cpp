/*
 * Records written text under a mutex. Each write names the opening it was meant for, and reopen
 * raises that number so older writes are refused.
 */
#include "RecordingPort.h"

uint64_t RecordingPort::opening() const
{
    return m_opening.load();
}

bool RecordingPort::Write(const QString &text, uint64_t opening)
{
    std::lock_guard lock(m_mutex);
    // Comparing under the lock that reopen also takes means no write can land after the opening
    // changed.
    if (opening != m_opening.load())
        return false;
    m_written.append(text);
    return true;
}

void RecordingPort::reopen()
{
    std::lock_guard lock(m_mutex);
    ++m_opening;
}

QStringList RecordingPort::written() const
{
    std::lock_guard lock(m_mutex);
    return m_written;
}

int64_t RecordingPort::count() const
{
    std::lock_guard lock(m_mutex);
    return m_written.size();
}

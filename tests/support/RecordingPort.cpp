#include "RecordingPort.h"

void RecordingPort::Write(const QString &text)
{
    std::lock_guard lock(m_mutex);
    m_written.append(text);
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

#pragma once

#include "runtime/PortWriter.h"

#include <QStringList>

#include <cstdint>
#include <mutex>

// A port that only records what the sender writes: no Qt threads, no device,
// plain std::mutex, so the thread sanitizer sees all of its synchronisation.
class RecordingPort : public PortWriter
{
public:
    void Write(const QString &text) override;

    QStringList written() const;
    int64_t count() const;

private:
    mutable std::mutex m_mutex;
    QStringList m_written;
};

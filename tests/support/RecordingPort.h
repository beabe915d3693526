#pragma once

#include "runtime/PortWriter.h"

#include <QStringList>

#include <atomic>
#include <cstdint>
#include <mutex>

// A port that only records what the sender writes: no Qt threads, no device,
// plain std::mutex, so the thread sanitizer sees all of its synchronisation.
class RecordingPort : public PortWriter
{
public:
    uint64_t opening() const override;
    bool Write(const QString &text, uint64_t opening) override;
    // A new opening, as after a disconnect and a new connect: writes meant for
    // the one before are dropped.
    void reopen();

    QStringList written() const;
    int64_t count() const;

private:
    mutable std::mutex m_mutex;
    QStringList m_written;
    std::atomic<uint64_t> m_opening{1};
};

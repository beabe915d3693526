#pragma once

#include <QString>
#include <QStringList>

// Records every App::DebugLog line (with its "[ZELVO] " prefix) while it lives.
// One at a time; lines from any thread.
class DebugLogRecorder
{
public:
    DebugLogRecorder();
    ~DebugLogRecorder();
    DebugLogRecorder(const DebugLogRecorder &) = delete;
    DebugLogRecorder &operator=(const DebugLogRecorder &) = delete;

    QStringList lines() const;
    // Lines without the "[ZELVO] " prefix.
    QStringList messages() const;
    bool contains(const QString &message) const;
    void clear();
};

#pragma once

#include "protocol/zelvoHostAdapter.h"

#include <QString>

#include <atomic>

// One queued command line and its reply state. Shared by reference between the
// queue and a command sequence, which both see `sent` change.
class serialCommand
{
public:
    using State = zelvoHostAdapter::zelvoSerialCommManagerState;

    serialCommand(const QString &cmd, State cmdEnum, bool sequence);

    serialCommand(const serialCommand &) = delete;
    serialCommand &operator=(const serialCommand &) = delete;

    // The line as sent, without its line end.
    QString cmd = QStringLiteral("None");
    State cmdEnum = zelvoHostAdapter::stateNone;
    // Set once, by the sender task, just before the line is written; never cleared.
    std::atomic<bool> sent{false};
    // True when the command belongs to a command sequence (set by addCommand).
    bool sequence = false;
};

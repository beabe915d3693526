#pragma once

#include "protocol/zelvoHostAdapter.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class DeferredCall;
class serialCommand;

// A transaction of several command lines sent one after another, each only
// after the reply to the one before. The reply decoder hands the replies of the
// sequence's own commands to the installed sequence (the adapter's
// `activeSequence`) and drops it once it reports complete. Subclasses read the
// replies and do the work at the end. GUI thread only.
class commandSequence
{
public:
    using State = zelvoHostAdapter::zelvoSerialCommManagerState;

    // Bits of a command's flag byte.
    static constexpr uint8_t flagSent = 1;
    static constexpr uint8_t flagProcessed = 2;

    explicit commandSequence(const QString &name);
    virtual ~commandSequence();

    commandSequence(const commandSequence &) = delete;
    commandSequence &operator=(const commandSequence &) = delete;

    // Takes a command into the sequence (marks it as a sequence command).
    virtual void addCommand(const std::shared_ptr<serialCommand> &command);
    // Starts the sequence; the base does nothing.
    virtual void beginSequence();
    // Releases every command; the sequence is complete afterwards.
    virtual void endSequence();
    // 1 when the flag bit is set at the index, else 0 (also for an index outside the list).
    virtual int64_t getFlagProcessed(int64_t index) const;
    virtual int64_t getFlagSent(int64_t index) const;
    // The base only writes the reply to the debug log.
    virtual void handleResponse(const QString &response);
    virtual bool isComplete() const;
    // Whether `command` is the one the sequence queued last, whose reply it is
    // waiting for. Only that reply may move the sequence on: a command queued
    // by a sequence that has since been replaced is answered too.
    bool awaits(const serialCommand &command) const;
    // Queues the next command or, past the last one, ends the sequence. The
    // index of the command taken, -1 when none was left.
    virtual int64_t sendNextCommand();
    // Set a flag bit, keeping the others; an index outside the list is ignored.
    virtual void setFlagProcessed(int64_t index);
    virtual void setFlagSent(int64_t index);

    std::vector<uint8_t> commandFlags;
    std::vector<std::shared_ptr<serialCommand>> commands;
    QString name = QStringLiteral("unknown");
    // Index of the next command to take.
    int64_t sentIndex = 0;
    // Reply state of the command queued last; stateNone before the first one and after the end.
    State state = zelvoHostAdapter::stateNone;

    // How long a command that found the queue full waits before it tries again.
    static constexpr int64_t queueFullRetryMs = 20;

private:
    bool validIndex(int64_t index) const;

    // A full queue (a slider flooding it with LED colours, say) delays the next
    // command rather than dropping it: a dropped step is never answered, so the
    // sequence would stall for good, an I2C write with the bus still claimed.
    // Dies with the sequence, so a replaced or discarded one never comes back.
    std::unique_ptr<DeferredCall> m_retry;
};

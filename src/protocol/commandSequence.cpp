/*
 * Each command is kept with a flag byte at the same index, and sentIndex walks both lists.
 * sendNextCommand hands one command at a time to the current window's queue, tries the same index
 * again later when the queue is full, and ends the sequence once the index runs past the last
 * command. The reply decoder checks awaits before it passes a reply to handleResponse. endSequence
 * empties both lists and resets state, and isComplete tests that state.
 */
#include "protocol/commandSequence.h"

#include "app/App.h"
#include "protocol/adapterWindow.h"
#include "protocol/serialCommand.h"
#include "protocol/serialQueue.h"
#include "runtime/DeferredCall.h"
#include "runtime/MessageBox.h"

commandSequence::commandSequence(const QString &name) : name(name) {}

commandSequence::~commandSequence() = default;

void commandSequence::addCommand(const std::shared_ptr<serialCommand> &command)
{
    // A null command is dropped, so commands and commandFlags keep the same length.
    if (!command)
        return;
    command->sequence = true;
    commands.push_back(command);
    // validIndex checks against commandFlags, so this push keeps every valid flag index also valid
    // for commands.
    commandFlags.push_back(0);
}

void commandSequence::beginSequence() {}

void commandSequence::endSequence()
{
    commands.clear();
    commands.shrink_to_fit();
    commandFlags.clear();
    commandFlags.shrink_to_fit();
    // sentIndex is not reset; with both lists empty, awaits finds no valid index and returns
    // false.
    state = zelvoHostAdapter::stateNone;
}

bool commandSequence::validIndex(int64_t index) const
{
    return index >= 0 && index < static_cast<int64_t>(commandFlags.size());
}

int64_t commandSequence::getFlagProcessed(int64_t index) const
{
    if (!validIndex(index))
        return 0;
    return (commandFlags[size_t(index)] & flagProcessed) != 0 ? 1 : 0;
}

int64_t commandSequence::getFlagSent(int64_t index) const
{
    if (!validIndex(index))
        return 0;
    return (commandFlags[size_t(index)] & flagSent) != 0 ? 1 : 0;
}

void commandSequence::handleResponse(const QString &response)
{
    App::DebugLog(QStringLiteral("Default base class handler: response") + response);
}

bool commandSequence::isComplete() const
{
    return state == zelvoHostAdapter::stateNone;
}

bool commandSequence::awaits(const serialCommand &command) const
{
    // sentIndex moves past a command only once it is queued, so the command
    // before it is the one queued last (none once the sequence has ended).
    const int64_t last = sentIndex - 1;
    // Before the first send, last is -1 and getFlagSent returns 0, so commands is never indexed at
    // -1.
    return getFlagSent(last) == 1 && commands[size_t(last)].get() == &command;
}

int64_t commandSequence::sendNextCommand()
{
    int64_t result = sentIndex;
    // For three commands, the calls return 0, 1 and 2; the fourth returns -1 and ends the
    // sequence.
    if (sentIndex >= static_cast<int64_t>(commands.size())) {
        endSequence();
        result = -1;
    } else if (getFlagSent(sentIndex) == 0) {
        const std::shared_ptr<serialCommand> &command = commands[size_t(sentIndex)];
        // Straight into the queue, without the port test of sendSerial: the
        // sender task deals with the write.
        adapterWindow *window = adapterWindow::current();
        serialQueue *queue = window ? window->commandQueue() : nullptr;
        // A failed add returns before sentIndex moves, so the retry takes the same command and
        // returns the same index.
        if (queue && !queue->add(command)) {
            if (!m_retry)
                m_retry = std::make_unique<DeferredCall>([this] { sendNextCommand(); });
            m_retry->callLater(queueFullRetryMs);
            return result;
        }
        state = command->cmdEnum;
        setFlagSent(sentIndex);
    } else {
        // A command already marked sent is only reported, and the index still moves past it.
        MessageBox::show(QStringLiteral("command already sent: ") + commands[size_t(sentIndex)]->cmd);
    }
    ++sentIndex;
    return result;
}

void commandSequence::setFlagProcessed(int64_t index)
{
    if (validIndex(index))
        commandFlags[size_t(index)] = uint8_t(commandFlags[size_t(index)] | flagProcessed);
}

void commandSequence::setFlagSent(int64_t index)
{
    if (validIndex(index))
        commandFlags[size_t(index)] = uint8_t(commandFlags[size_t(index)] | flagSent);
}

/*
 * Keeps one bounded FIFO of commands, shared by the threads that queue them and the sender task.
 * Each member takes the one mutex. Members that change the list, the flag or the wake counter
 * notify the condition variable once the lock is released, so waitForCommand and waitForRelease
 * re-check their conditions. For each command, the sender calls markHeadSent and writes the
 * returned head, then waits. The reply path then calls takeAnsweredHead, which pops that head and
 * clears waitForResponse and so releases the sender for the next one.
 */
#include "protocol/serialQueue.h"

#include "protocol/serialCommand.h"

namespace {
bool isLedCommand(const serialQueue::commandPtr &command)
{
    return command && command->cmdEnum == zelvoHostAdapter::stateSetLED;
}
} // namespace

bool serialQueue::add(commandPtr command)
{
    {
        std::lock_guard lock(m_mutex);
        // Room is checked first, so an LED command that arrives while there is room is simply
        // appended. Example: with 63 queued, an LED command becomes the 64th, and the next LED
        // command overwrites that 64th until the sender marks it.
        if (static_cast<int64_t>(commandArray.size()) < maxSize) {
            commandArray.push_back(std::move(command));
        } else if (isLedCommand(command) && isLedCommand(commandArray.back()) &&
                   !commandArray.back()->sent.load() && commandArray.size() > 1) {
            // Sliders can flood a full queue with colours; keep the newest one
            // instead of ending on a stale colour. The head is never replaced:
            // it may be on the wire.
            commandArray.back() = std::move(command);
        } else {
            return false;
        }
    }
    // Notifying after the lock is released lets a woken waiter take the mutex at once instead of
    // blocking on it.
    m_changed.notify_all();
    return true;
}

bool serialQueue::addAll(std::vector<commandPtr> commands)
{
    {
        std::lock_guard lock(m_mutex);
        // One check covers the whole batch. With 60 queued, a batch of 5 gives 65 > 64 and nothing
        // is appended, while a batch of 4 fits exactly. An empty batch always succeeds.
        if (static_cast<int64_t>(commandArray.size() + commands.size()) > maxSize)
            return false;
        for (commandPtr &command : commands)
            commandArray.push_back(std::move(command));
    }
    m_changed.notify_all();
    return true;
}

serialQueue::commandPtr serialQueue::peek() const
{
    std::lock_guard lock(m_mutex);
    // Hands out a shared_ptr copy, so the command stays alive even if another thread pops it right
    // after.
    return commandArray.empty() ? nullptr : commandArray.front();
}

serialQueue::commandPtr serialQueue::remove()
{
    commandPtr head;
    {
        std::lock_guard lock(m_mutex);
        if (commandArray.empty())
            return nullptr;
        // The head is popped whether or not it was marked sent.
        head = std::move(commandArray.front());
        commandArray.pop_front();
    }
    m_changed.notify_all();
    return head;
}

void serialQueue::removeAll()
{
    {
        std::lock_guard lock(m_mutex);
        commandArray.clear();
        // Only after the list is empty: a sender released by the flag must find
        // nothing of the ending connection to write.
        waitForResponse.store(false);
    }
    m_changed.notify_all();
}

int64_t serialQueue::size() const
{
    std::lock_guard lock(m_mutex);
    return static_cast<int64_t>(commandArray.size());
}

serialQueue::commandPtr serialQueue::markHeadSent(const std::function<void()> &whileMarked)
{
    std::lock_guard lock(m_mutex);
    if (commandArray.empty())
        return nullptr;
    const commandPtr &head = commandArray.front();
    // A head that is already marked has a write outstanding, and returning null keeps the sender
    // from writing it twice.
    if (head->sent.load())
        return nullptr;
    head->sent.store(true);
    waitForResponse.store(true);
    // Runs while m_mutex is held, and std::mutex is not recursive, so the callback must not call
    // any member of this queue.
    if (whileMarked)
        whileMarked();
    return head;
}

serialQueue::answeredHead serialQueue::takeAnsweredHead()
{
    answeredHead result;
    {
        std::lock_guard lock(m_mutex);
        if (commandArray.empty())
            return result;
        result.head = commandArray.front();
        // An unsent head is not the command this reply answers. It stays queued with removed
        // false, but the caller still gets it to inspect.
        if (!result.head->sent.load())
            return result;
        commandArray.pop_front();
        waitForResponse.store(false);
        result.removed = true;
    }
    m_changed.notify_all();
    return result;
}

bool serialQueue::waitForCommand(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(m_mutex);
    // Snapshot of the wake counter: a wake() during the wait changes m_wakeups and ends the wait
    // even while the queue is still empty.
    const uint64_t wakeups = m_wakeups;
    m_changed.wait_for(lock, timeout, [&] { return !commandArray.empty() || m_wakeups != wakeups; });
    // Reports the queue, not the reason the wait ended, so a timeout or wake() with nothing queued
    // gives false.
    return !commandArray.empty();
}

bool serialQueue::waitForRelease(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(m_mutex);
    const uint64_t wakeups = m_wakeups;
    m_changed.wait_for(lock, timeout, [&] { return !waitForResponse.load() || m_wakeups != wakeups; });
    return !waitForResponse.load();
}

void serialQueue::wake()
{
    {
        std::lock_guard lock(m_mutex);
        // Bumped under the lock, so the predicate of a waiter compares it consistently with its
        // snapshot.
        ++m_wakeups;
    }
    m_changed.notify_all();
}

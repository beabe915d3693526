#pragma once

#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class serialCommand;

// The one FIFO of commands between the GUI thread and the sender task. One
// mutex guards the list; the sender sleeps on a condition variable that every
// change wakes. No window code is ever called while the lock is held.
class serialQueue
{
public:
    using commandPtr = std::shared_ptr<serialCommand>;

    static constexpr int64_t maxSize = 64;

    serialQueue() = default;
    serialQueue(const serialQueue &) = delete;
    serialQueue &operator=(const serialQueue &) = delete;

    // Appends at the tail while fewer than maxSize are queued; a further command
    // is dropped silently. Exception: when the queue is full and its tail is an
    // unsent LED command, a new LED command replaces it, so the LED ends at the
    // last colour asked for. False when the command was dropped.
    bool add(commandPtr command);
    // Appends every command, in order, when the queue has room for all of them;
    // otherwise appends none and returns false. A transaction (start, writes,
    // end) must never go out in part and leave the bus claimed.
    bool addAll(std::vector<commandPtr> commands);
    // The head, left in place; null when empty.
    commandPtr peek() const;
    // Takes the head off and returns it; null when empty. Leaves waitForResponse alone.
    commandPtr remove();
    // Empties the queue, then clears waitForResponse.
    void removeAll();
    int64_t size() const;

    // True from the moment the sender marks the head sent until the reply to it
    // is taken or the queue is emptied. Clear it through takeAnsweredHead or
    // removeAll so the sender wakes at once.
    std::atomic<bool> waitForResponse{false};

    // --- The two paired steps, each atomic with respect to the other ---

    // Sender: when the head exists and is unsent, marks it sent and sets
    // waitForResponse in one step and returns it (to be written). Null otherwise.
    // `whileMarked`, when given, runs inside that step (under the lock), after
    // the marking; it must not call window code.
    commandPtr markHeadSent(const std::function<void()> &whileMarked = {});

    // Reply path: looks at the head; when it is marked sent, takes it off and
    // clears waitForResponse in one step. `head` is null on an empty queue.
    struct answeredHead
    {
        commandPtr head;
        bool removed = false;
    };
    answeredHead takeAnsweredHead();

    // --- Waiting, for the sender task ---

    // Waits up to `timeout` for a command to be queued (or wake()). True when
    // the queue is not empty.
    bool waitForCommand(std::chrono::milliseconds timeout);
    // Waits up to `timeout` for waitForResponse to be cleared (or wake()). True
    // when the flag is clear.
    bool waitForRelease(std::chrono::milliseconds timeout);
    // Wakes every waiter, e.g. after setting the exit flag.
    void wake();

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<commandPtr> commandArray;
    uint64_t m_wakeups = 0; // bumped by wake() so a waiter can tell it was woken
};

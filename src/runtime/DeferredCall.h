#pragma once

#include <QObject>

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>

// Runs one action once, N ms after it is armed, on the GUI thread. Any thread
// may arm and cancel it: the sender task arms the reply time-out after each
// write while the GUI thread cancels it when data arrives. Arming again
// replaces a pending call; cancelling with none pending does nothing.
// Create and destroy it on the GUI thread (the thread of the application object).
class DeferredCall
{
public:
    explicit DeferredCall(std::function<void()> action = {});
    ~DeferredCall();

    DeferredCall(const DeferredCall &) = delete;
    DeferredCall &operator=(const DeferredCall &) = delete;

    void setAction(std::function<void()> action);

    // Arms the call `milliseconds` from now (at once for 0 or less).
    void callLater(int64_t milliseconds);
    // Drops the pending call, if any.
    void cancel();
    bool isPending() const;

private:
    void dispatch(uint64_t generation);

    QObject m_context; // lives on the GUI thread; its timers run the action there
    mutable std::mutex m_mutex;
    std::function<void()> m_action;
    uint64_t m_generation = 0; // bumped by every arm and cancel; stale timers see a mismatch
    bool m_pending = false;
    std::chrono::steady_clock::time_point m_due;
};

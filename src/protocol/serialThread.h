#pragma once

#include <atomic>
#include <chrono>
#include <thread>

class DeferredCall;
class PortWriter;
class serialCommand;
class serialQueue;

// The sender task: writes the queue's head, one command at a time, and waits
// for the reply path to release it before writing the next. It holds the queue
// and the one serial-port object of the run, never the adapter, so a
// disconnect cannot free anything under it. It ends when App's isExit is set.
class serialThread
{
public:
    // The waits of the loop: with a reply outstanding, and with nothing queued.
    // The task wakes earlier as soon as the queue changes.
    static constexpr std::chrono::milliseconds replyWait{20};
    static constexpr std::chrono::milliseconds idleWait{100};

    // `port` is the program's Serial, or a test double. `writeTimeout` (may be
    // null) is the reply time-out armed 500 ms after each write.
    serialThread(serialQueue &queue, PortWriter &port, DeferredCall *writeTimeout = nullptr);
    // Stops and joins the task if it is still running.
    ~serialThread();

    serialThread(const serialThread &) = delete;
    serialThread &operator=(const serialThread &) = delete;

    // Starts the task (once).
    void Run();
    // Waits for the task to end. Set App's isExit first (the shut-down routine
    // does), or this waits for ever. Wakes the task so it sees the flag at once.
    void join();
    bool isRunning() const;

    // Test seam: runs on the sender's thread between marking a head sent and
    // writing it, so a test can act in that gap. Returns the previous one.
    using MarkedHook = void (*)(const serialCommand &head);
    static MarkedHook setMarkedHook(MarkedHook hook);

private:
    void body();

    serialQueue &m_queue;
    PortWriter &m_port;
    DeferredCall *m_writeTimeout;
    std::thread m_thread;
    std::atomic<bool> m_stop{false}; // the destructor's own stop, beside App's isExit
    std::atomic<bool> m_running{false};
};

/*
 * Repeatedly checks a condition on the calling thread. Between checks it runs pending events for
 * up to 5 ms and sleeps 1 ms, until the condition holds or the deadline passes.
 */
#include "EventLoopWait.h"

#include <QCoreApplication>
#include <QThread>

bool EventLoopWait::until(const std::function<bool()> &condition, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return true;
}

void EventLoopWait::run(std::chrono::milliseconds duration)
{
    // A condition that never holds makes until run all the way to its deadline.
    until([] { return false; }, duration);
}

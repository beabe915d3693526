#include "runtime/DeferredCall.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include <algorithm>

DeferredCall::DeferredCall(std::function<void()> action) : m_action(std::move(action))
{
    // The action must come due on the GUI thread whoever arms it.
    if (QCoreApplication *app = QCoreApplication::instance(); app && m_context.thread() != app->thread())
        m_context.moveToThread(app->thread());
}

DeferredCall::~DeferredCall()
{
    cancel();
}

void DeferredCall::setAction(std::function<void()> action)
{
    std::lock_guard lock(m_mutex);
    m_action = std::move(action);
}

void DeferredCall::callLater(int64_t milliseconds)
{
    uint64_t generation = 0;
    {
        std::lock_guard lock(m_mutex);
        generation = ++m_generation;
        m_pending = true;
        m_due =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max<int64_t>(0, milliseconds));
    }
    // Timers can only be started on their own thread: hand the start to the GUI
    // thread, which counts the time left from the moment of arming.
    QMetaObject::invokeMethod(
        &m_context,
        [this, generation] {
            std::chrono::steady_clock::duration left{};
            {
                std::lock_guard lock(m_mutex);
                if (!m_pending || generation != m_generation)
                    return;
                left = m_due - std::chrono::steady_clock::now();
            }
            const auto ms = std::max<int64_t>(0, std::chrono::ceil<std::chrono::milliseconds>(left).count());
            QTimer::singleShot(std::chrono::milliseconds(ms), Qt::PreciseTimer, &m_context,
                               [this, generation] { dispatch(generation); });
        },
        Qt::QueuedConnection);
}

void DeferredCall::cancel()
{
    std::lock_guard lock(m_mutex);
    ++m_generation;
    m_pending = false;
}

bool DeferredCall::isPending() const
{
    std::lock_guard lock(m_mutex);
    return m_pending;
}

void DeferredCall::dispatch(uint64_t generation)
{
    std::function<void()> action;
    {
        std::lock_guard lock(m_mutex);
        if (!m_pending || generation != m_generation)
            return; // cancelled or re-armed meanwhile
        m_pending = false;
        action = m_action;
    }
    if (action)
        action();
}

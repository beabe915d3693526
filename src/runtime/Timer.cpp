/*
 * Wraps a QTimer behind a three-state mode. setMode picks single shot or repeating and restarts
 * it. Each timeout sets a Single timer's mode to Off before emitting Action, so a handler reading
 * mode() sees that it has stopped.
 */
#include "runtime/Timer.h"

#include <algorithm>
#include <cstdint>

Timer::Timer(QObject *parent) : QObject(parent)
{
    m_timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_timer, &QTimer::timeout, this, &Timer::onTimeout);
}

Timer::Mode Timer::mode() const
{
    return m_mode;
}

void Timer::setMode(Mode mode)
{
    m_mode = mode;
    m_timer.stop();
    if (mode == Mode::Off)
        return;
    m_timer.setSingleShot(mode == Mode::Single);
    m_timer.start();
}

int64_t Timer::period() const
{
    return m_timer.interval();
}

void Timer::setPeriod(int64_t milliseconds)
{
    // QTimer takes an int interval, so negative periods become 0 and longer ones stop at
    // INT32_MAX.
    const int clamped = static_cast<int>(std::clamp<int64_t>(milliseconds, 0, INT32_MAX));
    m_timer.setInterval(clamped);
}

bool Timer::isRunning() const
{
    return m_timer.isActive();
}

void Timer::onTimeout()
{
    if (m_mode == Mode::Single)
        m_mode = Mode::Off;
    emit Action();
}

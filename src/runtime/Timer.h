#pragma once

#include <QObject>
#include <QTimer>

#include <cstdint>

// A window timer: off, one shot or repeating, with a period in ms. Its Action
// signal runs on the thread that owns it (the GUI thread). Precise timing, so
// a 20 ms quiet gap is 20 ms and not whatever the coarse timer rounds it to.
class Timer : public QObject
{
    Q_OBJECT
public:
    enum class Mode
    {
        Off,
        Single,
        Multiple
    };

    explicit Timer(QObject *parent = nullptr);

    Mode mode() const;
    // Off stops it; Single or Multiple (re)starts a full period.
    void setMode(Mode mode);

    int64_t period() const;
    // A running timer restarts with the new period.
    void setPeriod(int64_t milliseconds);

    bool isRunning() const;

signals:
    void Action();

private:
    void onTimeout();

    QTimer m_timer;
    Mode m_mode = Mode::Off;
};

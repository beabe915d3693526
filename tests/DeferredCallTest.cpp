#include "runtime/DeferredCall.h"
#include "runtime/Timer.h"
#include "support/EventLoopWait.h"

#include <QThread>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace std::chrono_literals;

TEST(DeferredCall, ArmedFromWorker_RunsOnceOnGuiThread)
{
    int runs = 0;
    bool onGuiThread = false;
    QThread *gui = QThread::currentThread();
    DeferredCall call([&] {
        ++runs;
        onGuiThread = QThread::currentThread() == gui;
    });
    std::thread([&] { call.callLater(30); }).join();
    EXPECT_TRUE(call.isPending());
    ASSERT_TRUE(EventLoopWait::until([&] { return runs > 0; }, 3s));
    EventLoopWait::run(100ms);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(onGuiThread);
    EXPECT_FALSE(call.isPending());
}

TEST(DeferredCall, CancelledFromWorker_NeverRuns)
{
    int runs = 0;
    DeferredCall call([&] { ++runs; });
    call.callLater(50);
    std::thread([&] { call.cancel(); }).join();
    call.cancel(); // nothing pending: nothing happens
    EventLoopWait::run(200ms);
    EXPECT_EQ(runs, 0);
}

TEST(DeferredCall, Rearmed_RunsOnceAtTheLaterTime)
{
    int runs = 0;
    std::chrono::steady_clock::time_point ranAt;
    DeferredCall call([&] {
        ++runs;
        ranAt = std::chrono::steady_clock::now();
    });
    const auto start = std::chrono::steady_clock::now();
    call.callLater(20);
    call.callLater(300);
    ASSERT_TRUE(EventLoopWait::until([&] { return runs > 0; }, 5s));
    // Not at the first arming's time: only the later one counts.
    EXPECT_GE(ranAt - start, 290ms);
    EventLoopWait::run(100ms);
    EXPECT_EQ(runs, 1);
}

// Due while the GUI thread is blocked: it runs as soon as the loop runs again,
// not a full delay after that. (The bound leaves a busy machine room to wake late.)
TEST(DeferredCall, ArmedWhileGuiThreadSleeps_CountsFromArming)
{
    int runs = 0;
    std::chrono::steady_clock::time_point ranAt;
    DeferredCall call([&] {
        ++runs;
        ranAt = std::chrono::steady_clock::now();
    });
    const auto armed = std::chrono::steady_clock::now();
    call.callLater(1000);
    std::this_thread::sleep_for(1100ms); // the GUI thread is blocked past the due time
    const auto resumed = std::chrono::steady_clock::now();
    ASSERT_TRUE(EventLoopWait::until([&] { return runs > 0; }, 5s));
    EXPECT_LT(ranAt - resumed, 600ms) << "due at once, not 1000 ms after the loop ran again";
    EXPECT_GE(ranAt - armed, 1000ms);
}

TEST(Timer, SingleShot_FiresOnceThenIsOff)
{
    Timer timer;
    timer.setPeriod(20);
    int actions = 0;
    QObject::connect(&timer, &Timer::Action, [&] { ++actions; });
    timer.setMode(Timer::Mode::Single);
    EXPECT_TRUE(timer.isRunning());
    ASSERT_TRUE(EventLoopWait::until([&] { return actions > 0; }, 3s));
    EventLoopWait::run(80ms);
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(timer.mode(), Timer::Mode::Off);
}

TEST(Timer, OffThenSingle_RestartsFullPeriod)
{
    Timer timer;
    timer.setPeriod(200);
    int actions = 0;
    std::chrono::steady_clock::time_point firedAt;
    QObject::connect(&timer, &Timer::Action, [&] {
        ++actions;
        firedAt = std::chrono::steady_clock::now();
    });
    timer.setMode(Timer::Mode::Single);
    // No events run meanwhile, so the first period cannot come due in between
    // however late this thread wakes.
    std::this_thread::sleep_for(100ms);
    timer.setMode(Timer::Mode::Off);
    const auto restarted = std::chrono::steady_clock::now();
    timer.setMode(Timer::Mode::Single);
    ASSERT_TRUE(EventLoopWait::until([&] { return actions > 0; }, 5s));
    EXPECT_GE(firedAt - restarted, 195ms);
    timer.setMode(Timer::Mode::Off);
    EventLoopWait::run(100ms);
    EXPECT_EQ(actions, 1);
}

TEST(Timer, Repeating_FiresUntilOff)
{
    Timer timer;
    timer.setPeriod(10);
    int actions = 0;
    QObject::connect(&timer, &Timer::Action, [&] { ++actions; });
    timer.setMode(Timer::Mode::Multiple);
    ASSERT_TRUE(EventLoopWait::until([&] { return actions >= 3; }, 3s));
    timer.setMode(Timer::Mode::Off);
    const int seen = actions;
    EventLoopWait::run(50ms);
    EXPECT_EQ(actions, seen);
}

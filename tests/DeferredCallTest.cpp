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
    DeferredCall call([&] { ++runs; });
    const auto start = std::chrono::steady_clock::now();
    call.callLater(20);
    call.callLater(150);
    EventLoopWait::run(100ms);
    EXPECT_EQ(runs, 0);
    ASSERT_TRUE(EventLoopWait::until([&] { return runs > 0; }, 3s));
    EXPECT_GE(std::chrono::steady_clock::now() - start, 140ms);
    EventLoopWait::run(50ms);
    EXPECT_EQ(runs, 1);
}

TEST(DeferredCall, ArmedWhileGuiThreadSleeps_CountsFromArming)
{
    int runs = 0;
    DeferredCall call([&] { ++runs; });
    call.callLater(100);
    std::this_thread::sleep_for(150ms); // the GUI thread is blocked past the due time
    ASSERT_TRUE(EventLoopWait::until([&] { return runs > 0; }, 60ms)) << "due at once, not 100 ms later";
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
    timer.setPeriod(60);
    int actions = 0;
    QObject::connect(&timer, &Timer::Action, [&] { ++actions; });
    const auto start = std::chrono::steady_clock::now();
    timer.setMode(Timer::Mode::Single);
    EventLoopWait::run(40ms);
    timer.setMode(Timer::Mode::Off);
    timer.setMode(Timer::Mode::Single);
    ASSERT_TRUE(EventLoopWait::until([&] { return actions > 0; }, 3s));
    EXPECT_GE(std::chrono::steady_clock::now() - start, 95ms);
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

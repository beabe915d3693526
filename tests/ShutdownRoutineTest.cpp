/*
 * Tests ShutdownRoutine, which raises the process-wide App::isExit flag and calls a registered
 * joiner to stop a background thread. The tests check that the flag is raised and that the joiner
 * runs exactly once, however run and quit are combined. Once the routine is installed on the Qt
 * event loop, the thread must be joined before aboutToQuit fires, and also when the loop is ended
 * by some other means. The fixture clears isExit before each test, and afterwards unregisters the
 * joiner and clears the flag again, because both outlive any single test.
 */
#include "app/App.h"
#include "app/ShutdownRoutine.h"

#include <QApplication>
#include <QMainWindow>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// A stand-in for the sender task: loops in short sleeps until App::isExit is raised.
class StandInSender
{
public:
    // The thread starts in the constructor and polls isExit every 5 ms with acquire ordering, so
    // it ends only after something raises the flag.
    StandInSender()
        : m_thread([this] {
              while (!App::instance().isExit.load(std::memory_order_acquire))
                  std::this_thread::sleep_for(std::chrono::milliseconds(5));
              // Set only after the loop has ended, so a true value proves the thread stopped
              // because of the flag.
              m_sawExit = true;
          })
    {
    }
    ~StandInSender()
    {
        // Never leave a joinable thread behind, whatever a failed test did.
        if (m_thread.joinable()) {
            App::instance().isExit = true;
            m_thread.join();
        }
    }
    // Counts every call so tests can prove the routine joined exactly once; std::thread::join on a
    // thread that is no longer joinable throws std::system_error.
    void join()
    {
        ++m_joins;
        m_thread.join();
    }
    bool joinable() const { return m_thread.joinable(); }
    bool sawExit() const { return m_sawExit; }
    int joins() const { return m_joins; }

private:
    std::atomic<bool> m_sawExit{false};
    int m_joins = 0;
    // Declared last so m_sawExit and m_joins are initialised before the thread starts.
    std::thread m_thread;
};

class ShutdownRoutineTest : public ::testing::Test
{
protected:
    // A flag left raised by an earlier test would end the new thread at once.
    void SetUp() override { App::instance().isExit = false; }
    void TearDown() override
    {
        // Registering an empty joiner drops the lambda that captured this test's local sender,
        // which is destroyed when the test ends.
        ShutdownRoutine::setSenderJoiner({});
        App::instance().isExit = false;
    }
};

} // namespace

TEST_F(ShutdownRoutineTest, Run_RaisesExitAndJoinsTheSender)
{
    StandInSender sender;
    ShutdownRoutine::setSenderJoiner([&] { sender.join(); });
    ShutdownRoutine::run();
    EXPECT_TRUE(App::instance().isExit.load());
    EXPECT_FALSE(sender.joinable());
    EXPECT_TRUE(sender.sawExit());
    EXPECT_EQ(sender.joins(), 1);
}

TEST_F(ShutdownRoutineTest, EveryPathTwice_JoinsOnce)
{
    struct Case
    {
        const char *name;
        void (*first)();
        void (*second)();
    };
    const Case cases[] = {
        {"run, run", &ShutdownRoutine::run, &ShutdownRoutine::run},
        {"quit, run", &ShutdownRoutine::quit, &ShutdownRoutine::run},
        {"run, quit", &ShutdownRoutine::run, &ShutdownRoutine::quit},
    };
    // Each case gets a fresh sender and a cleared flag; whichever call comes second must find the
    // work done and not join again.
    for (const Case &c : cases) {
        App::instance().isExit = false;
        StandInSender sender;
        ShutdownRoutine::setSenderJoiner([&] { sender.join(); });
        c.first();
        c.second();
        EXPECT_EQ(sender.joins(), 1) << c.name;
        EXPECT_TRUE(App::instance().isExit.load()) << c.name;
    }
}

TEST_F(ShutdownRoutineTest, NoSenderRegistered_OnlyRaisesExit)
{
    ShutdownRoutine::run();
    EXPECT_TRUE(App::instance().isExit.load());
}

TEST_F(ShutdownRoutineTest, Quit_EndsTheEventLoopAfterTheSenderStopped)
{
    // With the routine installed, the aboutToQuit handler records whether the sender was already
    // joined when the loop announced its end.
    ShutdownRoutine::install();
    StandInSender sender;
    bool joinedBeforeLoopEnded = false;
    ShutdownRoutine::setSenderJoiner([&] { sender.join(); });
    // The connection is kept so it can be removed before the captured locals go out of scope.
    auto connection = QObject::connect(qApp, &QCoreApplication::aboutToQuit,
                                       [&] { joinedBeforeLoopEnded = !sender.joinable(); });
    QTimer::singleShot(0, [] { ShutdownRoutine::quit(); });
    QTimer::singleShot(5000, [] { QCoreApplication::exit(99); }); // a deadline, never reached when it works
    // A result of 99 would mean the deadline ended the loop rather than quit.
    EXPECT_EQ(QApplication::exec(), 0);
    QObject::disconnect(connection);
    EXPECT_TRUE(joinedBeforeLoopEnded);
    EXPECT_EQ(sender.joins(), 1);
}

TEST_F(ShutdownRoutineTest, LoopEndedElsewhere_StillStopsTheSender)
{
    ShutdownRoutine::install();
    StandInSender sender;
    ShutdownRoutine::setSenderJoiner([&] { sender.join(); });
    // The loop is ended directly here, not through ShutdownRoutine::quit, yet the flag must still
    // be raised and the sender joined once.
    QTimer::singleShot(0, [] { QCoreApplication::quit(); });
    QTimer::singleShot(5000, [] { QCoreApplication::exit(99); });
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_TRUE(App::instance().isExit.load());
    EXPECT_EQ(sender.joins(), 1);
}

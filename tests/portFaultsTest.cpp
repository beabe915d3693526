#include "app/App.h"
#include "app/ShutdownRoutine.h"
#include "app/SplashWindow.h"
#include "protocol/serialQueue.h"
#include "protocol/zelvoHostAdapter.h"
#include "runtime/MessageBox.h"
#include "runtime/Serial.h"
#include "ui/connection/connectionController.h"
#include "ui/connection/replyFraming.h"
#include "ui/main_window/MainWindow.h"

#include "support/FakeAdapter.h"
#include "support/PortListLock.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

using namespace std::chrono_literals;

// Faults of the port, against the real window, its sender task and its serial
// code: a reply that trickles in one byte at a time, a device that stops
// reading, and one that vanishes in the middle of a write and comes back under
// the same name. The window must stay responsive, say what went wrong once,
// and be able to connect again.

namespace {

// The longest the GUI thread may be away from its event loop before the window
// counts as hanging: generous, as a loaded machine is slow.
constexpr auto responsive = 1500ms;

class PortFaults : public ::testing::Test
{
protected:
    void SetUp() override
    {
        previousBox = MessageBox::setHandler([this](const QString &text) { messages << text; });
        previousWindowSleeper = connectionController::setSleeper([](int64_t) {});
        previousAdapterSleeper = zelvoHostAdapter::setSleeper(&App::SleepCurrentThread);
        App::instance().isExit.store(false);
        MainWindow::releaseInstance();
        MainWindow::setOpensOnFirstUse(false);
    }
    void TearDown() override
    {
        MainWindow::releaseInstance();
        MainWindow::setOpensOnFirstUse(true);
        ShutdownRoutine::setSenderJoiner({});
        App::instance().isExit.store(false);
        connectionController::setSleeper(previousWindowSleeper);
        zelvoHostAdapter::setSleeper(previousAdapterSleeper);
        MessageBox::setHandler(previousBox);
        fake.reset();
    }

    // Runs the event loop until `done`; records the longest time one turn of
    // the loop took, which is how long the window did not respond.
    bool waitUntil(const std::function<bool()> &done, std::chrono::milliseconds timeout)
    {
        QElapsedTimer clock;
        clock.start();
        while (!done()) {
            if (clock.elapsed() > timeout.count())
                return false;
            QElapsedTimer turn;
            turn.start();
            QApplication::processEvents(QEventLoop::AllEvents, 5);
            longestTurn = std::max<int64_t>(longestTurn, turn.elapsed());
            std::this_thread::sleep_for(2ms);
        }
        return true;
    }

    // A fake adapter answering the connect sequence in IO mode, seen as /dev/ttyACM<n>.
    FakeAdapter *plugIn(int n)
    {
        fake = std::make_unique<FakeAdapter>();
        if (!fake->isValid() || fake->linkAs(n).isEmpty())
            return nullptr;
        fake->on(QStringLiteral("+ID ?"), FakeAdapter::answer(QStringLiteral("-ID 0x0070")));
        fake->on(QStringLiteral("+FWVER"), FakeAdapter::answer(QStringLiteral("-FWVER 1.2.3")));
        fake->on(QStringLiteral("+HWVER"), FakeAdapter::answer(QStringLiteral("-HWVER B")));
        fake->on(QStringLiteral("+MODE 0 ?"), FakeAdapter::answer(QStringLiteral("-MODE 0 IO")));
        fake->on(QStringLiteral("IO0 MODE ?"), FakeAdapter::answer(QStringLiteral("-IO0 MODE DIN")));
        return fake.get();
    }

    void open()
    {
        w = &MainWindow::instance();
        QTimer::singleShot(50, [] {
            if (!SplashWindow::isOpen())
                return;
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
            QApplication::sendEvent(SplashWindow::instance(), &press);
        });
        w->Event_Open();
    }

    bool listed()
    {
        return w->connection().scan() == connectionController::scanState::Idle &&
               w->cboHostAdapterList()->count() == 1 && w->btnConnDisconn()->isEnabled();
    }

    bool connectAndWaitForIO()
    {
        if (!waitUntil([this] { return listed(); }, 10s))
            return false;
        w->btnConnDisconn()->click();
        return waitUntil([this] { return w->lblModeFooter()->text() == "Mode: IO"; }, 10s) &&
               waitUntil([this] { return w->commandQueue()->size() == 0; }, 5s);
    }

    void disconnect()
    {
        if (w->btnConnDisconn()->text() == "Disconnect")
            w->btnConnDisconn()->click();
    }

    PortListLock portList;
    std::unique_ptr<FakeAdapter> fake;
    MainWindow *w = nullptr;
    QStringList messages;
    int64_t longestTurn = 0;
    MessageBox::Handler previousBox;
    connectionController::Sleeper previousWindowSleeper = nullptr;
    zelvoHostAdapter::Sleeper previousAdapterSleeper = nullptr;
};

#define REQUIRE_LINKS()                                                                                      \
    if (!FakeAdapter::canLink())                                                                             \
    GTEST_SKIP() << "needs root to link fake adapters as /dev/ttyACM<n>"

} // namespace

TEST_F(PortFaults, RepliesInOneBytePiecesJustUnderTheQuietGap_EachReachesTheDecoderWhole)
{
    REQUIRE_LINKS();
    const int gapMs = int(replyFraming::quietGap.count()) * 3 / 4;
    // A loaded machine can oversleep a pause past the quiet gap; such a round
    // did not send what the test means, and is tried again.
    for (int attempt = 0; attempt < 5; ++attempt) {
        SCOPED_TRACE(attempt);
        MainWindow::releaseInstance();
        ASSERT_NE(plugIn(70), nullptr);
        const auto trickle = [gapMs](const char *text) {
            return FakeAdapter::fragments(QString::fromLatin1(text), int(std::strlen(text)) + 2, gapMs);
        };
        fake->on(QStringLiteral("+FWVER"), trickle("-FWVER 1.2.3"));
        fake->on(QStringLiteral("+MODE 0 ?"), trickle("-MODE 0 IO"));
        fake->on(QStringLiteral("IO0 MODE ?"), trickle("-IO0 MODE DOUT"));
        messages.clear();
        open();
        ASSERT_TRUE(waitUntil([this] { return listed(); }, 10s));
        fake->clearReceived();
        longestTurn = 0;
        w->btnConnDisconn()->click();
        const bool done = waitUntil(
            [this] {
                return fake->lines().contains("IO0 MODE ?") && w->commandQueue()->size() == 0 &&
                       w->cboModeIO(0)->text() != "---";
            },
            10s);
        if (fake->longestFragmentGap() >= replyFraming::quietGap) {
            disconnect();
            continue;
        }
        ASSERT_TRUE(done) << "footer: " << w->lblModeFooter()->text().toStdString();
        // Each reply answered its own command: the next line went out only after it.
        EXPECT_EQ(fake->lines().mid(0, 4).join(" | "), "+FWVER | +HWVER | +MODE 0 ? | IO0 MODE ?");
        EXPECT_EQ(w->txtFWVersion()->text(), " 1.2.3");
        EXPECT_EQ(w->lblModeFooter()->text(), "Mode: IO");
        EXPECT_EQ(w->cboModeIO(0)->text(), "DOUT");
        EXPECT_TRUE(messages.isEmpty());
        EXPECT_LT(longestTurn, responsive.count());
        return;
    }
    GTEST_SKIP() << "the machine never kept the pauses under the quiet gap";
}

TEST_F(PortFaults, DeviceStopsReading_WindowStaysResponsiveAndConnectsAgainOnceItReads)
{
    REQUIRE_LINKS();
    ASSERT_NE(plugIn(71), nullptr);
    open();
    ASSERT_TRUE(connectAndWaitForIO());
    messages.clear();
    fake->pauseReading(true);
    fake->clearReceived();

    // A long line the device does not read fills the line's buffer, and the
    // user goes on using the window meanwhile.
    longestTurn = 0;
    w->zelvo()->sendSerial(QStringLiteral("BUF0 WRITE 0 ") + QString(200000, u'7'),
                           zelvoHostAdapter::stateBufferWrite);
    for (int i = 1; i <= 300; ++i) {
        w->sldrRed()->setValue(i % 256);
        waitUntil([] { return false; }, 1ms);
    }
    EXPECT_LE(w->commandQueue()->size(), serialQueue::maxSize);
    EXPECT_LT(longestTurn, responsive.count());

    // Disconnect and the scan that follows come back although the device still reads nothing.
    QElapsedTimer clock;
    clock.start();
    disconnect();
    EXPECT_LT(clock.elapsed(), responsive.count());
    EXPECT_EQ(w->btnConnDisconn()->text(), "Connect");
    EXPECT_EQ(w->commandQueue()->size(), 0);
    ASSERT_TRUE(
        waitUntil([this] { return w->connection().scan() == connectionController::scanState::Idle; }, 10s));
    EXPECT_LT(longestTurn, responsive.count());

    // Reading again, the device is found by the next scan and connects as before.
    fake->pauseReading(false);
    ASSERT_TRUE(waitUntil(
        [this] {
            if (listed())
                return true;
            if (w->connection().scan() == connectionController::scanState::Idle)
                w->btnRefresh()->click();
            return false;
        },
        20s));
    fake->clearReceived();
    ASSERT_TRUE(connectAndWaitForIO());
    // The version sequence, with the LED set dark at connect in between.
    QStringList lines = fake->lines();
    lines.removeAll(QStringLiteral("+LED 0 0 0"));
    EXPECT_EQ(lines.mid(0, 3).join(" | "), "+FWVER | +HWVER | +MODE 0 ?");
    EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
    EXPECT_LT(longestTurn, responsive.count());
}

TEST_F(PortFaults, DeviceVanishesMidWriteAndComesBack_ReportedOnceThenConnectsAgain)
{
    REQUIRE_LINKS();
    ASSERT_NE(plugIn(72), nullptr);
    open();
    ASSERT_TRUE(connectAndWaitForIO());
    messages.clear();

    // The device stops taking bytes in the middle of a long line, then is unplugged.
    fake->pauseReading(true);
    w->zelvo()->sendSerial(QStringLiteral("BUF0 WRITE 0 ") + QString(200000, u'7'),
                           zelvoHostAdapter::stateBufferWrite);
    waitUntil([] { return false; }, 200ms);
    longestTurn = 0;
    fake->vanish();
    ASSERT_TRUE(waitUntil([this] { return !w->COMPort()->isOpen(); }, 10s));

    // The user acts: a register read queues five lines, each of which finds the port gone.
    w->zelvo()->readRegisterI2C(QStringLiteral("0x50"), QStringLiteral("0x00"), QStringLiteral("0x10"),
                                QStringLiteral("1"), true);
    waitUntil([] { return false; }, 100ms);
    EXPECT_EQ(messages.join(" | "), "Unable to open serial port, please check connection");
    EXPECT_LT(longestTurn, responsive.count());

    // Disconnect, and the device comes back under the same name.
    disconnect();
    EXPECT_EQ(w->btnConnDisconn()->text(), "Connect");
    ASSERT_TRUE(
        waitUntil([this] { return w->connection().scan() == connectionController::scanState::Idle; }, 10s));
    messages.clear();
    ASSERT_NE(plugIn(72), nullptr);
    w->btnRefresh()->click();
    ASSERT_TRUE(connectAndWaitForIO());
    EXPECT_EQ(w->COMPort()->port(), "/dev/ttyACM72");
    EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
    EXPECT_LT(longestTurn, responsive.count());
}

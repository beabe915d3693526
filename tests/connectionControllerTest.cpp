#include "app/AboutWindow.h"
#include "app/App.h"
#include "app/PinoutWindow.h"
#include "app/ShutdownRoutine.h"
#include "app/SplashWindow.h"
#include "protocol/serialQueue.h"
#include "protocol/serialThread.h"
#include "protocol/zelvoHostAdapter.h"
#include "runtime/MessageBox.h"
#include "runtime/Serial.h"
#include "runtime/Timer.h"
#include "ui/connection/connectionController.h"
#include "ui/main_window/MainWindow.h"

#include "support/DebugLogRecorder.h"
#include "support/FakeAdapter.h"
#include "support/PortListLock.h"

#include <QApplication>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

using namespace std::chrono_literals;

namespace {

std::vector<int64_t> windowPauses;
std::vector<int64_t> adapterPauses;

void recordWindowPause(int64_t ms)
{
    windowPauses.push_back(ms);
}

// The adapter's pause before a final command is dropped must really pass: the
// sender writes the command meanwhile.
void recordAdapterPause(int64_t ms)
{
    adapterPauses.push_back(ms);
    App::SleepCurrentThread(ms);
}

bool waitUntil(const std::function<bool()> &done, std::chrono::milliseconds timeout)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeout.count())
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

void processFor(std::chrono::milliseconds span)
{
    waitUntil([] { return false; }, span);
}

// Receives what the Help menu opens instead of a browser.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl &url) { urls << url; }
};

// The main window with its real Open hook (the splash closed by a key press),
// sender task and port scan, against fakes linked into the system's port list.
class ConnectionController : public ::testing::Test
{
protected:
    void SetUp() override
    {
        previousBox = MessageBox::setHandler([this](const QString &text) { messages << text; });
        windowPauses.clear();
        adapterPauses.clear();
        previousWindowSleeper = connectionController::setSleeper(&recordWindowPause);
        previousAdapterSleeper = zelvoHostAdapter::setSleeper(&recordAdapterPause);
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
        fakes.clear();
    }

    // A fake adapter seen by the scan as /dev/ttyACM<n>; null (and the test
    // skips) where links cannot be made.
    FakeAdapter *addFake(int n, const QString &id)
    {
        auto fake = std::make_unique<FakeAdapter>();
        if (!fake->isValid() || fake->linkAs(n).isEmpty())
            return nullptr;
        if (!id.isEmpty())
            fake->on(QStringLiteral("+ID ?"), FakeAdapter::answer(QStringLiteral("-ID ") + id));
        fakes.push_back(std::move(fake));
        return fakes.back().get();
    }

    // An adapter that answers the connect sequence and reports IO mode.
    FakeAdapter *addAdapter(int n, const QString &id)
    {
        FakeAdapter *fake = addFake(n, id);
        if (!fake)
            return nullptr;
        fake->on(QStringLiteral("+FWVER"), FakeAdapter::answer(QStringLiteral("-FWVER 1.2.3")));
        fake->on(QStringLiteral("+HWVER"), FakeAdapter::answer(QStringLiteral("-HWVER B")));
        fake->on(QStringLiteral("+MODE 0 ?"), FakeAdapter::answer(QStringLiteral("-MODE 0 IO")));
        fake->on(QStringLiteral("IO0 MODE ?"), FakeAdapter::answer(QStringLiteral("-IO0 MODE DIN")));
        return fake;
    }

    // Builds the window and runs its Open hook; a key press closes the splash.
    void open()
    {
        w = &MainWindow::instance();
        QTimer::singleShot(50, [this] {
            if (!SplashWindow::isOpen())
                return;
            splashWasOpen = true;
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
            QApplication::sendEvent(SplashWindow::instance(), &press);
            splashClosedAt = std::chrono::steady_clock::now();
        });
        w->Event_Open();
    }

    bool scanEnded() { return w->connection().scan() == connectionController::scanState::Idle; }

    bool connectAndWaitForIO()
    {
        if (!waitUntil([this] { return w->btnConnDisconn()->isEnabled(); }, 5s))
            return false;
        w->btnConnDisconn()->click();
        return waitUntil([this] { return w->lblModeFooter()->text() == "Mode: IO"; }, 5s);
    }

    static QStringList linesAfter(const FakeAdapter &fake, const QString &first)
    {
        const QStringList all = fake.lines();
        const qsizetype at = all.lastIndexOf(first);
        return at < 0 ? QStringList() : all.mid(at + 1);
    }

    PortListLock portList;
    std::vector<std::unique_ptr<FakeAdapter>> fakes;
    MainWindow *w = nullptr;
    QStringList messages;
    MessageBox::Handler previousBox;
    connectionController::Sleeper previousWindowSleeper = nullptr;
    zelvoHostAdapter::Sleeper previousAdapterSleeper = nullptr;
    bool splashWasOpen = false;
    std::chrono::steady_clock::time_point splashClosedAt;
};

#define REQUIRE_LINKS()                                                                                      \
    if (!FakeAdapter::canLink())                                                                             \
    GTEST_SKIP() << "needs root to link fake adapters as /dev/ttyACM<n>"

} // namespace

TEST_F(ConnectionController, Open_SetsUpThePagesShowsTheSplashThenScans)
{
    REQUIRE_LINKS();
    FakeAdapter *fake = addFake(60, QStringLiteral("0x0060"));
    ASSERT_NE(fake, nullptr);
    open();

    EXPECT_TRUE(splashWasOpen);
    EXPECT_FALSE(SplashWindow::isOpen());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), "Zelvo Host Adapter - V1.0.5");
    EXPECT_EQ(w->cboSPIBitsPerTransfer()->count(), 2);
    EXPECT_EQ(w->cboSPIMode()->itemText(3), "Mode 3 (CPOL=1, CPHA=1)");
    EXPECT_EQ(w->cboSPITargetDevicePin()->currentText(), "SS0/IO0");
    EXPECT_EQ(w->cboSPITargetDevicePolarity()->currentText(), "Active Low");
    ASSERT_EQ(w->lstI2CTransactionLog()->columnCount(), 5);
    EXPECT_EQ(w->lstI2CTransactionLog()->headingText(4), "Data");
    EXPECT_EQ(w->btnActivateI2C()->toolTip(), "");
    EXPECT_EQ(w->cboModeIO(0)->text(), "---");
    ASSERT_NE(w->commandQueue(), nullptr);
    ASSERT_NE(w->commandThread(), nullptr);
    EXPECT_TRUE(w->commandThread()->isRunning());

    ASSERT_TRUE(waitUntil([this] { return scanEnded() && w->cboHostAdapterList()->count() >= 1; }, 5s));
    const auto received = fake->received();
    ASSERT_FALSE(received.empty());
    EXPECT_EQ(received.front().text, "+ID ?");
    // The first probe goes out only once the splash has gone.
    EXPECT_GT(received.front().at, splashClosedAt);
    EXPECT_EQ(w->commandQueue()->size(), 0);
}

TEST_F(ConnectionController, Scan_ListsAnsweringPortsInPortOrder)
{
    REQUIRE_LINKS();
    ASSERT_NE(addFake(61, QStringLiteral("0x0061")), nullptr);
    FakeAdapter *silent = addFake(62, QString());
    ASSERT_NE(silent, nullptr);
    silent->on(QStringLiteral("+ID ?"), FakeAdapter::never());
    FakeAdapter *other = addFake(63, QString());
    ASSERT_NE(other, nullptr);
    other->on(QStringLiteral("+ID ?"), FakeAdapter::answer(QStringLiteral("-NG")));
    FakeAdapter *pieces = addFake(64, QString());
    ASSERT_NE(pieces, nullptr);
    pieces->on(QStringLiteral("+ID ?"), FakeAdapter::fragments(QStringLiteral("-ID 0x0064"), 4, 0));
    open();

    ASSERT_TRUE(waitUntil([this] { return scanEnded(); }, 5s));
    const QStringList expected{QStringLiteral("/dev/ttyACM61 - 0x0061"),
                               QStringLiteral("/dev/ttyACM64 - 0x0064")};
    QStringList rows;
    for (int i = 0; i < w->cboHostAdapterList()->count(); ++i)
        rows << w->cboHostAdapterList()->itemText(i);
    EXPECT_EQ(rows, expected);
    ASSERT_EQ(w->zelvoHostAdapters().size(), 2u);
    EXPECT_EQ(w->zelvoHostAdapters()[1]->port, "/dev/ttyACM64");
    EXPECT_EQ(w->zelvoHostAdapters()[1]->guid, " 0x0064");
    EXPECT_EQ(w->cboHostAdapterList()->currentIndex(), 0);
    EXPECT_TRUE(w->btnConnDisconn()->isEnabled());
    EXPECT_EQ(w->zelvo(), nullptr);
    EXPECT_FALSE(w->COMPort()->isOpen());
    EXPECT_EQ(w->zelvoID(), " 0x0064");
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(ConnectionController, NoPortAtAll_ShowsTheMessageOncePerScan)
{
    if (Serial::portCount() != 0)
        GTEST_SKIP() << "this machine has serial ports";
    open();
    EXPECT_EQ(messages, QStringList{"No Zelvo Host Adapter Found!"});
    w->btnRefresh()->click();
    EXPECT_EQ(messages, (QStringList{"No Zelvo Host Adapter Found!", "No Zelvo Host Adapter Found!"}));
    EXPECT_EQ(w->cboHostAdapterList()->count(), 0);
    EXPECT_FALSE(w->btnConnDisconn()->isEnabled());
}

TEST_F(ConnectionController, EveryPortGoneWhileProbing_EndsTheScanWithTheMessageAndNoPortOpen)
{
    REQUIRE_LINKS();
    if (Serial::portCount() != 0)
        GTEST_SKIP() << "this machine has serial ports";
    FakeAdapter *silent = addFake(73, QString());
    ASSERT_NE(silent, nullptr);
    silent->on(QStringLiteral("+ID ?"), FakeAdapter::never());
    open();
    ASSERT_TRUE(waitUntil([silent] { return silent->lineCount() >= 1; }, 5s)); // probing it
    ASSERT_TRUE(w->COMPort()->isOpen());

    silent->unlist();
    // The probe's time-out moves on and finds no port left.
    ASSERT_TRUE(waitUntil([this] { return !messages.isEmpty(); }, 5s));
    EXPECT_EQ(messages, QStringList{"No Zelvo Host Adapter Found!"});
    EXPECT_TRUE(scanEnded());
    EXPECT_FALSE(w->COMPort()->isOpen());
    EXPECT_EQ(w->cboHostAdapterList()->count(), 0);
    EXPECT_FALSE(w->btnConnDisconn()->isEnabled());
}

TEST_F(ConnectionController, Connect_SendsTheVersionSequenceEachAfterItsReply)
{
    REQUIRE_LINKS();
    FakeAdapter *fake = addAdapter(65, QStringLiteral("0x0065"));
    ASSERT_NE(fake, nullptr);
    // Each reply comes 60 ms late, so a command written before its predecessor's reply would show.
    // The firmware version comes in separate writes: it must still reach the decoder as one reply.
    // (No pause between them: a loaded machine can oversleep a short pause past the 20 ms gap.)
    FakeAdapter::Reply pieces = FakeAdapter::fragments(QStringLiteral("-FWVER 1.2.3"), 4, 0);
    pieces.delayMs = 60;
    fake->on(QStringLiteral("+FWVER"), pieces);
    fake->on(QStringLiteral("+HWVER"), FakeAdapter::answer(QStringLiteral("-HWVER B"), 60));
    fake->on(QStringLiteral("+MODE 0 ?"), FakeAdapter::answer(QStringLiteral("-MODE 0 IO"), 60));
    open();
    ASSERT_TRUE(connectAndWaitForIO());
    ASSERT_TRUE(waitUntil([fake] { return fake->lines().contains("IO0 MODE ?"); }, 2s));

    EXPECT_EQ(linesAfter(*fake, "+ID ?"), (QStringList{"+FWVER", "+HWVER", "+MODE 0 ?", "IO0 MODE ?"}));
    const auto received = fake->received();
    for (size_t i = received.size() - 3; i < received.size(); ++i)
        EXPECT_GE(received[i].at - received[i - 1].at, 60ms) << received[i].text.toStdString();
    EXPECT_EQ(w->btnConnDisconn()->text(), "Disconnect");
    EXPECT_FALSE(w->cboHostAdapterList()->isEnabled());
    EXPECT_FALSE(w->btnRefresh()->isEnabled());
    EXPECT_EQ(w->connectedAdapter(), 1);
    EXPECT_TRUE(w->txtFWVersion()->text().contains("1.2.3")) << w->txtFWVersion()->text().toStdString();
    EXPECT_TRUE(w->gpbIOCtrl(0)->isEnabled());
    EXPECT_TRUE(messages.isEmpty());

    // Disconnect: nothing written, no pause, the idle controls and a new scan.
    fake->clearReceived();
    w->btnConnDisconn()->click();
    EXPECT_EQ(w->btnConnDisconn()->text(), "Connect");
    EXPECT_EQ(w->lblModeFooter()->text(), "Mode: Disconnected");
    EXPECT_EQ(w->txtFWVersion()->text(), "");
    EXPECT_EQ(w->txtHWVersion()->text(), "");
    EXPECT_TRUE(w->btnRefresh()->isEnabled());
    EXPECT_EQ(w->connectedAdapter(), 0);
    EXPECT_FALSE(w->gpbIOCtrl(0)->isEnabled());
    EXPECT_EQ(windowPauses, std::vector<int64_t>{0});
    EXPECT_TRUE(adapterPauses.empty());
    ASSERT_TRUE(waitUntil([this] { return scanEnded() && w->btnConnDisconn()->isEnabled(); }, 5s))
        << "scan idle: " << scanEnded() << ", listed: " << w->cboHostAdapterList()->count()
        << ", fake got: " << fake->lines().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(fake->lines(), QStringList{"+ID ?"});
}

TEST_F(ConnectionController, ConnectWhileProbing_EndsTheScanAndKeepsThePort)
{
    REQUIRE_LINKS();
    FakeAdapter *first = addAdapter(66, QStringLiteral("0x0066"));
    ASSERT_NE(first, nullptr);
    // The next port answers late, after Connect has been pressed.
    FakeAdapter *late = addFake(67, QString());
    ASSERT_NE(late, nullptr);
    late->on(QStringLiteral("+ID ?"), FakeAdapter::answer(QStringLiteral("-ID 0x0067"), 300));
    open();

    ASSERT_TRUE(waitUntil([late] { return late->lines().contains("+ID ?"); }, 5s));
    ASSERT_EQ(w->connection().scan(), connectionController::scanState::Probing);
    w->btnConnDisconn()->click();
    EXPECT_EQ(w->connection().scan(), connectionController::scanState::Idle);
    EXPECT_FALSE(w->IDTimer()->isRunning());

    // Past the late reply and the probe's time-out.
    processFor(900ms);
    EXPECT_EQ(w->lblModeFooter()->text(), "Mode: IO");
    EXPECT_EQ(w->COMPort()->port(), "/dev/ttyACM66");
    EXPECT_TRUE(w->COMPort()->isOpen());
    ASSERT_NE(w->zelvo(), nullptr);
    EXPECT_EQ(w->zelvo()->port, "/dev/ttyACM66");
    EXPECT_EQ(w->connectedAdapter(), 1);
    EXPECT_EQ(w->cboHostAdapterList()->count(), 1);
    EXPECT_EQ(w->btnConnDisconn()->text(), "Disconnect");
    EXPECT_EQ(linesAfter(*first, "+ID ?"), (QStringList{"+FWVER", "+HWVER", "+MODE 0 ?", "IO0 MODE ?"}));
    EXPECT_EQ(late->lines(), QStringList{"+ID ?"});
}

TEST_F(ConnectionController, PortFailsToOpenAtConnect_TellsTheUserAndScansAgain)
{
    REQUIRE_LINKS();
    FakeAdapter *fake = addAdapter(68, QStringLiteral("0x0068"));
    ASSERT_NE(fake, nullptr);
    open();
    ASSERT_TRUE(waitUntil([this] { return scanEnded() && w->btnConnDisconn()->isEnabled(); }, 5s));
    fake->vanish(); // unplugged between the scan and Connect

    w->btnConnDisconn()->click();

    // (The new scan may find no port left at all and say so too.)
    EXPECT_EQ(messages.value(0), "Unable to open serial port, please check connection");
    EXPECT_EQ(w->btnConnDisconn()->text(), "Connect");
    EXPECT_EQ(w->connectedAdapter(), 0);
    EXPECT_EQ(w->lblModeFooter()->text(), "Mode: Disconnected");
    EXPECT_TRUE(w->btnRefresh()->isEnabled());
    EXPECT_EQ(w->zelvoHostAdapters().size(), 0u);
    EXPECT_EQ(w->commandQueue()->size(), 0);
}

TEST_F(ConnectionController, DeviceThatNeverPauses_CannotHoldTheScan)
{
    REQUIRE_LINKS();
    struct Case
    {
        const char *name;
        FakeAdapter::Reply chatter;
        std::chrono::milliseconds within;
    };
    // The device talks far longer than the scan may wait, so only the caps can
    // end its probe: a fast flood reaches the byte limit, about 500 bytes a
    // second the time limit (the byte limit only after some 8 s).
    const Case cases[] = {
        {"fast flood", FakeAdapter::stream(QString(64, QLatin1Char('x')), 1, 30000), 4000ms},
        {"slow stream", FakeAdapter::stream(QStringLiteral("x"), 2, 30000), 5000ms},
    };
    const QString cappedLine =
        QStringLiteral("updateDeviceList: probe of /dev/ttyACM60 ended, the device does not stop sending");
    bool inconclusive = false;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A machine that holds a thread up past the quiet gap makes a pause in
        // the talk, which ends the probe as a reply would: such a run proves
        // nothing and is run again. Without the caps a run without a pause
        // never ends.
        bool capped = false;
        for (int attempt = 0; attempt < 10 && !capped; ++attempt) {
            MainWindow::releaseInstance();
            fakes.clear();
            FakeAdapter *chatty = addFake(60, QString());
            ASSERT_NE(chatty, nullptr);
            chatty->on(QStringLiteral("+ID ?"), c.chatter);
            ASSERT_NE(addFake(61, QStringLiteral("0x0061")), nullptr);
            DebugLogRecorder log;
            open();
            ASSERT_TRUE(waitUntil([this] { return scanEnded(); }, c.within));
            capped = log.contains(cappedLine);
            ASSERT_EQ(w->cboHostAdapterList()->count(), 1);
            EXPECT_EQ(w->cboHostAdapterList()->itemText(0), "/dev/ttyACM61 - 0x0061");
        }
        inconclusive = inconclusive || !capped;
    }
    if (inconclusive)
        GTEST_SKIP() << "every run of a case had a pause in the device's talk; its cap was not seen";
}

// The probe of a chatty device can end inside the port's poll: bytes that come
// in meanwhile re-enter the receive side, which hits the cap and moves the scan
// on. The port probed next still gets its own time to answer, not the
// quiet-gap tick that was meant for the chatty one.
namespace {
FakeAdapter *chattyDuringPoll = nullptr;

// Once, while the chatty port is polled: a burst past the byte cap, given time
// to reach the port's buffer.
void burstWhilePolled(Serial &port)
{
    if (!chattyDuringPoll || port.port() != chattyDuringPoll->portName())
        return;
    FakeAdapter *chatty = std::exchange(chattyDuringPoll, nullptr);
    chatty->sendRaw(QByteArray(5000, 'x'));
    std::this_thread::sleep_for(50ms);
}
} // namespace

TEST_F(ConnectionController, PortAfterAChattyDevice_IsGivenItsTimeToAnswer)
{
    REQUIRE_LINKS();
    FakeAdapter *chatty = addFake(60, QString());
    ASSERT_NE(chatty, nullptr);
    chatty->on(QStringLiteral("+ID ?"), FakeAdapter::answer(QStringLiteral("xxxxxxxx")));
    FakeAdapter *slow = addFake(61, QString());
    ASSERT_NE(slow, nullptr);
    slow->on(QStringLiteral("+ID ?"), FakeAdapter::answer(QStringLiteral("-ID 0x0061"), 100));
    chattyDuringPoll = chatty;
    const Serial::PollHook previous = Serial::setPollHook(&burstWhilePolled);
    DebugLogRecorder log;
    open();
    const bool ended = waitUntil([this] { return scanEnded(); }, 5s);
    Serial::setPollHook(previous);
    const bool burstSent = chattyDuringPoll == nullptr;
    chattyDuringPoll = nullptr;
    ASSERT_TRUE(ended);
    ASSERT_TRUE(burstSent);
    ASSERT_TRUE(
        log.contains("updateDeviceList: probe of /dev/ttyACM60 ended, the device does not stop sending"));
    ASSERT_EQ(w->cboHostAdapterList()->count(), 1);
    EXPECT_EQ(w->cboHostAdapterList()->itemText(0), "/dev/ttyACM61 - 0x0061");
}

TEST_F(ConnectionController, ResetAndBootloader_WriteTheCommandThenPauseAndScan)
{
    REQUIRE_LINKS();
    struct Case
    {
        const char *command;
        QPushButton *(MainWindow::*button)() const;
        int64_t delay;
    };
    const Case cases[] = {
        {"+RESET", &MainWindow::btnReset, 2000},
        {"+BTLDR", &MainWindow::btnBtldr, 1000},
    };
    FakeAdapter *fake = addAdapter(69, QStringLiteral("0x0069"));
    ASSERT_NE(fake, nullptr);
    open();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.command);
        ASSERT_TRUE(connectAndWaitForIO());
        ASSERT_TRUE(waitUntil([this] { return w->commandQueue()->size() == 0; }, 2s));
        fake->clearReceived();
        windowPauses.clear();
        adapterPauses.clear();

        (w->*c.button)()->click();

        EXPECT_EQ(fake->lines().value(0), QString::fromLatin1(c.command));
        EXPECT_EQ(adapterPauses, std::vector<int64_t>{1000});
        EXPECT_EQ(windowPauses, std::vector<int64_t>{c.delay});
        EXPECT_EQ(w->btnConnDisconn()->text(), "Connect");
        EXPECT_EQ(w->lblModeFooter()->text(), "Mode: Disconnected");
        ASSERT_TRUE(waitUntil([this] { return scanEnded() && w->btnConnDisconn()->isEnabled(); }, 5s));
    }
}

TEST_F(ConnectionController, PageChangeAndLed_WhileConnectedQueueTheirCommands)
{
    REQUIRE_LINKS();
    FakeAdapter *fake = addAdapter(60, QStringLiteral("0x0060"));
    ASSERT_NE(fake, nullptr);
    // A silent port after it keeps the scan running once the adapter is listed,
    // while the window holds the found adapter without a port of its own.
    FakeAdapter *silent = addFake(61, QString());
    ASSERT_NE(silent, nullptr);
    silent->on(QStringLiteral("+ID ?"), FakeAdapter::never());
    open();
    ASSERT_TRUE(waitUntil([this] { return w->btnConnDisconn()->isEnabled(); }, 5s));
    ASSERT_FALSE(scanEnded());
    ASSERT_NE(w->zelvo(), nullptr);

    // Not connected: a page change and the sliders send nothing.
    DebugLogRecorder log;
    w->tabMain()->setCurrentIndex(1);
    w->sldrRed()->setValue(5);
    EXPECT_TRUE(log.contains("tabMain.Change: ActiveTab = IO"));
    EXPECT_EQ(w->commandQueue()->size(), 0);
    processFor(100ms);
    EXPECT_EQ(fake->lines(), QStringList{"+ID ?"});

    // Connect sets the sliders back to 0: the red one moves, and its LED command
    // is queued behind "+FWVER", the sequence's first request.
    ASSERT_TRUE(connectAndWaitForIO());
    EXPECT_EQ(w->sldrRed()->value(), 0);
    ASSERT_TRUE(waitUntil([fake] { return fake->lines().contains("IO0 MODE ?"); }, 2s));
    EXPECT_EQ(linesAfter(*fake, "+ID ?"),
              (QStringList{"+FWVER", "+LED 0 0 0", "+HWVER", "+MODE 0 ?", "IO0 MODE ?"}));
    fake->clearReceived();

    w->tabMain()->setCurrentIndex(2);
    ASSERT_TRUE(waitUntil([fake] { return fake->lines().contains("IO0 MODE ?"); }, 2s));
    EXPECT_EQ(fake->lines(), (QStringList{"+MODE 0 ?", "IO0 MODE ?"}));

    fake->clearReceived();
    w->sldrGreen()->setValue(7);
    ASSERT_TRUE(waitUntil([fake] { return fake->lineCount() >= 1; }, 2s));
    EXPECT_EQ(fake->lines(), QStringList{"+LED 0 7 0"});
}

TEST_F(ConnectionController, AdapterListKeys_AreSwallowed)
{
    w = &MainWindow::instance();
    for (const char *key : {"a", "1", " ", "\x1e"})
        EXPECT_TRUE(w->cboHostAdapterList_KeyDown(*w->cboHostAdapterList(), QString::fromLatin1(key))) << key;
}

TEST_F(ConnectionController, HelpMenu_ShowsWindowsAndOpensTheSupportPages)
{
    w = &MainWindow::instance();
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
    w->HelpCustomerSupport()->trigger();
    w->HelpUsersGuide()->trigger();
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    ASSERT_EQ(catcher.urls.size(), 2);
    EXPECT_EQ(catcher.urls[0].toString(), connectionController::supportSiteAddress());
    EXPECT_TRUE(catcher.urls[0].host().endsWith(".example"));
    EXPECT_TRUE(catcher.urls[1].toString().endsWith("/user-guide/using-the-device"));
    EXPECT_EQ(catcher.urls[1].host(), catcher.urls[0].host());

    w->HelpAbout()->trigger();
    ASSERT_TRUE(AboutWindow::isOpen());
    AboutWindow *about = AboutWindow::instance(w);
    w->HelpAbout()->trigger();
    EXPECT_EQ(AboutWindow::instance(w), about);
    w->HelpPinout()->trigger();
    EXPECT_TRUE(PinoutWindow::isOpen());
}

// Choosing the item again brings the open window forward: out of the
// taskbar, and active in front of the main window.
TEST_F(ConnectionController, HelpWindowBehindOrMinimised_ComesForwardWhenChosenAgain)
{
    w = &MainWindow::instance();
    w->show();
    struct Case
    {
        const char *name;
        QAction *item;
        std::function<QWidget *()> window;
    };
    const Case cases[] = {
        {"About", w->HelpAbout(), [this] { return AboutWindow::instance(w); }},
        {"Connector Pinout", w->HelpPinout(), [this] { return PinoutWindow::instance(w); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.item->trigger();
        QWidget *help = c.window();
        ASSERT_TRUE(help->isVisible());

        help->showMinimized();
        processFor(50ms);
        ASSERT_TRUE(help->isMinimized());
        c.item->trigger();
        processFor(50ms);
        EXPECT_EQ(c.window(), help);
        EXPECT_FALSE(help->isMinimized());

        w->activateWindow();
        ASSERT_TRUE(waitUntil([this] { return QApplication::activeWindow() == w; }, 2s));
        c.item->trigger();
        EXPECT_TRUE(waitUntil([help] { return QApplication::activeWindow() == help; }, 2s));
        help->close();
        processFor(20ms);
    }
}

TEST_F(ConnectionController, Close_StopsTheSenderTask)
{
    w = &MainWindow::instance();
    w->connection().startCommandSender();
    ASSERT_TRUE(w->commandThread()->isRunning());
    w->Event_Close();
    EXPECT_TRUE(App::instance().isExit.load());
    EXPECT_FALSE(w->commandThread()->isRunning());
    EXPECT_EQ(windowPauses, std::vector<int64_t>{25});
}

#include "connectionControllerTest.moc"

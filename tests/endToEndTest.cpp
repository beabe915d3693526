#include "ui/main_window/MainWindow.h"

#include "support/FakeAdapter.h"
#include "support/VncClient.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <limits>
#include <thread>

using namespace std::chrono_literals;

// The built program, started as a user would start it, against a fake adapter
// that the system lists as /dev/ttyACM80. The program runs on Qt's VNC platform:
// a real window system of its own, which this test looks at and clicks into
// through a VNC connection, as a person at the screen would.

namespace {

bool waitFor(const std::function<bool()> &done, std::chrono::milliseconds timeout)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeout.count())
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

// Where the window's controls stand, learnt from the same window built here.
struct WindowGeometry
{
    QSize size;
    QPoint connect;
    QPoint exit;
};

WindowGeometry measureWindow()
{
    MainWindow::releaseInstance();
    MainWindow::setOpensOnFirstUse(false);
    MainWindow &w = MainWindow::instance();
    w.show();
    QApplication::processEvents();
    WindowGeometry g;
    g.size = w.frameGeometry().size();
    g.connect = w.btnConnDisconn()->mapTo(&w, w.btnConnDisconn()->rect().center());
    g.exit = w.btnExit()->mapTo(&w, w.btnExit()->rect().center());
    return g;
}

// The footer as this process draws it for a given text.
QImage footerShowing(const QString &text)
{
    MainWindow &w = MainWindow::instance();
    w.lblModeFooter()->setText(text);
    return w.lblModeFooter()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The bounding box of the text's ink (dark pixels); the light frame lines and
// the background are left out.
QRect inkBox(const QImage &image)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 110)
                box |= QRect(x, y, 1, 1);
    return box;
}

// The program draws its texts in its own platform's default font, which need
// not be this process's, so texts are compared by the shape of their ink: the
// box's proportions and the ink scaled to one size.
double shapeDistance(const QImage &shown, const QRect &shownInk, const QImage &drawn)
{
    const QRect drawnInk = inkBox(drawn);
    if (drawnInk.isEmpty())
        return std::numeric_limits<double>::max();
    const double shownAspect = double(shownInk.width()) / shownInk.height();
    const double drawnAspect = double(drawnInk.width()) / drawnInk.height();
    const QSize common(96, 16);
    const QImage a = shown.copy(shownInk).scaled(common, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage b = drawn.copy(drawnInk).scaled(common, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    double sum = 0;
    for (int y = 0; y < common.height(); ++y)
        for (int x = 0; x < common.width(); ++x)
            sum += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y)));
    const double meanDifference = sum / (common.width() * common.height() * 255.0);
    return std::abs(shownAspect - drawnAspect) / shownAspect + meanDifference;
}

// What the footer at the window's lower left corner says, as the nearest of the
// texts it can show.
QString readFooter(const QImage &screen)
{
    const QImage corner =
        screen.copy(QRect(0, screen.height() - 45, 300, 45)).convertToFormat(QImage::Format_RGB32);
    const QRect ink = inkBox(corner);
    if (ink.isEmpty())
        return {};
    const QStringList candidates{"Mode: IO", "Mode: SPI",           "Mode: I2C",         "Mode: None",
                                 "Mode: ",   "Mode : Disconnected", "Mode: Disconnected"};
    QString best;
    double bestDistance = std::numeric_limits<double>::max();
    for (const QString &candidate : candidates) {
        const double d = shapeDistance(corner, ink, footerShowing(candidate));
        if (d < bestDistance) {
            bestDistance = d;
            best = candidate;
        }
    }
    return best;
}

} // namespace

TEST(EndToEnd, BuiltProgram_FindsTheAdapterAndConnectsInIOMode)
{
    if (!FakeAdapter::canLink())
        GTEST_SKIP()
            << "needs root: the fake adapter must be linked as /dev/ttyACM80 for the program to list it";
    FakeAdapter fake;
    ASSERT_TRUE(fake.isValid());
    if (fake.linkAs(80).isEmpty())
        GTEST_SKIP() << "could not link the fake adapter as /dev/ttyACM80";
    // Each answer comes 50 ms late, so a command written before the previous reply would show.
    fake.on(QStringLiteral("+ID ?"), FakeAdapter::answer(QStringLiteral("-ID 0xE2E0")));
    fake.on(QStringLiteral("+FWVER"), FakeAdapter::answer(QStringLiteral("-FWVER 1.0.0"), 50));
    fake.on(QStringLiteral("+HWVER"), FakeAdapter::answer(QStringLiteral("-HWVER A"), 50));
    fake.on(QStringLiteral("+MODE 0 ?"), FakeAdapter::answer(QStringLiteral("-MODE 0 IO"), 50));
    fake.on(QStringLiteral("IO0 MODE ?"), FakeAdapter::answer(QStringLiteral("-IO0 MODE DIN"), 50));

    const WindowGeometry geometry = measureWindow();
    const uint16_t port = VncClient::freePort();
    ASSERT_NE(port, 0);

    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A screen exactly the window's size: the window, centred, fills it from the corner.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("vnc:size=%1x%2:port=%3")
                                                              .arg(geometry.size.width())
                                                              .arg(geometry.size.height())
                                                              .arg(port));
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(QStringLiteral(ZELVO_APP_PATH), QStringList());
    ASSERT_TRUE(program.waitForStarted(10000)) << program.errorString().toStdString();
    struct Stopper
    {
        QProcess &process;
        ~Stopper()
        {
            if (process.state() != QProcess::NotRunning) {
                process.kill();
                process.waitForFinished(5000);
            }
        }
    } stopper{program};

    VncClient screen;
    ASSERT_TRUE(screen.connect(port, 15s)) << screen.error().toStdString();

    // After the splash the scan probes the port and lists the adapter.
    ASSERT_TRUE(waitFor([&] { return fake.lines().contains("+ID ?"); }, 20s))
        << "the program never probed the port";

    // Before Connect the footer shows the form's own "Mode : Disconnected" (which
    // also tells that the footer is read right; one blank more or less is below
    // what the shape comparison tells apart).
    EXPECT_TRUE(readFooter(screen.grab()).endsWith("Disconnected")) << screen.error().toStdString();

    // Press Connect as soon as the scan has enabled it.
    bool connected = false;
    for (int attempt = 0; attempt < 20 && !connected; ++attempt) {
        waitFor([] { return false; }, 250ms);
        ASSERT_TRUE(screen.click(geometry.connect.x(), geometry.connect.y())) << screen.error().toStdString();
        connected = waitFor([&] { return fake.lines().contains("+FWVER"); }, 500ms);
    }
    ASSERT_TRUE(connected) << "Connect did not start the connection";
    ASSERT_TRUE(waitFor([&] { return fake.lines().contains("IO0 MODE ?"); }, 5s));
    waitFor([] { return false; }, 300ms);

    const auto received = fake.received();
    QStringList afterProbe;
    std::vector<std::chrono::steady_clock::time_point> at;
    bool seenProbe = false;
    for (const auto &line : received) {
        if (line.text == "+ID ?") {
            seenProbe = true;
            continue;
        }
        if (seenProbe) {
            afterProbe << line.text;
            at.push_back(line.at);
        }
    }
    ASSERT_EQ(afterProbe, (QStringList{"+FWVER", "+HWVER", "+MODE 0 ?", "IO0 MODE ?"}));
    for (size_t i = 1; i < at.size(); ++i)
        EXPECT_GE(at[i] - at[i - 1], 50ms) << afterProbe[static_cast<qsizetype>(i)].toStdString()
                                           << " was written before the previous reply";

    // The footer reads "Mode: IO".
    QString footer;
    waitFor(
        [&] {
            const QImage shot = screen.grab();
            // ZELVO_E2E_SHOT=<file.png> keeps the connected screen for a look.
            if (!shot.isNull() && qEnvironmentVariableIsSet("ZELVO_E2E_SHOT")) {
                shot.save(qEnvironmentVariable("ZELVO_E2E_SHOT"));
            }
            footer = shot.isNull() ? QString() : readFooter(shot);
            return footer == "Mode: IO";
        },
        3s);
    EXPECT_EQ(footer, "Mode: IO") << screen.error().toStdString();

    // "Exit" ends the program normally.
    ASSERT_TRUE(screen.click(geometry.exit.x(), geometry.exit.y()));
    EXPECT_TRUE(program.waitForFinished(10000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);

    MainWindow::releaseInstance();
    MainWindow::setOpensOnFirstUse(true);
}

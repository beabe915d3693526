// Hand-run benchmark of the whole command path: queue, sender task, serial port,
// fake adapter on a pseudo-terminal, the 20 ms quiet-gap framing and the reply
// decoder. Also times the start-up scan: from the end of the splash until the
// adapter is listed. Needs root (the fake is linked as /dev/ttyACM85).
//
//   cmake -B build-bench -DZELVO_BUILD_BENCH=ON && cmake --build build-bench
//   QT_QPA_PLATFORM=offscreen ./build-bench/connectionRoundTrip

#include "app/App.h"
#include "app/SplashWindow.h"
#include "protocol/serialQueue.h"
#include "protocol/zelvoHostAdapter.h"
#include "runtime/MessageBox.h"
#include "ui/connection/replyFraming.h"
#include "ui/main_window/MainWindow.h"

#include "support/FakeAdapter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using clock_type = std::chrono::steady_clock;

// Polls `done` while keeping the event loop running, so timers, port reads and queued signals are
// still delivered during the wait. It returns true as soon as `done` holds, and returns true at
// once without handling any event if it already holds. It returns false once more than `timeoutMs`
// has passed with `done` still false.
bool waitUntil(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        // WaitForMoreEvents with a 1 ms cap sleeps until an event arrives or 1 ms passes, so the
        // loop does not spin hot but still rechecks `done` about every millisecond.
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 1);
    }
    return true;
}

double ms(clock_type::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// Takes the samples by value so sorting leaves the caller's vector in order. Picks the nearest
// rank by rounding: for 200 samples and p = 0.9 the index is 0.9 × 199 + 0.5 = 179.6, truncated to
// 179; p = 0 gives the smallest and p = 1 the largest.
double percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    const size_t at = std::min(values.size() - 1, static_cast<size_t>(p * (values.size() - 1) + 0.5));
    return values[at];
}

} // namespace

int main(int argc, char **argv)
{
    // Falls back to the offscreen platform only when the caller has not chosen one, so the bench
    // runs without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // Message boxes go to stdout instead of opening a modal dialog that would stall the run.
    MessageBox::setHandler([](const QString &text) { std::printf("message: %s\n", qPrintable(text)); });

    // Without the rights to link the fake, the run reports itself skipped and exits with 0 instead
    // of failing.
    if (!FakeAdapter::canLink()) {
        std::printf("skipped: needs root to link the fake adapter as /dev/ttyACM85\n");
        return 0;
    }
    FakeAdapter fake;
    if (!fake.isValid() || fake.linkAs(85).isEmpty()) {
        std::printf("skipped: could not link the fake adapter as /dev/ttyACM85\n");
        return 0;
    }
    // Each on() pairs an exact command line with a canned reply; the IO answer to the mode query
    // is what later lets the footer read "Mode: IO".
    fake.on(QStringLiteral("+ID ?"), FakeAdapter::answer(QStringLiteral("-ID 0xBE7C")));
    fake.on(QStringLiteral("+FWVER"), FakeAdapter::answer(QStringLiteral("-FWVER 1.0.0")));
    fake.on(QStringLiteral("+HWVER"), FakeAdapter::answer(QStringLiteral("-HWVER A")));
    fake.on(QStringLiteral("+MODE 0 ?"), FakeAdapter::answer(QStringLiteral("-MODE 0 IO")));
    fake.on(QStringLiteral("IO0 MODE ?"), FakeAdapter::answer(QStringLiteral("-IO0 MODE DIN")));

    // --- Start-up: end of the splash until the adapter is listed ---
    MainWindow::setOpensOnFirstUse(false);
    MainWindow &window = MainWindow::instance();
    clock_type::time_point splashEnded;
    // Queued before Event_Open, this fires 100 ms into event processing and presses Space on the
    // splash. The time is stamped just before the press, so the scan figure starts at the end of
    // the splash.
    QTimer::singleShot(100, [&splashEnded] {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        splashEnded = clock_type::now();
        QApplication::sendEvent(SplashWindow::instance(), &press);
    });
    window.Event_Open();
    if (!waitUntil([&] { return window.cboHostAdapterList()->count() > 0; }, 10000)) {
        std::printf("failed: the adapter was not listed\n");
        return 1;
    }
    const double listedMs = ms(clock_type::now() - splashEnded);
    // The connect button is clicked only once it is enabled, or the click would do nothing; if it
    // never enables, the connect wait below reports the failure.
    waitUntil([&] { return window.btnConnDisconn()->isEnabled(); }, 5000);

    // --- Connect ---
    window.btnConnDisconn()->click();
    // Connecting counts as done only when the footer shows IO mode and the queue has drained, so
    // the timed loops start with no connect-time commands still pending.
    if (!waitUntil([&] { return window.lblModeFooter()->text() == "Mode: IO"; }, 5000) ||
        !waitUntil([&] { return window.commandQueue()->size() == 0; }, 5000)) {
        std::printf("failed: no connection\n");
        return 1;
    }
    const std::shared_ptr<zelvoHostAdapter> adapter = window.zelvo();
    serialQueue &queue = *window.commandQueue();

    // --- One command at a time: round trip from queuing to the decoded reply ---
    constexpr int commands = 200;
    std::vector<double> roundTrips;
    roundTrips.reserve(commands);
    const clock_type::time_point sequentialStart = clock_type::now();
    // One LED command per pass, then a wait until the queue is empty again. Each sample therefore
    // spans queuing, the write, the fake's reply, the quiet gap and the decoding.
    for (int i = 0; i < commands; ++i) {
        const clock_type::time_point start = clock_type::now();
        adapter->setLEDRGB(i % 256, 0, 0);
        if (!waitUntil([&] { return queue.size() == 0; }, 2000)) {
            std::printf("failed: command %d was not answered\n", i);
            return 1;
        }
        roundTrips.push_back(ms(clock_type::now() - start));
    }
    const double sequentialMs = ms(clock_type::now() - sequentialStart);

    // --- Kept queued: the queue never runs dry, the sender writes back to back ---
    int queued = 0;
    const clock_type::time_point pipelinedStart = clock_type::now();
    // Keeps up to 32 commands waiting so the sender always has work. The loop ends only when all
    // 200 are queued and the queue has drained, so the time includes the final replies.
    while (queued < commands || queue.size() > 0) {
        while (queued < commands && queue.size() < 32) {
            adapter->setLEDRGB(0, queued % 256, 0);
            ++queued;
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 1);
    }
    const double pipelinedMs = ms(clock_type::now() - pipelinedStart);

    const double gap = static_cast<double>(replyFraming::quietGap.count());
    const double median = percentile(roundTrips, 0.5);
    std::printf("scan: adapter listed %.1f ms after the splash ended\n", listedMs);
    std::printf("round trip over %d commands: median %.2f ms (%.2fx the %.0f ms quiet gap), p90 %.2f ms, "
                "max %.2f ms, min %.2f ms\n",
                commands, median, median / gap, gap, percentile(roundTrips, 0.9), percentile(roundTrips, 1.0),
                percentile(roundTrips, 0.0));
    std::printf("one at a time: %.1f commands/s; kept queued: %.1f commands/s\n",
                commands * 1000.0 / sequentialMs, commands * 1000.0 / pipelinedMs);
    // With the 20 ms gap named in the header, the median must be at most 26 ms to meet this
    // target.
    std::printf("target: median within 1.3x the quiet gap: %s\n", median <= 1.3 * gap ? "met" : "missed");

    App::instance().isExit.store(true);
    MainWindow::releaseInstance();
    return 0;
}

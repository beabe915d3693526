// Hand-run benchmark of the SPI page: a 256-byte transfer end to end (the series
// queued until its log entry shows) against the round trips of its commands,
// appending an entry to a log that already holds 20,000 entries, and saving
// that log. Runs the real window offscreen with a fake adapter on a pty.
//
//   cmake -B build-bench -DZELVO_BUILD_BENCH=ON && cmake --build build-bench
//   ./build-bench/spiTransferBench

#include "protocol/serialCommand.h"
#include "protocol/serialQueue.h"
#include "runtime/MessageBox.h"
#include "runtime/SaveDialog.h"
#include "runtime/Text.h"
#include "ui/connection/replyFraming.h"
#include "ui/main_window/MainWindow.h"

#include "support/EventLoopWait.h"
#include "support/SpiPanelRig.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <QEventLoop>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

using namespace std::chrono_literals;

namespace {

// Takes a copy and returns the upper middle value without averaging: for the 10 transfer totals
// that is index 5, the sixth smallest.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Every call below passes a vector filled by at least one sample.
double maximum(const std::vector<double> &values)
{
    return *std::max_element(values.begin(), values.end());
}

double ms(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// Converts from nanoseconds so that sub-millisecond appends keep their resolution.
double elapsedMs(const QElapsedTimer &clock)
{
    return double(clock.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    MessageBox::setHandler([](const QString &) {});

    // The rig supplies the window, the fake on a pty, the queue and the adapter; without a pty the
    // run reports itself skipped and exits with 0.
    SpiPanelRig rig;
    if (!rig.isValid()) {
        std::printf("skipped: no pseudo-terminal\n");
        return 0;
    }
    MainWindow &window = rig.window();
    window.show();
    window.tabMain()->setCurrentIndex(2);
    QApplication::processEvents();
    if (!rig.activateSpiMode()) {
        std::printf("failed: SPI mode was not reached\n");
        return 1;
    }

    // --- A 256-byte transfer, from the press to the entry shown ---
    QStringList bytes;
    // Formats 0x00 to 0xff padded to two hex digits, for example 10 becomes "0x0a"; the answer is
    // the same list reversed, so the logged RX differs from TX.
    for (int i = 0; i < 256; ++i)
        bytes << QStringLiteral("0x%1").arg(i, 2, 16, QLatin1Char('0'));
    QStringList answer;
    for (int i = 0; i < 256; ++i)
        answer << QStringLiteral("0x%1").arg(255 - i, 2, 16, QLatin1Char('0'));
    rig.fake.on(QStringLiteral("BUF0 READ 256"),
                FakeAdapter::answer(QStringLiteral("-BUF0 ") + answer.join(u' ')));
    window.txtSPITransfer()->setPlainText(bytes.join(u' '));
    // Eight lines of fixed count plus one write per full 32-byte block: 8 + 8 = 16. The line-count
    // check below fails the run if the fake receives any other number.
    const int commands = 8 + 256 / 32;
    const double gap = double(replyFraming::quietGap.count());

    // The entry is shown when the log's text changes.
    std::chrono::steady_clock::time_point shown;
    // Stamps every change to the log's text; the last change before a run's check wins.
    QObject::connect(window.txtSPITransactionLog(), &QPlainTextEdit::textChanged,
                     [&] { shown = std::chrono::steady_clock::now(); });

    constexpr int transfers = 10;
    std::vector<double> totals;
    std::vector<double> perCommand;
    std::vector<double> roundTrips; // each command: from its write to the next write (the last: to the entry)
    std::vector<double> firstWrites;
    std::vector<std::vector<double>> byStep(commands);
    for (int run = 0; run < transfers; ++run) {
        window.txtSPITransactionLog()->clear();
        rig.fake.clearReceived();
        // Reset after clear(), because clearing a non-empty log itself fires textChanged and would
        // leave a stale stamp.
        shown = {};
        const auto start = std::chrono::steady_clock::now();
        // Waits in an event loop as the program does, asleep until an event comes.
        QEventLoop loop;
        // The loop quits on the first text change or after 10 s. It is connected before the click,
        // so a fast entry cannot be missed, and disconnected afterwards so later runs are not
        // affected.
        const QMetaObject::Connection quit = QObject::connect(
            window.txtSPITransactionLog(), &QPlainTextEdit::textChanged, &loop, &QEventLoop::quit);
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        window.btnSPITransfer()->click();
        loop.exec();
        QObject::disconnect(quit);
        // A stamp still at zero means the 10 s timer ended the wait.
        if (shown == std::chrono::steady_clock::time_point{}) {
            std::printf("failed: transfer %d was not logged\n", run);
            return 1;
        }
        const double total = ms(shown - start);
        totals.push_back(total);
        perCommand.push_back(total / commands);
        const auto lines = rig.fake.received();
        if (lines.size() != size_t(commands)) {
            std::printf("failed: %zu lines instead of %d\n", lines.size(), commands);
            return 1;
        }
        firstWrites.push_back(ms(lines.front().at - start));
        // Each command's round trip is the time from its write to the next write at the fake, and
        // the last one runs to the entry shown, so each run adds exactly `commands` samples.
        for (size_t i = 0; i + 1 < lines.size(); ++i)
            roundTrips.push_back(ms(lines[i + 1].at - lines[i].at));
        roundTrips.push_back(ms(shown - lines.back().at));
        // Takes this run's last `commands` samples, so that byStep[i] collects step i across all
        // runs.
        for (int i = 0; i < commands; ++i)
            byStep[size_t(i)].push_back(roundTrips[roundTrips.size() - commands + i]);
    }
    std::printf("256-byte transfer (%d commands), queued to entry shown: median %.1f ms, max %.1f ms "
                "(%.2f ms per command; %.2fx the %.0f ms quiet gap)\n",
                commands, median(totals), maximum(totals), median(perCommand), median(perCommand) / gap, gap);
    std::printf("  first command written %.2f ms after the press (median); one command's round trip: "
                "median %.2f ms (%.2fx), max %.2f ms\n",
                median(firstWrites), median(roundTrips), median(roundTrips) / gap, maximum(roundTrips));
    std::printf("  round trip by step (median / max ms):");
    for (int i = 0; i < commands; ++i)
        std::printf(" %.1f/%.1f", median(byStep[size_t(i)]), maximum(byStep[size_t(i)]));
    std::printf("\n");
    // With a 20 ms gap this allows 16 × 22 = 352 ms for the median transfer.
    std::printf("target: the transfer costs no more than its round trips, each at most 1.1x the quiet gap "
                "(%d x %.0f ms = %.0f ms): %s\n",
                commands, 1.1 * gap, commands * 1.1 * gap,
                median(totals) <= commands * 1.1 * gap ? "met" : "missed");

    // --- Appending to a log of 20,000 entries ---
    const QString entry = QStringLiteral("Time: 2026-12-12 10:00:00\r\nCS: SS0/IO0\r\nTX (MOSI): ") +
                          bytes.mid(0, 8).join(u' ') + QStringLiteral("\r\nRX (MISO): ") +
                          answer.mid(0, 8).join(u' ') + QStringLiteral("\r\n\r\n");
    // Reserved up front so the 20,000 appends do not reallocate. processEvents then lays out the
    // big log before any timing starts.
    QString big;
    big.reserve(entry.size() * 20000);
    for (int i = 0; i < 20000; ++i)
        big += entry;
    window.txtSPITransactionLog()->setPlainText(big);
    QApplication::processEvents();

    const std::shared_ptr<zelvoHostAdapter> adapter = rig.adapter;
    const QString reply = QStringLiteral("-BUF0 ") + answer.mid(0, 8).join(u' ');
    window.txtSPITransfer()->setPlainText(bytes.mid(0, 8).join(u' '));
    std::vector<double> appends;
    for (int i = 0; i < 200; ++i) {
        // Each pass sets the queue up as if a BUF0 READ 8 had been written and were awaiting its
        // reply, so that the reply below is taken as its answer and adds an entry.
        auto command = std::make_shared<serialCommand>(QStringLiteral("BUF0 READ 8"),
                                                       zelvoHostAdapter::stateBufferRead, false);
        command->sent = true;
        rig.queue->add(command);
        rig.queue->waitForResponse = true;
        QElapsedTimer clock;
        clock.start();
        // Only receiveSerial is inside the clock; the event processing that draws the view comes
        // after the sample.
        adapter->receiveSerial(reply, window);
        appends.push_back(elapsedMs(clock));
        // The view is drawn between replies, as it is in use.
        QApplication::processEvents();
    }
    std::printf("append to a log of 20,000 entries: median %.3f ms, max %.3f ms\n", median(appends),
                maximum(appends));
    std::printf("target: median under 2 ms: %s\n", median(appends) < 2.0 ? "met" : "missed");

    // The same with the view laid out and drawn before the clock stops.
    std::vector<double> appendsShown;
    for (int i = 0; i < 200; ++i) {
        auto command = std::make_shared<serialCommand>(QStringLiteral("BUF0 READ 8"),
                                                       zelvoHostAdapter::stateBufferRead, false);
        command->sent = true;
        rig.queue->add(command);
        rig.queue->waitForResponse = true;
        QElapsedTimer clock;
        clock.start();
        adapter->receiveSerial(reply, window);
        // repaint() paints at once, without queuing, so layout and drawing both fall inside this
        // sample. This loop runs no other event processing.
        window.txtSPITransactionLog()->viewport()->repaint();
        appendsShown.push_back(elapsedMs(clock));
    }
    std::printf("append and redraw the log: median %.3f ms, max %.3f ms\n", median(appendsShown),
                maximum(appendsShown));

    // --- Saving that log ---
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("SPILog.csv"));
    // The save dialog is replaced by a handler that returns a fixed path, so each click saves
    // without asking; all five saves write to that one file.
    SaveDialog::setHandler(
        [&](const QString &, const QString &, const QList<SaveDialog::FileType> &) { return path; });
    std::vector<double> saves;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer clock;
        clock.start();
        window.btnSPISaveLog()->click();
        saves.push_back(elapsedMs(clock));
    }
    std::printf("save a log of %lld entries (%lld bytes): median %.1f ms, max %.1f ms\n",
                static_cast<long long>(20000 + appends.size()),
                static_cast<long long>(QFileInfo(path).size()), median(saves), maximum(saves));
    // This target is checked against the slowest of the five saves, not the median.
    std::printf("target: under 500 ms: %s\n", maximum(saves) < 500.0 ? "met" : "missed");

    window.hide();
    return 0;
}

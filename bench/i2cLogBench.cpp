// The I2C transaction log at 100,000 rows, run by hand:
//   cmake -B build -DZELVO_BUILD_BENCH=ON && cmake --build build --target i2cLogBench
//   QT_QPA_PLATFORM=offscreen ./build/i2cLogBench [rows]
// On the real main window, shown on its I2C page, with the log set up as the
// window's Open sets it up. Measures:
//   1. adding one read row through the page's reply sink to a log that already
//      holds the rows, and the event processing (repaint) that follows it;
//   2. "Save Log..." of the whole log to a file;
//   3. the program's resident memory with the log filled.
#include "app/App.h"
#include "protocol/zelvoHostAdapter.h"
#include "runtime/MessageBox.h"
#include "runtime/SaveDialog.h"
#include "runtime/gui/listBox.h"
#include "ui/main_window/MainWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {
struct Summary
{
    double median, p90, max;
};

Summary summarise(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const auto at = [&](double q) { return v[static_cast<size_t>(std::lround(q * (v.size() - 1)))]; };
    return {at(0.5), at(0.9), v.back()};
}

// Resident memory in MB; 0 where /proc is not available.
double residentMB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

double msSince(const QElapsedTimer &timer)
{
    return timer.nsecsElapsed() / 1e6;
}
} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    const int rows = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100000;
    MessageBox::setHandler([](const QString &) {});

    MainWindow::setOpensOnFirstUse(false);
    MainWindow &window = MainWindow::instance();
    listBox *log = window.lstI2CTransactionLog();
    log->setColumnCount(5);
    log->setColumnWidths(QStringLiteral("150, 44,40,40,*"));
    log->setColumnsResizable(true);
    log->setGridLines(true, true);
    log->setHasHeading(true);
    log->setHeadings({"Time", "Addr", "R/W", "Len", "Data"});
    window.tabMain()->setCurrentIndex(3);
    window.show();
    QApplication::processEvents();

    auto adapter = std::make_shared<zelvoHostAdapter>(QStringLiteral("bench"), QString());
    adapter->receivedBytesI2C = QStringList{"0x01", "0x02", "0x03", "0x04"};
    window.setZelvo(adapter);
    window.txtI2CTargetDeviceAddress()->setText(QStringLiteral("0x50"));

    const double startMB = residentMB();
    QElapsedTimer fill;
    fill.start();
    for (int i = 0; i < rows; ++i) {
        window.updateI2CPanel(QStringLiteral("RXDBytes"), 1);
        if (i % 5000 == 0)
            QApplication::processEvents();
    }
    QApplication::processEvents();
    std::printf("filled %d rows in %.0f ms\n", rows, msSince(fill));
    std::printf("resident memory: %.1f MB at start, %.1f MB with the log filled\n", startMB, residentMB());

    std::vector<double> add, events, both;
    for (int i = 0; i < 1000; ++i) {
        QElapsedTimer timer;
        timer.start();
        window.updateI2CPanel(QStringLiteral("RXDBytes"), 1);
        const double added = msSince(timer);
        QApplication::processEvents();
        const double total = msSince(timer);
        add.push_back(added);
        events.push_back(total - added);
        both.push_back(total);
    }
    const auto slowest = std::max_element(both.begin(), both.end());
    std::printf("slowest add + repaint: sample %lld of %zu\n", static_cast<long long>(slowest - both.begin()),
                both.size());
    for (const auto &[name, samples] :
         {std::pair{"add one row", &add}, std::pair{"then repaint (events)", &events},
          std::pair{"add + repaint", &both}}) {
        const Summary s = summarise(*samples);
        std::printf("%-24s median %.3f ms  p90 %.3f  max %.3f\n", name, s.median, s.p90, s.max);
    }

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("I2CLog.csv"));
    SaveDialog::setHandler(
        [path](const QString &, const QString &, const QList<SaveDialog::FileType> &) { return path; });
    std::vector<double> saves;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer timer;
        timer.start();
        window.btnI2CSaveLog()->click();
        saves.push_back(msSince(timer));
    }
    const Summary save = summarise(saves);
    std::printf("save %lld rows (%lld bytes)  median %.1f ms  max %.1f\n",
                static_cast<long long>(log->rowCount()), static_cast<long long>(QFile(path).size()),
                save.median, save.max);
    std::printf("resident memory after saving: %.1f MB\n", residentMB());

    MainWindow::releaseInstance();
    return 0;
}

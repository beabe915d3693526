// Pictures of the main window for a person to look at: the four pages, the IO
// page grown and with its mode placeholders, the I2C page in I2C mode with a few
// log rows, the I2C scan results dialog, and the SPI page after two transfers
// answered by a fake adapter on a pseudo-terminal. Fonts look as they will only
// under a real X server (e.g. Xvfb); without a display it draws offscreen.
//
//   cmake -B build -DZELVO_BUILD_TOOLS=ON && cmake --build build --target zelvo-screenshots
//   xvfb-run -a ./build/zelvo-screenshots shots/
//
// Exits with 1 when a picture could not be made or saved.

#include "runtime/MessageBox.h"
#include "runtime/gui/listBox.h"
#include "ui/bus_panels/I2CScanResultsWindow.h"
#include "ui/main_window/MainWindow.h"

#include "support/EventLoopWait.h"
#include "support/I2cPanelRig.h"
#include "support/SpiPanelRig.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QWidget>

#include <chrono>
#include <cstdio>

using namespace std::chrono_literals;

namespace {

QString folder;
int failures = 0;

void save(QWidget &widget, const QString &name)
{
    QApplication::processEvents();
    const QString file = folder + u'/' + name;
    if (widget.grab().save(file)) {
        std::printf("%s\n", qPrintable(file));
        return;
    }
    std::fprintf(stderr, "could not save %s\n", qPrintable(file));
    ++failures;
}

void fail(const char *what)
{
    std::fprintf(stderr, "%s\n", what);
    ++failures;
}

void pages()
{
    MainWindow::releaseInstance();
    MainWindow::setOpensOnFirstUse(false);
    MainWindow &window = MainWindow::instance();
    window.show();
    const char *names[] = {"device", "io", "spi", "i2c"};
    for (int page = 0; page < 4; ++page) {
        window.tabMain()->setCurrentIndex(page);
        save(window, QStringLiteral("page-%1.png").arg(QLatin1String(names[page])));
    }
    window.resize(window.size() + QSize(100, 100));
    QApplication::processEvents();
    window.tabMain()->setCurrentIndex(1);
    save(window, QStringLiteral("page-io-grown.png"));

    // The mode combo boxes showing the placeholder the disconnected layout writes.
    for (int pin = 0; pin < 5; ++pin)
        window.cboModeIO(pin)->setText(QStringLiteral("---"));
    save(window, QStringLiteral("page-io-placeholder.png"));
    MainWindow::releaseInstance();
    MainWindow::setOpensOnFirstUse(true);
}

void i2cPage()
{
    I2cPanelRig rig;
    if (!rig.isValid())
        return fail("I2C page: no pseudo-terminal");
    MainWindow &w = rig.window();
    // The log as the window's Open sets it up.
    listBox *log = w.lstI2CTransactionLog();
    log->setColumnCount(5);
    log->setColumnWidths(QStringLiteral("150, 44,40,40,*"));
    log->setColumnsResizable(true);
    log->setGridLines(true, true);
    log->setHasHeading(true);
    log->setHeadings({"Time", "Addr", "R/W", "Len", "Data"});
    rig.enterI2CMode();
    w.updateI2CPanel("CLK", 400000);
    I2cPanelRig::commit(w.txtI2CTargetDeviceAddress(), "0x50");
    I2cPanelRig::commit(w.txtI2CBytesToRead(), "3");
    I2cPanelRig::commit(w.txtI2CReadRegisterAddress(), "0x1234");
    w.txtI2CWriteBytes()->setPlainText("0x01 0x02 0x03 0x04");
    rig.adapter->sentBytesI2C = QStringList{"0x12"};
    w.updateI2CPanel("TXDBytes", 1);
    rig.adapter->sentBytesI2C = QStringList{"0x34"};
    w.updateI2CPanel("TXDBytes", 1);
    rig.adapter->receivedBytesI2C = QStringList{"0xAB", "0xCD"};
    w.updateI2CPanel("RXDBytes", 1);
    w.addI2CLogRow({"2026-12-12 10:00:03", "0x50", "W", "4", "0x01 0x02 0x03 0x04"});
    w.tabMain()->setCurrentIndex(3);
    w.show();
    save(w, QStringLiteral("page-i2c-mode.png"));

    I2CScanResultsWindow dialog(&w);
    for (const char *address : {"0x20", "0x50", "0x68"})
        dialog.lstDevices()->addRow({address});
    dialog.lstDevices()->setListIndex(1);
    dialog.show();
    save(dialog, QStringLiteral("i2c-scan-results.png"));
}

void spiPage()
{
    SpiPanelRig rig;
    if (!rig.isValid())
        return fail("SPI page: no pseudo-terminal");
    MainWindow &w = rig.window();
    w.show();
    w.tabMain()->setCurrentIndex(2);
    if (!rig.activateSpiMode())
        return fail("SPI page: SPI mode was not reached");
    rig.fake.on(QStringLiteral("BUF0 READ 4"),
                FakeAdapter::answer(QStringLiteral("-BUF0 0x9F 0xEF 0x40 0x18")));
    rig.fake.on(QStringLiteral("BUF0 READ 3"), FakeAdapter::answer(QStringLiteral("-BUF0 0x00 0x5A 0xA5")));
    for (const char *bytes : {"0x9F 0x00 0x00 0x00", "0x03 0x00 0x10"}) {
        const int64_t before = w.txtSPITransactionLog()->length();
        w.txtSPITransfer()->setPlainText(QString::fromLatin1(bytes));
        w.btnSPITransfer()->click();
        if (!EventLoopWait::until([&] { return w.txtSPITransactionLog()->length() > before; }, 8s))
            return fail("SPI page: a transfer got no answer");
    }
    save(w, QStringLiteral("page-spi-transfers.png"));
    w.hide();
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot make %s\n", argv[1]);
        return 1;
    }
    // A message box would wait for a click nobody gives.
    MessageBox::setHandler(
        [](const QString &text) { std::fprintf(stderr, "message: %s\n", qPrintable(text)); });

    pages();
    i2cPage();
    spiPage();
    return failures == 0 ? 0 : 1;
}

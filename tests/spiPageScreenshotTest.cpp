/*
 * Writes a picture of the SPI page after two answered transfers into the folder named by an
 * environment variable; with no folder set, or no pseudo-terminal, the test is skipped.
 */
#include "support/EventLoopWait.h"
#include "support/SpiPanelRig.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

// A picture of the SPI page in SPI mode after two transfers, for a person to
// look at: set ZELVO_SCREENSHOT_DIR to a folder to have it written.
TEST(SpiPageScreenshot, AfterTwoTransfers_SavedWhenAFolderIsGiven)
{
    const QString folder = qEnvironmentVariable("ZELVO_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "ZELVO_SCREENSHOT_DIR not set";
    SpiPanelRig rig;
    if (!rig.isValid())
        GTEST_SKIP() << "no pseudo-terminal";
    // Makes the folder and any missing parents; a failure here shows up when the picture is saved.
    QDir().mkpath(folder);
    MainWindow &w = rig.window();
    w.show();
    w.tabMain()->setCurrentIndex(2);
    ASSERT_TRUE(rig.activateSpiMode());
    // Each answer matches the byte count of one transfer below: four bytes, then three.
    rig.fake.on(QStringLiteral("BUF0 READ 4"),
                FakeAdapter::answer(QStringLiteral("-BUF0 0x9F 0xEF 0x40 0x18")));
    rig.fake.on(QStringLiteral("BUF0 READ 3"), FakeAdapter::answer(QStringLiteral("-BUF0 0x00 0x5A 0xA5")));
    for (const char *bytes : {"0x9F 0x00 0x00 0x00", "0x03 0x00 0x10"}) {
        const int64_t before = w.txtSPITransactionLog()->length();
        w.txtSPITransfer()->setPlainText(QString::fromLatin1(bytes));
        w.btnSPITransfer()->click();
        ASSERT_TRUE(EventLoopWait::until([&] { return w.txtSPITransactionLog()->length() > before; }, 8s));
    }
    // Lets the last entry be laid out and painted before the window is grabbed.
    QApplication::processEvents();
    const QString file = folder + QStringLiteral("/page-spi-transfers.png");
    EXPECT_TRUE(w.grab().save(file)) << file.toStdString();
    w.hide();
}

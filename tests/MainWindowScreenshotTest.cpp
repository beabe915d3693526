#include "ui/main_window/MainWindow.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>

#include <gtest/gtest.h>

// Pictures of the four pages, for a person to look at: set ZELVO_SCREENSHOT_DIR
// to a folder (ideally under a real X server such as Xvfb) to have them written.
TEST(MainWindowScreenshot, FourPages_SavedWhenAFolderIsGiven)
{
    const QString folder = qEnvironmentVariable("ZELVO_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "ZELVO_SCREENSHOT_DIR not set";
    QDir().mkpath(folder);

    MainWindow::releaseInstance();
    MainWindow::setOpensOnFirstUse(false);
    MainWindow &window = MainWindow::instance();
    window.show();
    QApplication::processEvents();

    const char *pages[] = {"device", "io", "spi", "i2c"};
    for (int page = 0; page < 4; ++page) {
        window.tabMain()->setCurrentIndex(page);
        QApplication::processEvents();
        const QString file = folder + QStringLiteral("/page-%1.png").arg(QLatin1String(pages[page]));
        EXPECT_TRUE(window.grab().save(file)) << file.toStdString();
    }
    window.resize(window.size() + QSize(100, 100));
    QApplication::processEvents();
    window.tabMain()->setCurrentIndex(1);
    QApplication::processEvents();
    EXPECT_TRUE(window.grab().save(folder + QStringLiteral("/page-io-grown.png")));

    // The mode combo boxes showing the placeholder the disconnected layout writes.
    for (int pin = 0; pin < 5; ++pin)
        window.cboModeIO(pin)->setText(QStringLiteral("---"));
    QApplication::processEvents();
    EXPECT_TRUE(window.grab().save(folder + QStringLiteral("/page-io-placeholder.png")));

    MainWindow::releaseInstance();
    MainWindow::setOpensOnFirstUse(true);
}

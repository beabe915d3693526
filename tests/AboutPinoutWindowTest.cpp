/*
 * Checks the About and Pinout windows with GoogleTest under a Qt application. It covers their
 * fixed texts, sizes, flags and colours, how the pinout canvas tracks the window size, and how
 * each window's instance() hands out one window until that window is closed and deleted. Each test
 * ends by closing whatever window it opened and flushing deferred deletes, so the next test starts
 * with no instance.
 */
#include "app/AboutWindow.h"
#include "app/App.h"
#include "app/PictureCanvas.h"
#include "app/PinoutWindow.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>

#include <gtest/gtest.h>

namespace {

// Runs pending DeferredDelete events now, so objects closed with deferred deletion are destroyed
// before a test checks its QPointer or asks for a new instance.
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Closes the window type's current instance, if there is one, then flushes deletes so a later
// instance() call builds a fresh window.
template <typename Window> void closeIfOpen()
{
    if (Window::isOpen())
        Window::instance()->close();
    flushDeletes();
}

} // namespace

TEST(AboutWindow, VersionLine_JoinsTheThreeNumbers)
{
    struct Case
    {
        int64_t major, minor, bug;
        const char *expected;
    };
    // The three parts are joined with dots and no padding, e.g. 10, 2 and 31 give Version 10.2.31.
    const Case cases[] = {{1, 0, 5, "Version 1.0.5"}, {10, 2, 31, "Version 10.2.31"}};
    for (const Case &c : cases)
        EXPECT_EQ(AboutWindow::versionLine(c.major, c.minor, c.bug), c.expected);
}

TEST(AboutWindow, Build_ShowsVersionAndFixedYear)
{
    AboutWindow *about = AboutWindow::instance();
    EXPECT_EQ(about->windowTitle(), "About");
    EXPECT_EQ(about->size(), QSize(320, 88));
    // Equal minimum and maximum sizes mean the window cannot be resized.
    EXPECT_EQ(about->minimumSize(), about->maximumSize()); // not resizable
    EXPECT_FALSE(about->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(about->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(about->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(about->palette().color(QPalette::Window), QColor(Qt::white));
    QLabel *label = about->AboutText();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->geometry(), QRect(9, 22, 300, 48));
    EXPECT_EQ(label->alignment(), Qt::AlignCenter);
    EXPECT_EQ(label->font().family(), "Calibri");
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(Qt::black));
    const QStringList lines = label->text().split('\n');
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], "Version 1.0.5");
    EXPECT_EQ(lines[1], App::legalNotice(2019)); // fixed year, whatever the build date says
    closeIfOpen<AboutWindow>();
}

TEST(AboutWindow, ChosenTwice_OneWindowThenANewOneAfterClosing)
{
    QWidget owner;
    QPointer<AboutWindow> first = AboutWindow::instance(&owner);
    first->show();
    // A second call while the first window is alive returns the same object.
    EXPECT_EQ(AboutWindow::instance(&owner), first.data());
    first->close();
    // isOpen turns false as soon as the window closes, before the deferred delete runs; the
    // QPointer becomes null only after flushDeletes.
    EXPECT_FALSE(AboutWindow::isOpen());
    flushDeletes();
    EXPECT_TRUE(first.isNull());
    AboutWindow *second = AboutWindow::instance(&owner);
    EXPECT_EQ(second->AboutText()->text(), AboutWindow::aboutText(1, 0, 5));
    closeIfOpen<AboutWindow>();
}

TEST(AboutWindow, OwnerDestroyed_ForgetsTheWindow)
{
    {
        QWidget owner;
        AboutWindow::instance(&owner)->show();
        EXPECT_TRUE(AboutWindow::isOpen());
    }
    // Leaving the inner scope destroys the owner and, with it, the window, so the class no longer
    // reports one open.
    EXPECT_FALSE(AboutWindow::isOpen());
}

TEST(PinoutWindow, Open_CanvasFillsTheWindowLessMargins)
{
    PinoutWindow *pinout = PinoutWindow::instance();
    pinout->show();
    EXPECT_EQ(pinout->windowTitle(), "Zelvo Multi-Protocol USB Host Adapter Pinout");
    EXPECT_EQ(pinout->size(), QSize(600, 400));
    EXPECT_EQ(pinout->minimumSize(), QSize(64, 64));
    EXPECT_FALSE(pinout->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(pinout->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_EQ(pinout->palette().color(QPalette::Window), QColor(Qt::white));
    ASSERT_NE(pinout->canvasPinout(), nullptr);
    // The canvas keeps a 10-pixel margin on each side: 600 − 2 × 10 = 580 wide and 400 − 2 × 10 =
    // 380 high.
    EXPECT_EQ(pinout->canvasPinout()->geometry(), QRect(10, 10, 580, 380));
    closeIfOpen<PinoutWindow>();
}

TEST(PinoutWindow, Resized_CanvasFollows)
{
    struct Case
    {
        QSize window;
        QRect canvas;
    };
    // The last case asks for less than the 64 × 64 minimum. Qt clamps the size to the minimum, so
    // the canvas comes out as for 64 × 64: 64 − 20 = 44.
    const Case cases[] = {
        {{64, 64}, {10, 10, 44, 44}},
        {{1000, 500}, {10, 10, 980, 480}},
        {{30, 30}, {10, 10, 44, 44}}, // below the minimum size
    };
    PinoutWindow *pinout = PinoutWindow::instance();
    pinout->show();
    for (const Case &c : cases) {
        pinout->resize(c.window);
        // Lets the resize event reach the window before the canvas geometry is read.
        QApplication::processEvents();
        EXPECT_EQ(pinout->canvasPinout()->geometry(), c.canvas);
    }
    closeIfOpen<PinoutWindow>();
}

TEST(PinoutWindow, ChosenTwice_OneWindowThenANewOneWithTheCachedPicture)
{
    const QPixmap *picture = PinoutWindow::imgZelvoPinout();
    ASSERT_NE(picture, nullptr);
    QPointer<PinoutWindow> first = PinoutWindow::instance();
    first->show();
    EXPECT_EQ(PinoutWindow::instance(), first.data());
    first->close();
    flushDeletes();
    EXPECT_TRUE(first.isNull());
    PinoutWindow *second = PinoutWindow::instance();
    EXPECT_NE(second, nullptr);
    // The picture pointer is the same before and after the window is recreated, so the image is
    // loaded once and kept across instances.
    EXPECT_EQ(PinoutWindow::imgZelvoPinout(), picture);
    closeIfOpen<PinoutWindow>();
}

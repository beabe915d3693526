/*
 * Tests the splash window: its helpers for the version caption and the centred position, and the
 * fixed layout built on first access. They also cover the single-instance accessor, which builds a
 * fresh window once the previous one is closed and deleted. Further cases cover closing on any
 * key, click or loss of activation, closing without any action, and the logo loaded on first use.
 * Closing posts a deferred deletion, so tests flush those events and then check through QPointer
 * that the window is gone. The fixture closes any splash still open and flushes deletions, so each
 * test starts without one.
 */
#include "app/App.h"
#include "app/PictureCanvas.h"
#include "app/ResourcePicture.h"
#include "app/SplashWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

bool waitFor(const std::function<bool()> &done, int deadlineMs = 2000)
{
    QElapsedTimer timer;
    timer.start();
    // Pumps the event loop in slices of up to 20 ms until the predicate holds, returning false
    // once more than deadlineMs have passed.
    while (!done()) {
        if (timer.elapsed() > deadlineMs)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Runs the deferred deletions that closing posts.
void flushDeletes()
{
    // Without this, a closed splash stays alive until the event loop next runs, and a QPointer to
    // it is still non-null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QImage render(QWidget &widget, QColor background)
{
    QImage image(widget.size(), QImage::Format_ARGB32);
    // Filling with a known colour first makes any pixel the widget leaves unpainted show that
    // colour; the DrawChildren flag alone omits DrawWindowBackground, so the widget's own
    // background is not drawn.
    image.fill(background);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

class SplashWindowTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // Closing and flushing here keeps a splash left open by one test from being reused through
        // instance() in the next.
        if (SplashWindow::isOpen())
            SplashWindow::instance()->close();
        flushDeletes();
    }
};

} // namespace

TEST(SplashWindowStatic, VersionCaption_JoinsTheThreeNumbers)
{
    struct Case
    {
        int64_t major, minor, bug;
        const char *expected;
    };
    const Case cases[] = {{1, 0, 5, "V1.0.5"}, {10, 2, 31, "V10.2.31"}, {0, 0, 0, "V0.0.0"}};
    // Zero parts are printed rather than dropped, as the V0.0.0 case shows.
    for (const Case &c : cases)
        EXPECT_EQ(SplashWindow::versionCaption(c.major, c.minor, c.bug), c.expected);
}

TEST(SplashWindowStatic, CentredPosition_TruncatesTowardZero)
{
    struct Case
    {
        const char *name;
        QSize screen;
        QPoint expected;
    };
    const QSize splash(390, 244);
    // Worked numbers: (800-390)/2 = 205 and (600-244)/2 = 178; an odd height of 601 gives 178.5,
    // truncated to 178; (200-244)/2 = -22; (201-244)/2 = -21.5 truncates toward zero to -21, where
    // flooring would give -22.
    const Case cases[] = {
        {"800 x 600", {800, 600}, {205, 178}},
        {"odd height", {800, 601}, {205, 178}},
        {"smaller than the splash", {390, 200}, {0, -22}},
        {"smaller and odd", {391, 201}, {0, -21}},
        {"exact fit", {390, 244}, {0, 0}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SplashWindow::centredPosition(c.screen, splash), c.expected) << c.name;
}

TEST_F(SplashWindowTest, Build_SetsSizeColoursTextsAndTimer)
{
    SplashWindow *splash = SplashWindow::instance();
    EXPECT_EQ(splash->size(), QSize(390, 244));
    // Equal minimum and maximum sizes mean the window cannot be resized.
    EXPECT_EQ(splash->minimumSize(), splash->maximumSize());
    EXPECT_EQ(splash->windowTitle(), "Splash");
    EXPECT_TRUE(splash->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(splash->palette().color(QPalette::Window), QColor(0x32, 0x64, 0xAF));

    ASSERT_NE(splash->canvasLogo(), nullptr);
    EXPECT_EQ(splash->canvasLogo()->geometry(), QRect(71, 37, 247, 123));

    struct LabelCase
    {
        QLabel *label;
        QRect geometry;
        int pointSize;
        QString text;
    };
    // The legal text is built from the build date's year, so the expectation follows the build
    // rather than a fixed string.
    const LabelCase labels[] = {
        {splash->lblVersion(), {142, 204, 103, 20}, 14, "V1.0.5"},
        {splash->lblLegal(), {0, 224, 390, 20}, 10, App::legalNotice(App::buildDate().date().year())},
    };
    for (const LabelCase &c : labels) {
        ASSERT_NE(c.label, nullptr);
        EXPECT_EQ(c.label->geometry(), c.geometry);
        EXPECT_EQ(c.label->text(), c.text);
        EXPECT_EQ(c.label->font().family(), "Calibri");
        EXPECT_EQ(c.label->font().pointSize(), c.pointSize);
        EXPECT_TRUE(c.label->font().bold());
        EXPECT_EQ(c.label->palette().color(QPalette::WindowText), QColor(Qt::white));
        EXPECT_EQ(c.label->alignment(), Qt::AlignCenter);
    }
    EXPECT_TRUE(splash->lblLegal()->text().contains(QString::number(App::buildDate().date().year())));

    QTimer *timer = splash->tmrSplash();
    ASSERT_NE(timer, nullptr);
    // The timer is active straight from construction; this test never shows the window.
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 2500);
    EXPECT_FALSE(timer->isSingleShot());
}

TEST_F(SplashWindowTest, Accessor_ReturnsTheOpenSplashUntilItCloses)
{
    QPointer<SplashWindow> first = SplashWindow::instance();
    EXPECT_EQ(SplashWindow::instance(), first.data());
    first->show();
    // isOpen turns false as soon as the window closes, before the deletion has run.
    first->close();
    EXPECT_FALSE(SplashWindow::isOpen());
    flushDeletes();
    EXPECT_TRUE(first.isNull());
    // After deletion, instance() builds a new window with the same caption and a running timer.
    SplashWindow *second = SplashWindow::instance();
    EXPECT_TRUE(SplashWindow::isOpen());
    EXPECT_EQ(second->lblVersion()->text(), "V1.0.5");
    EXPECT_TRUE(second->tmrSplash()->isActive());
}

TEST_F(SplashWindowTest, AnyKeyClickOrDeactivation_Closes)
{
    struct Case
    {
        const char *name;
        std::function<void(SplashWindow *)> act;
    };
    // The click cases vary both the button and the receiving widget: a left press on the
    // background, and a right press sent to the logo child.
    const Case cases[] = {
        {"key",
         [](SplashWindow *s) {
             QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
             QApplication::sendEvent(s, &key);
         }},
        {"escape",
         [](SplashWindow *s) {
             QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QApplication::sendEvent(s, &key);
         }},
        {"click on the background",
         [](SplashWindow *s) {
             QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), s->mapToGlobal(QPointF(5, 5)),
                               Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(s, &press);
         }},
        {"right click on the logo",
         [](SplashWindow *s) {
             QWidget *logo = s->canvasLogo();
             QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), logo->mapToGlobal(QPointF(5, 5)),
                               Qt::RightButton, Qt::RightButton, Qt::NoModifier);
             QApplication::sendEvent(logo, &press);
         }},
        {"another window activated",
         [](SplashWindow *s) {
             // The splash must be active first, or activating another window would deliver no
             // deactivation to it; the outcome is checked by the loop below, not by this wait's
             // result.
             ASSERT_TRUE(waitFor([s] { return s->isActiveWindow(); }));
             QWidget other;
             other.show();
             other.activateWindow();
             waitFor([] { return !SplashWindow::isOpen(); });
         }},
    };
    for (const Case &c : cases) {
        QPointer<SplashWindow> splash = SplashWindow::instance();
        splash->show();
        c.act(splash);
        EXPECT_FALSE(SplashWindow::isOpen()) << c.name;
        // Until deletions are flushed the window may still exist; if it does, it must already be
        // hidden.
        if (splash) {
            EXPECT_FALSE(splash->isVisible()) << c.name;
        }
        flushDeletes();
        EXPECT_TRUE(splash.isNull()) << c.name;
    }
}

TEST_F(SplashWindowTest, ClosingTwice_HasNoFurtherEffect)
{
    QPointer<SplashWindow> splash = SplashWindow::instance();
    splash->show();
    // The second close and the key press reach a window that is only awaiting deletion; in the end
    // there must be no open splash and the object must be deleted.
    splash->close();
    splash->close();
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    if (splash)
        QApplication::sendEvent(splash, &key);
    flushDeletes();
    EXPECT_TRUE(splash.isNull());
    EXPECT_FALSE(SplashWindow::isOpen());
}

TEST_F(SplashWindowTest, ShowModal_ReturnsWhenAKeyClosesIt)
{
    SplashWindow *splash = SplashWindow::instance();
    QTimer::singleShot(50, [] {
        // Checking isOpen first matters because calling instance() once the splash has closed
        // would open a new one.
        if (!SplashWindow::isOpen())
            return;
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
        QApplication::sendEvent(SplashWindow::instance(), &key);
    });
    splash->showModal(); // the splash's own 2500 ms timer is the deadline
    EXPECT_FALSE(SplashWindow::isOpen());
}

TEST_F(SplashWindowTest, WithoutAnyAction_ClosesByItself)
{
    QPointer<SplashWindow> splash = SplashWindow::instance();
    splash->show();
    // The deadline is well above the 2500 ms timer interval checked earlier.
    EXPECT_TRUE(waitFor([] { return !SplashWindow::isOpen(); }, 8000));
}

TEST(SplashLogo, LoadsOnceAndKeepsIt)
{
    const QPixmap *first = SplashWindow::imgLogoWhite();
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->isNull());
    // The same address on a second call shows the pixmap is loaded once and kept.
    EXPECT_EQ(SplashWindow::imgLogoWhite(), first);
}

TEST(ResourcePicture, MissingPicture_GivesNullEveryTime)
{
    ResourcePicture missing("noSuchPicture.png");
    EXPECT_EQ(missing.picture(), nullptr);
    // Asked twice, so a failed load must still give null on a later call.
    EXPECT_EQ(missing.picture(), nullptr);
}

TEST(PictureCanvas, NoPicture_DrawsNothing)
{
    // With a null pixmap, the three sampled pixels (two corners and the middle) keep the green
    // fill.
    PictureCanvas canvas([] { return static_cast<const QPixmap *>(nullptr); });
    canvas.resize(247, 123);
    const QImage image = render(canvas, Qt::green);
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::green));
    EXPECT_EQ(image.pixelColor(123, 60), QColor(Qt::green));
    EXPECT_EQ(image.pixelColor(246, 122), QColor(Qt::green));
}

TEST(PictureCanvas, Picture_IsStretchedToTheWholeCanvas)
{
    QPixmap picture(2, 1);
    {
        QPainter painter(&picture);
        painter.fillRect(0, 0, 1, 1, Qt::red);
        painter.fillRect(1, 0, 1, 1, Qt::blue);
    }
    PictureCanvas canvas([&picture] { return &picture; });
    canvas.resize(247, 123);
    const QImage image = render(canvas, Qt::green);
    // Stretching 2×1 to 247×123 makes each source pixel cover about half the width, so both left
    // corners are red and both right corners are blue.
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(0, 122), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(246, 0), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(246, 122), QColor(Qt::blue));
}

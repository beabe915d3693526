/*
 * Builds the start-up splash as a single frameless dialog tracked by a file-level pointer.
 * instance() creates it, and the constructor lays out the logo canvas, two labels and the close
 * timer, then sets the texts and position. Every close trigger ends in close(). closeEvent clears
 * the pointer and stops the timer before the dialog deletes itself.
 */
#include "app/SplashWindow.h"

#include "app/App.h"
#include "app/PictureCanvas.h"
#include "app/ResourcePicture.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>

namespace {

// Cleared in closeEvent as well as in the destructor, so isOpen() turns false as soon as the
// splash closes, before its deletion has run.
SplashWindow *openSplash = nullptr;

const QColor backColor(0x32, 0x64, 0xAF);

// The text is white, bold, centred and cannot be selected. The label accessors find the label
// later by the object name set here.
QLabel *makeLabel(QWidget *parent, const char *name, const QRect &geometry, const QString &text,
                  int pointSize)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(geometry);
    QFont font(QStringLiteral("Calibri"), pointSize, QFont::Bold);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(palette);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(false);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    return label;
}

} // namespace

SplashWindow *SplashWindow::instance()
{
    if (!openSplash)
        openSplash = new SplashWindow();
    return openSplash;
}

bool SplashWindow::isOpen()
{
    return openSplash != nullptr;
}

const QPixmap *SplashWindow::imgLogoWhite()
{
    static ResourcePicture logo(QStringLiteral("imgLogoWhite.png"));
    return logo.picture();
}

QString SplashWindow::versionCaption(int64_t major, int64_t minor, int64_t bug)
{
    // Each part is printed in plain decimal without padding: 2, 10, 0 gives "V2.10.0".
    return QStringLiteral("V%1.%2.%3").arg(major).arg(minor).arg(bug);
}

QPoint SplashWindow::centredPosition(QSize screen, QSize window)
{
    // Worked in 64 bits and as a double, so a window larger than the screen gives a negative
    // offset. A 1920 by 1080 screen with the 390 by 244 splash gives left 765 and top 418. A
    // difference of -5 truncates to -2.
    const int64_t top = int64_t(double(int64_t(screen.height()) - int64_t(window.height())) / 2.0);
    const int64_t left = int64_t(double(int64_t(screen.width()) - int64_t(window.width())) / 2.0);
    return QPoint(int(left), int(top));
}

SplashWindow::SplashWindow() : QDialog(nullptr, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("SplashWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Splash"));
    setFixedSize(windowWidth, windowHeight);
    setSizeGripEnabled(false);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, backColor);
    setPalette(palette);
    setAutoFillBackground(true);
    createControls();
    // This must follow createControls, because it finds the labels by object name.
    Event_Open();
}

SplashWindow::~SplashWindow()
{
    if (openSplash == this)
        openSplash = nullptr;
}

void SplashWindow::createControls()
{
    auto *logo = new PictureCanvas(&SplashWindow::imgLogoWhite, this);
    logo->setObjectName(QStringLiteral("canvasLogo"));
    logo->setGeometry(71, 37, 247, 123);
    // The canvas also passes the press on, so the dialog's own mousePressEvent sees it as well.
    connect(logo, &PictureCanvas::MouseDown, this, &SplashWindow::close);

    auto *timer = new QTimer(this);
    timer->setObjectName(QStringLiteral("tmrSplash"));
    // The timer is started here, so the 2500 ms count from building rather than from showing. It
    // repeats, and only closeEvent stops it.
    timer->setInterval(closeAfterMs);
    timer->setSingleShot(false);
    connect(timer, &QTimer::timeout, this, &SplashWindow::close);
    timer->start();

    makeLabel(this, "lblVersion", QRect(142, 204, 103, 20), QStringLiteral("V0.1.0 [ALPHA]"), 14);
    makeLabel(this, "lblLegal", QRect(0, 224, 390, 20), App::legalNotice(2019), 10);
}

void SplashWindow::Event_Open()
{
    lblVersion()->setText(versionCaption(App::MajorVersion, App::MinorVersion, App::BugVersion));
    lblLegal()->setText(App::legalNotice(App::buildDate().date().year()));
    // Centred on screen 0's full area, wherever the main window stands.
    const QList<QScreen *> screens = QGuiApplication::screens();
    if (!screens.isEmpty()) {
        const QRect area = screens.first()->geometry();
        // Adding the screen's top-left keeps the splash centred even when the first screen does
        // not begin at (0, 0).
        move(area.topLeft() + centredPosition(area.size(), size()));
    }
}

PictureCanvas *SplashWindow::canvasLogo() const
{
    return findChild<PictureCanvas *>(QStringLiteral("canvasLogo"));
}

QTimer *SplashWindow::tmrSplash() const
{
    return findChild<QTimer *>(QStringLiteral("tmrSplash"));
}

QLabel *SplashWindow::lblVersion() const
{
    return findChild<QLabel *>(QStringLiteral("lblVersion"));
}

QLabel *SplashWindow::lblLegal() const
{
    return findChild<QLabel *>(QStringLiteral("lblLegal"));
}

void SplashWindow::showModal()
{
    exec();
}

bool SplashWindow::event(QEvent *event)
{
    // Activating another window closes the splash, and the event still goes on to QDialog.
    if (event->type() == QEvent::WindowDeactivate)
        close();
    return QDialog::event(event);
}

void SplashWindow::keyPressEvent(QKeyEvent *event)
{
    close();
    event->ignore();
}

void SplashWindow::mousePressEvent(QMouseEvent *event)
{
    close();
    event->ignore();
}

void SplashWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Keys must reach the splash to close it, also where no window manager activates new windows.
    activateWindow();
}

void SplashWindow::closeEvent(QCloseEvent *event)
{
    // From here on the accessor builds a new splash; further close requests change nothing.
    if (openSplash == this)
        openSplash = nullptr;
    // Stopping the repeating timer keeps it from calling close() again while deletion is pending.
    tmrSplash()->stop();
    QDialog::closeEvent(event);
}

/*
 * Keeps at most one pin-out window alive through a file-level pointer. instance() fills the
 * pointer, and both closeEvent and the destructor clear it. The window hosts a PictureCanvas fed
 * by a picture loaded once and kept. Each time the window is shown or resized, the canvas is laid
 * out again to the window size less the margin.
 */
#include "app/PinoutWindow.h"

#include "app/PictureCanvas.h"
#include "app/ResourcePicture.h"

#include <QCloseEvent>
#include <QResizeEvent>
#include <QShowEvent>

namespace {
// Set only by instance() and cleared when its window closes or is destroyed, so isOpen() turns
// false as soon as the window closes, before deletion.
PinoutWindow *openPinout = nullptr;
} // namespace

PinoutWindow *PinoutWindow::instance(QWidget *owner)
{
    if (!openPinout)
        openPinout = new PinoutWindow(owner);
    return openPinout;
}

bool PinoutWindow::isOpen()
{
    return openPinout != nullptr;
}

const QPixmap *PinoutWindow::imgZelvoPinout()
{
    static ResourcePicture pinout(QStringLiteral("imgZelvoPinout.png"));
    return pinout.picture();
}

PinoutWindow::PinoutWindow(QWidget *owner)
    : QWidget(owner, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("PinoutWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Zelvo Multi-Protocol USB Host Adapter Pinout"));
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);
    resize(windowWidth, windowHeight);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    setAutoFillBackground(true);

    auto *canvas = new PictureCanvas(&PinoutWindow::imgZelvoPinout, this);
    canvas->setObjectName(QStringLiteral("canvasPinout"));
    // RedrawPinout below finds the canvas by the object name set above and replaces this first
    // geometry at once.
    canvas->setGeometry(0, 0, 600, 407);
    RedrawPinout();
}

PinoutWindow::~PinoutWindow()
{
    if (openPinout == this)
        openPinout = nullptr;
}

PictureCanvas *PinoutWindow::canvasPinout() const
{
    return findChild<PictureCanvas *>(QStringLiteral("canvasPinout"));
}

void PinoutWindow::RedrawPinout()
{
    // For the default 600 by 400 window this gives a 580 by 380 canvas at (10, 10).
    canvasPinout()->setGeometry(margin, margin, width() - 2 * margin, height() - 2 * margin);
}

void PinoutWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    RedrawPinout();
}

void PinoutWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    RedrawPinout();
}

void PinoutWindow::closeEvent(QCloseEvent *event)
{
    // Closed windows are forgotten at once; the next request builds a new one.
    if (openPinout == this)
        openPinout = nullptr;
    QWidget::closeEvent(event);
}

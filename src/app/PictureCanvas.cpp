/*
 * Paints whatever picture the callback returns, scaled to fill the widget on each repaint, and
 * reports mouse presses through MouseDown while letting the press continue to the parent widget.
 */
#include "app/PictureCanvas.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

PictureCanvas::PictureCanvas(PictureSource source, QWidget *parent)
    : QWidget(parent), m_source(std::move(source))
{
    setFocusPolicy(Qt::NoFocus);
}

void PictureCanvas::paintEvent(QPaintEvent *)
{
    // An empty source is treated like a null or empty picture, so nothing is painted and the
    // parent's background shows through.
    const QPixmap *picture = m_source ? m_source() : nullptr;
    if (!picture || picture->isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The whole picture into the whole canvas, every time, whatever part needs repainting.
    painter.drawPixmap(QRectF(0.0, 0.0, double(width()), double(height())), *picture,
                       QRectF(0.0, 0.0, double(picture->width()), double(picture->height())));
}

void PictureCanvas::mousePressEvent(QMouseEvent *event)
{
    emit MouseDown();
    // Ignoring the event after the signal lets Qt pass the same press on to the parent.
    event->ignore();
}

#pragma once

#include <QWidget>

#include <functional>

class QPixmap;

// A transparent canvas that draws a picture stretched to its whole size (the aspect ratio follows the
// canvas). When there is no picture it draws nothing.
class PictureCanvas : public QWidget
{
    Q_OBJECT

public:
    // Called on every paint; may return null.
    using PictureSource = std::function<const QPixmap *()>;

    explicit PictureCanvas(PictureSource source, QWidget *parent = nullptr);

signals:
    // A mouse button went down on the canvas. The press is not consumed: the window sees it too.
    void MouseDown();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    PictureSource m_source;
};

#pragma once

#include <QWidget>

class PictureCanvas;
class QPixmap;

// A resizable white window showing the connector pin-out picture stretched to the window less a margin of
// 10 pixels on every side. At most one is open at a time.
class PinoutWindow : public QWidget
{
    Q_OBJECT

public:
    static constexpr int windowWidth = 600;
    static constexpr int windowHeight = 400;
    static constexpr int margin = 10;

    // The open pin-out window, or a new one (belonging to `owner` when given). The caller shows it.
    static PinoutWindow *instance(QWidget *owner = nullptr);
    static bool isOpen();

    // The picture "imgZelvoPinout.png", loaded on first use and kept; null when it cannot be loaded.
    static const QPixmap *imgZelvoPinout();

    PictureCanvas *canvasPinout() const;

    // Lays the canvas out over the window's content area less the margins.
    void RedrawPinout();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    explicit PinoutWindow(QWidget *owner);
    ~PinoutWindow() override;
};

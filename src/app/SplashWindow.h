#pragma once

#include <QDialog>
#include <QPoint>
#include <QSize>

#include <cstdint>

class PictureCanvas;
class QLabel;
class QPixmap;
class QTimer;

// The borderless blue start-up box with the logo, the version and the legal notice. It closes itself
// 2500 ms after it was built, and at once on any key, any mouse press, or when it stops being the
// active window. At most one is open at a time.
class SplashWindow : public QDialog
{
    Q_OBJECT

public:
    static constexpr int windowWidth = 390;
    static constexpr int windowHeight = 244;
    static constexpr int closeAfterMs = 2500;

    // The open splash, or a newly built one (built = texts set, centred on screen 0, timer running).
    static SplashWindow *instance();
    // True while a splash is open.
    static bool isOpen();

    // Shows the splash modally; returns once it has closed. The splash deletes itself on closing, so
    // the caller must not use the pointer afterwards.
    void showModal();

    // The logo "imgLogoWhite.png", loaded on first use and kept; null when it cannot be loaded.
    static const QPixmap *imgLogoWhite();

    // "V1.0.5" for 1, 0, 5.
    static QString versionCaption(int64_t major, int64_t minor, int64_t bug);
    // The top-left corner that centres a window on a screen, each half truncated toward zero.
    static QPoint centredPosition(QSize screen, QSize window);

    PictureCanvas *canvasLogo() const;
    QTimer *tmrSplash() const;
    QLabel *lblVersion() const;
    QLabel *lblLegal() const;

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    SplashWindow();
    ~SplashWindow() override;

    void createControls();
    void Event_Open();
};

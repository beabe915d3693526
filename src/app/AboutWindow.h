#pragma once

#include <QWidget>

#include <cstdint>

class QLabel;

// The small white "About" window: the program's version and the maker's legal notice. Shown beside the
// main window, not modally. At most one is open at a time.
class AboutWindow : public QWidget
{
    Q_OBJECT

public:
    static constexpr int windowWidth = 320;
    static constexpr int windowHeight = 88;

    // The open about window, or a new one centred on the screen of `owner` (the main window; the primary
    // screen when null). A new window belongs to `owner` and closes with it. The caller shows it.
    static AboutWindow *instance(QWidget *owner = nullptr);
    static bool isOpen();

    // "Version 1.0.5" for 1, 0, 5.
    static QString versionLine(int64_t major, int64_t minor, int64_t bug);
    // The label's text: the version line and, on the next line, the notice with the year 2019.
    static QString aboutText(int64_t major, int64_t minor, int64_t bug);

    QLabel *AboutText() const;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    explicit AboutWindow(QWidget *owner);
    ~AboutWindow() override;

    void Event_Open();
};

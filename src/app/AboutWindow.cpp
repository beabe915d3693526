/*
 * Keeps at most one About window alive through a file-level pointer. instance() builds a window
 * only when none is recorded; the constructor lays out the single label, centres the window and
 * then fills the label through Event_Open. Because the window deletes itself on close, closeEvent
 * and the destructor both clear the pointer, so the next instance() call builds a fresh window
 * instead of returning a dead one.
 */
#include "app/AboutWindow.h"

#include "app/App.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

namespace {

// The one live window, or null; set by instance(), cleared on close or destruction.
AboutWindow *openAbout = nullptr;

// The notice in this window is fixed text; only the splash follows the build year.
constexpr int noticeYear = 2019;

} // namespace

AboutWindow *AboutWindow::instance(QWidget *owner)
{
    if (!openAbout)
        openAbout = new AboutWindow(owner);
    return openAbout;
}

bool AboutWindow::isOpen()
{
    return openAbout != nullptr;
}

QString AboutWindow::versionLine(int64_t major, int64_t minor, int64_t bug)
{
    return QStringLiteral("Version %1.%2.%3").arg(major).arg(minor).arg(bug);
}

QString AboutWindow::aboutText(int64_t major, int64_t minor, int64_t bug)
{
    return versionLine(major, minor, bug) + QLatin1Char('\n') + App::legalNotice(noticeYear);
}

AboutWindow::AboutWindow(QWidget *owner)
    : QWidget(owner, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("AboutWindow"));
    // Closing deletes the widget, which is why the pointer must be dropped in closeEvent.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("About"));
    setFixedSize(windowWidth, windowHeight);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    setAutoFillBackground(true);

    // The company name is only a placeholder; Event_Open replaces it before the window is shown.
    auto *label = new QLabel(QLatin1String(App::CompanyName), this);
    label->setObjectName(QStringLiteral("AboutText"));
    label->setGeometry(9, 22, 300, 48);
    label->setFont(QFont(QStringLiteral("Calibri")));
    QPalette labelPalette = label->palette();
    labelPalette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(labelPalette);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::NoTextInteraction);

    // Centred on the screen that holds the main window.
    QScreen *screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    // No screen can be found, for example when no display is attached; the window then keeps its
    // default position.
    if (screen)
        move(screen->availableGeometry().center() - QPoint(windowWidth / 2, windowHeight / 2));

    Event_Open();
}

AboutWindow::~AboutWindow()
{
    // Also covers deletion without a close, such as when the owner is destroyed and takes this
    // child with it.
    if (openAbout == this)
        openAbout = nullptr;
}

QLabel *AboutWindow::AboutText() const
{
    // Looked up by object name each time, so renaming the label makes this return null and
    // Event_Open dereferences it.
    return findChild<QLabel *>(QStringLiteral("AboutText"));
}

void AboutWindow::Event_Open()
{
    AboutText()->setText(aboutText(App::MajorVersion, App::MinorVersion, App::BugVersion));
}

void AboutWindow::closeEvent(QCloseEvent *event)
{
    // Closed windows are forgotten at once; the next request builds a new one.
    if (openAbout == this)
        openAbout = nullptr;
    QWidget::closeEvent(event);
}

#include "app/AboutWindow.h"
#include "app/App.h"
#include "app/MainMenuBar.h"
#include "app/PinoutWindow.h"
#include "app/ShutdownRoutine.h"
#include "app/SplashWindow.h"
#include "runtime/gui/WidgetMessageBox.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    // Qt 6 is per-monitor DPI aware by default; the Windows manifest declares the same.
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zelvo Host Adapter"));
    QApplication::setApplicationVersion(App::versionText());
    App::instance();
    WidgetMessageBox::install();
    ShutdownRoutine::install();

    SplashWindow::instance()->showModal();

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Zelvo Host Adapter - V") + App::versionText());
    MainMenuBar *menuBar = MainMenuBar::instance();
    window.setMenuBar(menuBar);
    QObject::connect(menuBar->item(QStringLiteral("HelpAbout")), &QAction::triggered, &window,
                     [&window] { AboutWindow::instance(&window)->show(); });
    QObject::connect(menuBar->item(QStringLiteral("HelpPinout")), &QAction::triggered, &window, [&window] {
        PinoutWindow *pinout = PinoutWindow::instance(&window);
        pinout->show();
        pinout->raise();
    });
    window.resize(640, 700);
    window.show();
    return application.exec();
}

#include "app/App.h"
#include "app/ShutdownRoutine.h"
#include "runtime/gui/WidgetMessageBox.h"
#include "runtime/gui/WidgetSaveDialog.h"
#include "ui/main_window/MainWindow.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // Qt 6 is per-monitor DPI aware by default; the Windows manifest declares the same.
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zelvo Host Adapter"));
    QApplication::setApplicationVersion(App::versionText());
    App::instance();
    WidgetMessageBox::install();
    WidgetSaveDialog::install();
    ShutdownRoutine::install();

    // Builds the main window and opens it: splash, sender task, first port scan.
    MainWindow::instance();
    const int exitCode = application.exec();
    // The window stops its sender task before the queue and the port go.
    MainWindow::releaseInstance();
    return exitCode;
}

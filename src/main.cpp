#include "app/App.h"
#include "runtime/gui/WidgetMessageBox.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zelvo Host Adapter"));
    QApplication::setApplicationVersion(App::versionText());
    WidgetMessageBox::install();

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Zelvo Host Adapter - V") + App::versionText());
    window.resize(640, 700);
    window.show();
    return application.exec();
}

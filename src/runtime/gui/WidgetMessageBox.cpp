/*
 * Installs a MessageBox handler that shows each text in a modal box over the active window, titled
 * with the application's display name.
 */
#include "runtime/gui/WidgetMessageBox.h"

#include "runtime/MessageBox.h"

#include <QApplication>
#include <QMessageBox>

void WidgetMessageBox::install()
{
    MessageBox::setHandler([](const QString &text) {
        QMessageBox box(QApplication::activeWindow());
        box.setWindowTitle(QApplication::applicationDisplayName());
        box.setText(text);
        box.exec();
    });
}

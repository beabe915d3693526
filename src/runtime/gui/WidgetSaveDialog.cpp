/*
 * Installs a SaveDialog handler that runs a modal save dialog and returns the path chosen, or an
 * empty string when none is chosen.
 */
#include "runtime/gui/WidgetSaveDialog.h"

#include "runtime/SaveDialog.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

void WidgetSaveDialog::install()
{
    SaveDialog::setHandler([](const QString &title, const QString &suggestedName,
                              const QList<SaveDialog::FileType> &types) {
        // Starts on the desktop, or in the home folder where no desktop folder exists.
        QString folder = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
        if (folder.isEmpty() || !QDir(folder).exists())
            folder = QDir::homePath();

        QStringList filters;
        for (const SaveDialog::FileType &type : types)
            filters << type.name;

        // The file-type names become the filters, joined by ";;", which is Qt's filter separator.
        // The first type is the one in force until the user picks another.
        QFileDialog dialog(QApplication::activeWindow(), title, folder, filters.join(QStringLiteral(";;")));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // With no types there is no default suffix, and the name is saved as typed.
        if (!types.isEmpty())
            dialog.setDefaultSuffix(types.first().extension);
        // The suffix follows the type the user picks, so "Log" saved as CSV becomes "Log.csv".
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                         [&dialog, types](const QString &filter) {
                             for (const SaveDialog::FileType &type : types) {
                                 // A type is matched by its exact name, as the filter text is the
                                 // name itself.
                                 if (type.name == filter)
                                     dialog.setDefaultSuffix(type.extension);
                             }
                         });
        dialog.selectFile(suggestedName);
        // A cancelled dialog, or one without a selected file, gives an empty path.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return QString();
        return dialog.selectedFiles().first();
    });
}

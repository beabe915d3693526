#pragma once

#include <QList>
#include <QString>

#include <functional>

// The one way the program asks the user where to save a file. The GUI installs
// a handler that raises a real dialog; tests install one that answers with a
// path, so no test ever blocks on a modal dialog. Call it on the GUI thread only.
class SaveDialog
{
public:
    struct FileType
    {
        QString name;      // shown to the user, e.g. "Text File (*.txt)"
        QString extension; // without the dot, e.g. "txt"
    };

    // The chosen file's full path, or the empty text when the user cancelled.
    using Handler = std::function<QString(const QString &title, const QString &suggestedName,
                                          const QList<FileType> &types)>;

    static QString getSaveFileName(const QString &title, const QString &suggestedName,
                                   const QList<FileType> &types);

    // Returns the handler that was installed before. Without a handler every
    // request counts as cancelled.
    static Handler setHandler(Handler handler);
};

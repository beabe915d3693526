#include "runtime/SaveDialog.h"

namespace {
SaveDialog::Handler &currentHandler()
{
    static SaveDialog::Handler handler;
    return handler;
}
} // namespace

QString SaveDialog::getSaveFileName(const QString &title, const QString &suggestedName,
                                    const QList<FileType> &types)
{
    // Copy first: the dialog nests an event loop, which may replace the handler.
    const Handler handler = currentHandler();
    return handler ? handler(title, suggestedName, types) : QString();
}

SaveDialog::Handler SaveDialog::setHandler(Handler handler)
{
    Handler previous = std::move(currentHandler());
    currentHandler() = std::move(handler);
    return previous;
}

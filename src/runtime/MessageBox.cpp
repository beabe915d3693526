#include "runtime/MessageBox.h"

#include "runtime/DebugLog.h"

namespace {
MessageBox::Handler &currentHandler()
{
    static MessageBox::Handler handler;
    return handler;
}
} // namespace

void MessageBox::show(const QString &text)
{
    // Copy first: a handler that nests an event loop may replace itself meanwhile.
    const Handler handler = currentHandler();
    if (handler)
        handler(text);
    else
        DebugLog::write(QStringLiteral("MsgBox: ") + text);
}

MessageBox::Handler MessageBox::setHandler(Handler handler)
{
    Handler previous = std::move(currentHandler());
    currentHandler() = std::move(handler);
    return previous;
}

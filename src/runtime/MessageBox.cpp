#include "runtime/MessageBox.h"

#include "runtime/DebugLog.h"

#include <QStringList>

namespace {
MessageBox::Handler &currentHandler()
{
    static MessageBox::Handler handler;
    return handler;
}

// GUI thread only, as every use of MessageBox.
int holds = 0;
QStringList keptBack;
bool showingKeptBack = false;

void display(const QString &text)
{
    // Copy first: a handler that nests an event loop may replace itself meanwhile.
    const MessageBox::Handler handler = currentHandler();
    if (handler)
        handler(text);
    else
        DebugLog::write(QStringLiteral("MsgBox: ") + text);
}
} // namespace

void MessageBox::show(const QString &text)
{
    if (holds > 0) {
        keptBack << text;
        return;
    }
    display(text);
}

MessageBox::Handler MessageBox::setHandler(Handler handler)
{
    Handler previous = std::move(currentHandler());
    currentHandler() = std::move(handler);
    return previous;
}

MessageBox::Hold::Hold()
{
    ++holds;
}

MessageBox::Hold::~Hold()
{
    if (--holds > 0)
        return;
    // A hold that ends inside a box being shown from here (a reply handled in
    // that box's event loop) leaves its texts to this loop, so they follow in
    // order once that box has closed, instead of opening on top of it.
    if (showingKeptBack)
        return;
    showingKeptBack = true;
    while (!keptBack.isEmpty())
        display(keptBack.takeFirst());
    showingKeptBack = false;
}

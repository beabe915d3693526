#pragma once

#include <QString>

#include <functional>

// The one way the program shows a modal message. The GUI installs a handler
// that raises a real box; tests install one that records the text, so no test
// ever blocks on a modal dialog. Call it on the GUI thread only.
class MessageBox
{
public:
    using Handler = std::function<void(const QString &text)>;

    static void show(const QString &text);

    // Returns the handler that was installed before. An empty handler restores the default,
    // which only writes the text to the debug log.
    static Handler setHandler(Handler handler);
};

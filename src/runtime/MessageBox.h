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

    // Shows the text at once, or, while a Hold lives, once the last Hold has gone.
    static void show(const QString &text);

    // Returns the handler that was installed before. An empty handler restores the default,
    // which only writes the text to the debug log.
    static Handler setHandler(Handler handler);

    // While one lives, shown texts are kept back; when the last one goes they
    // are shown, in order, one box after another. A real box runs an event
    // loop: the reply path holds one for each reply it handles, so that loop
    // never runs (and hands on the next reply) inside a reply's handling.
    class Hold
    {
    public:
        Hold();
        ~Hold();
        Hold(const Hold &) = delete;
        Hold &operator=(const Hold &) = delete;
    };
};

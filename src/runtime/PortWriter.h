#pragma once

#include <QString>

// The one thing the sender task needs of a serial port: writing a line from its
// own thread. Serial is the real one; a test double can stand in for it without
// Qt's threads, so the thread sanitizer sees every lock between the sender and
// the GUI side (Qt's own locks are invisible to it).
class PortWriter
{
public:
    virtual ~PortWriter();

    // Sends the text; callable from any thread, never blocks on the GUI thread.
    virtual void Write(const QString &text) = 0;

protected:
    PortWriter() = default;
    PortWriter(const PortWriter &) = default;
    PortWriter &operator=(const PortWriter &) = default;
};

#pragma once

#include <QString>

#include <cstdint>

// What the sender task needs of a serial port: writing a line from its own
// thread into the opening it was meant for. Serial is the real one; a test
// double can stand in for it without Qt's threads, so the thread sanitizer sees
// every lock between the sender and the GUI side (Qt's own locks are invisible
// to it).
class PortWriter
{
public:
    virtual ~PortWriter();

    // Names the port's current opening; it changes every time the port opens.
    virtual uint64_t opening() const = 0;
    // Sends the text into the opening named, and drops it when the port has
    // been closed or opened again since. Returns whether it was sent. Callable
    // from any thread, never blocks on the GUI thread.
    virtual bool Write(const QString &text, uint64_t opening) = 0;

protected:
    PortWriter() = default;
    PortWriter(const PortWriter &) = default;
    PortWriter &operator=(const PortWriter &) = default;
};

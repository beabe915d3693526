#pragma once

#include "runtime/DeferredCall.h"
#include "runtime/PortWriter.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

class QSerialPort;
class QThread;

// The program's serial-port object (the window's `COMPort`). Its QSerialPort
// lives in a dedicated I/O thread with its own event loop, so bytes keep
// flowing while the GUI thread sleeps: the sender task may write from its own
// thread, and input is gathered into a buffer that the GUI thread reads.
// Line settings are fixed: 115200 baud, 8 data bits, no parity, 1 stop bit,
// no flow control. Create it on the GUI thread.
class Serial : public QObject, public PortWriter
{
    Q_OBJECT
public:
    explicit Serial(QObject *parent = nullptr);
    ~Serial() override;

    // --- The system's port list, read anew at every call ---
    // Windows: the COM ports. Elsewhere: /dev/ttyACM<n> and /dev/ttyUSB<n>
    // (links with such names too), in natural order.
    static int64_t portCount();
    // The system name of port `index` (0-based); empty when out of range.
    static QString portName(int64_t index);
    static QStringList portNames();
    // Whether a system port name is one the program probes for adapters.
    static bool isCandidatePortName(const QString &name);

    // --- Binding and opening ---
    // Binds the object to a system port by name; takes effect at the next Open.
    void setPort(const QString &systemName);
    QString port() const;

    // True when the port is open, also when it was open already.
    bool Open();
    // Closes an open port (nothing more on a closed one) and drops unread input.
    void Close();
    bool isOpen() const;

    // Sends the text as UTF-8. Callable from any thread; never blocks on the GUI thread.
    void Write(const QString &text);
    // The same, but only into the opening of the port that `opening` names: a
    // write that reaches the I/O thread once the port was closed or opened
    // again (perhaps on another device) is dropped. Waits for the I/O thread
    // (never for the GUI thread) so it can tell whether the text went out.
    bool Write(const QString &text, uint64_t opening) override;
    // Names the current opening of the port; changes every time the port opens.
    uint64_t opening() const override;

    // Unread input, decoded as UTF-8, left in place.
    QString LookAhead() const;
    // Unread input, decoded as UTF-8, and consumed.
    QString ReadAll();
    // Number of unread bytes (not characters): what the receive framing compares,
    // so a multi-byte character split across two reads still counts as growth.
    int64_t BytesAvailable() const;
    // Lets the I/O thread hand over what is pending; raises DataAvailable from
    // within the call when input arrived that was not yet announced.
    void Poll();
    // Test seam: runs at the start of every Poll, on the polling thread, so a
    // test can make input arrive while a poll is under way. Returns the previous one.
    using PollHook = void (*)(Serial &port);
    static PollHook setPollHook(PollHook hook);

    // The reply time-out call armed after every write (the sender arms it, the
    // receive path cancels it). It belongs to the port every write goes through,
    // so the sender needs no adapter object to reach it.
    DeferredCall &writeTimeoutCall();

signals:
    // Raised on the GUI thread after input has arrived.
    void DataAvailable();

private:
    // Runs `work` on the I/O thread and waits for it.
    void runOnIoThread(const std::function<void()> &work);
    // I/O thread: moves what the port has read into the buffer and announces it.
    void gatherInput();
    // I/O thread: closes the port when the error says the device is gone.
    void onPortError(int error);
    // GUI thread: raises DataAvailable once per announcement.
    void deliverAnnouncement();

    std::unique_ptr<QThread> m_thread;
    QObject *m_ioContext = nullptr; // lives in m_thread; parent of the port
    QSerialPort *m_port = nullptr;  // touched on the I/O thread only
    DeferredCall m_writeTimeout;
    QString m_portName; // GUI thread
    std::atomic<bool> m_open{false};
    std::atomic<uint64_t> m_opening{0}; // bumped on the I/O thread by every Open that opens
    int m_failedReads = 0;              // I/O thread: read errors since the last data
    std::atomic<bool> m_announcePending{false};
    mutable std::mutex m_bufferMutex;
    QByteArray m_buffer; // unread input, guarded by m_bufferMutex
};

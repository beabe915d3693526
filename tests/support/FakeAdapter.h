#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// A fake host adapter on a pseudo-terminal (Linux only, tests only). Open the
// port named portName() with the real Serial runtime; the fake reads the
// command lines written to it, records each one, and answers from a table.
//
//   FakeAdapter fake;
//   fake.on("+FWVER", FakeAdapter::answer("-FWVER 1.2.3"));
//   fake.on("+RESET", FakeAdapter::never());
//   fake.on("+ID ?", FakeAdapter::fragments("-ID 0x1234", 3, 5));
//   fake.on("I2C0 SCAN", FakeAdapter::answer("-I2C0 SCAN 0x20\r\n-OK")); // two replies, one write
//   ... fake.waitForLines(2, 2000ms); fake.lines();
//
// Lines without an entry get the fallback reply ("-OK" unless changed).
// Every reply is written with CR LF after it.
class PortListLock;

class FakeAdapter
{
public:
    struct Reply
    {
        QString text;          // may hold several lines joined by CR LF
        bool silent = false;   // never answer
        int fragments = 1;     // write the reply in this many pieces ...
        int fragmentGapMs = 0; // ... with this pause between them
        int delayMs = 0;       // pause before answering
        int streamForMs = 0;   // > 0: send `text` again and again for this long (see stream)
    };
    static Reply answer(const QString &text, int delayMs = 0);
    static Reply never();
    static Reply fragments(const QString &text, int pieces, int gapMs);
    // A device that never stops talking: `piece` every `gapMs` for `forMs` or
    // until the fake goes, with no line end of its own. What the line cannot
    // take (nobody reads the port any more) is dropped, as a UART would.
    static Reply stream(const QString &piece, int gapMs, int forMs);

    struct ReceivedLine
    {
        QString text; // without its line end
        std::chrono::steady_clock::time_point at;
    };

    FakeAdapter();
    ~FakeAdapter();
    FakeAdapter(const FakeAdapter &) = delete;
    FakeAdapter &operator=(const FakeAdapter &) = delete;

    // False when no pseudo-terminal could be made (the tests then skip, or
    // fail when the environment sets ZELVO_REQUIRE_PTY, as CI does).
    bool isValid() const;
    // The path a serial port opens: the link when linkAs made one, else /dev/pts/<n>.
    QString portName() const;
    QString ptyPath() const;

    // Makes /dev/ttyACM<n> a link to the pty, so the port list shows the fake.
    // Needs root and a free name; the link goes when the fake does. Returns the
    // link path, or empty when it could not be made.
    QString linkAs(int n);
    static bool canLink();

    void on(const QString &line, const Reply &reply);
    void setFallback(const Reply &reply);

    QStringList lines() const;
    std::vector<ReceivedLine> received() const;
    int64_t lineCount() const;
    // Raw bytes as received, line ends included.
    QByteArray rawInput() const;
    void clearReceived();
    bool waitForLines(int64_t count, std::chrono::milliseconds timeout) const;

    // Writes bytes unasked (e.g. a burst, or half a character).
    void sendRaw(const QByteArray &bytes);

    // A stalled device: while paused nothing is read, so the line backs up.
    void pauseReading(bool paused);

    // The longest pause there really was between two pieces of one reply since
    // the fake was made or clearReceived: a loaded machine may oversleep the
    // pause a test asked for, and the test can tell.
    std::chrono::milliseconds longestFragmentGap() const;

    // The device is unplugged: the pty goes away and the link is removed.
    void vanish();
    // Only the link is removed: the port leaves the system's list while a port
    // already open on the pty stays open and the fake goes on answering.
    void unlist();

private:
    void serve();
    void handleLine(const QByteArray &line);
    void writeAll(const QByteArray &bytes);
    void streamOut(const Reply &reply);

    int m_master = -1;
    int m_slave = -1; // held open so the pty never hangs up between opens of the port
    QString m_ptyPath;
    QString m_link;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_paused{false};
    std::atomic<int64_t> m_longestGapMs{0};

    mutable std::mutex m_mutex;
    std::map<QString, Reply> m_replies;
    Reply m_fallback;
    std::vector<ReceivedLine> m_lines;
    QByteArray m_raw;
    QByteArray m_partial;
    std::mutex m_writeMutex;
    // Held while the fake is in the system's port list, so tests that scan it take turns.
    std::unique_ptr<PortListLock> m_portLock;
};

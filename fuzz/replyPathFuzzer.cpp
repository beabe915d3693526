// The reply path against anything a device, a noisy line or another device on
// the port may send: bytes in any pieces with any pauses go through the quiet-gap
// framing and replyFraming into receiveSerial, with a queue whose head is any
// command state (sent or not, plain or of the version or I2C write sequence),
// against a fake window. Nothing may crash or read outside a text; a reply takes
// at most one command (the head, once written) off the queue; the queue never
// holds more than its cap.
//
// Input: a header, then the device's byte stream.
//   byte 0   bits 0-1 what is running: plain commands, the version sequence,
//            the I2C write sequence; bits 2-3 the operation mode; bits 4-5 the
//            SPI chip-select row (-1..2)
//   byte 1   how many plain commands are queued (0..70; beyond 64 they are dropped)
//   2 bytes  per plain command: its state (0..57; 58..255 and -1 too), and flags
//            (bit 0: marked as a sequence command, bits 1-3: its text)
//   byte     bit 0: the head is already written when the stream starts
//   stream   data bytes; 0xFF starts a control: 0xFF 0xFF a data byte 0xFF;
//            0xFF c: c < 0x40 a pause of c ms (from the quiet gap on it ends a
//            chunk), 0x40..0x7F the sender writes the head, 0x80..0xBF a
//            disconnect empties the queue, 0xC0..0xFE a command of state
//            c - 0xC0 is sent the usual way.

#include "app/App.h"
#include "protocol/serialCommand.h"
#include "protocol/serialQueue.h"
#include "protocol/versionSequence.h"
#include "protocol/writeBytesI2CSequence.h"
#include "protocol/zelvoHostAdapter.h"
#include "runtime/MessageBox.h"
#include "runtime/Serial.h"
#include "support/FakeWindow.h"
#include "support/ExactText.h"
#include "ui/connection/replyFraming.h"
#include "support/FuzzCheck.h"

#include <QByteArray>
#include <QCoreApplication>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

namespace {

using Z = zelvoHostAdapter;
using commandPtr = serialQueue::commandPtr;

class Input
{
public:
    Input(const uint8_t *data, size_t size) : m_data(data), m_size(size) {}
    bool atEnd() const { return m_at >= m_size; }
    uint8_t next() { return atEnd() ? 0 : m_data[m_at++]; }

private:
    const uint8_t *m_data;
    size_t m_size;
    size_t m_at = 0;
};

// An open serial port on a pseudo-terminal nobody writes to, so sendSerial
// queues follow-up commands as it does when connected. Null when there is no pty.
Serial *openPort()
{
    static Serial *port = []() -> Serial * {
        const int master = posix_openpt(O_RDWR | O_NOCTTY);
        if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0)
            return nullptr;
        auto *serial = new Serial;
        serial->setPort(QString::fromLocal8Bit(ptsname(master)));
        if (!serial->Open()) {
            std::fprintf(stderr, "replyPathFuzzer: no pty; follow-up commands are not queued\n");
            return nullptr;
        }
        return serial; // master stays open for the whole run
    }();
    return port;
}

Z::zelvoSerialCommManagerState stateOf(uint8_t byte)
{
    const int64_t value = byte == 0xFF ? -1 : byte;
    return static_cast<Z::zelvoSerialCommManagerState>(value);
}

QString commandText(unsigned pick)
{
    static const char *const texts[] = {
        "+MODE 0 ?", "I2C0 WRITE 0x01 0x02", "I2C0 WRITE", "", "BUF0 WRITE 0 0x01 0x02", "I2C0 END R ",
        "X Y",       "IO0 VALUE ?",
    };
    return ExactText::of(QString::fromLatin1(texts[pick % 8]));
}

std::vector<commandPtr> contents(serialQueue &queue)
{
    std::vector<commandPtr> commands;
    while (commandPtr command = queue.remove())
        commands.push_back(command);
    for (const commandPtr &command : commands)
        queue.add(command);
    return commands;
}

void checkCap(serialQueue &queue)
{
    FUZZ_CHECK(queue.size() <= serialQueue::maxSize, "the queue holds more than its cap");
}

void deliver(const QString &chunk, zelvoHostAdapter &adapter, FakeWindow &window)
{
    const std::vector<commandPtr> before = contents(window.queue);
    const bool headWritten = !before.empty() && before.front()->sent.load();

    adapter.receiveSerial(ExactText::of(chunk), window);

    checkCap(window.queue);
    const std::vector<commandPtr> after = contents(window.queue);
    // The head comes off once it is written, and nothing else does; what the
    // reply queued stands behind what was there.
    const size_t taken = headWritten ? 1 : 0;
    FUZZ_CHECK(after.size() + taken >= before.size(), "a reply took more than one command off the queue");
    for (size_t i = taken; i < before.size(); ++i)
        FUZZ_CHECK(after[i - taken] == before[i], "a reply took a command other than the written head");
    if (headWritten)
        FUZZ_CHECK(!window.queue.waitForResponse.load(),
                   "the sender stays held after its command was answered");
}

std::shared_ptr<commandSequence> startSequence(unsigned kind, zelvoHostAdapter &adapter)
{
    if (kind == 1) {
        auto sequence = std::make_shared<versionSequence>();
        adapter.activeSequence = sequence;
        sequence->beginSequence();
        return sequence;
    }
    if (kind == 2) {
        // Built as the I2C page's write button builds it.
        auto sequence = std::make_shared<writeBytesI2CSequence>(QStringLiteral("writeBytesI2C"));
        const QString data = QStringLiteral("0x01 0x02");
        sequence->setParams(QStringLiteral("0x50"), data, 2);
        const auto add = [&](const QString &cmd, Z::zelvoSerialCommManagerState state) {
            sequence->addCommand(std::make_shared<serialCommand>(cmd, state, false));
        };
        add(QStringLiteral("BUF0 CLEAR"), Z::stateBufferClear);
        add(QStringLiteral("BUF0 WRITE 0 ") + data, Z::stateBufferWrite);
        add(QStringLiteral("I2C0 START 0x50"), Z::stateStartI2C);
        add(QStringLiteral("I2C0 WRITE BUF0 2"), Z::stateWriteI2C);
        add(QStringLiteral("I2C0 END"), Z::stateEndI2C);
        adapter.activeSequence = sequence;
        sequence->beginSequence();
        return sequence;
    }
    return nullptr;
}

void run(Input &in)
{
    FakeWindow window;
    auto adapter = std::make_shared<zelvoHostAdapter>(QStringLiteral("fuzz"), QStringLiteral(" 0x1"));
    adapter->usb = openPort();
    window.adapter = adapter;

    const uint8_t scenario = in.next();
    static const char *const modes[] = {"IO", "I2C", "SPI", "None"};
    adapter->operationMode = QString::fromLatin1(modes[(scenario >> 2) & 3]);
    window.spiPinIndex = int64_t((scenario >> 4) & 3) - 1;
    const std::shared_ptr<commandSequence> sequence = startSequence(scenario & 3, *adapter);

    const unsigned plain = in.next() % 71;
    for (unsigned i = 0; i < plain; ++i) {
        const Z::zelvoSerialCommManagerState state = stateOf(in.next());
        const uint8_t flags = in.next();
        window.queue.add(std::make_shared<serialCommand>(commandText(flags >> 1), state, (flags & 1) != 0));
        checkCap(window.queue);
    }
    if (in.next() & 1)
        window.queue.markHeadSent();

    QByteArray pending;
    const auto quietGapEnds = [&] {
        // What the quiet-gap tick does: everything received, as one text. A tick
        // that read nothing is dropped; one that read bytes is handed on even
        // when framing leaves it empty (a bare line end answers its command).
        if (pending.isEmpty())
            return;
        const QString chunk = replyFraming::normaliseChunk(QString::fromUtf8(pending));
        pending.clear();
        deliver(chunk, *adapter, window);
    };
    while (!in.atEnd()) {
        const uint8_t byte = in.next();
        if (byte != 0xFF) {
            pending.append(char(byte));
            continue;
        }
        const uint8_t control = in.next();
        if (control == 0xFF)
            pending.append(char(0xFF));
        else if (control < 0x40) {
            if (control >= replyFraming::quietGap.count())
                quietGapEnds();
        } else if (control < 0x80)
            window.queue.markHeadSent();
        else if (control < 0xC0)
            window.queue.removeAll();
        else
            adapter->sendSerial(QStringLiteral("IO0 MODE ?"), stateOf(control - 0xC0));
        checkCap(window.queue);
    }
    quietGapEnds();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static int count = *argc;
    static QCoreApplication application(count, *argv);
    MessageBox::setHandler([](const QString &) {});
    openPort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Input in(data, size);
    run(in);
    ExactText::release();
    return 0;
}

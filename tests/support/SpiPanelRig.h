#pragma once

#include "QueuedLines.h"

#include "protocol/serialQueue.h"
#include "protocol/zelvoHostAdapter.h"
#include "ui/main_window/MainWindow.h"
#include "FakeAdapter.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>
#include <utility>
#include <vector>

class QWidget;

// The real main window (built, not opened: no splash, no port scan) set up as
// its Open hook and a connect leave it: the number-entry helper, the SPI combo
// rows, the command queue, and an adapter in IO mode connected through the
// window's own serial port to a fake adapter on a pty. Replies come back the
// program's own way: the port's data event, the 20 ms quiet gap, the framing
// and the reply decoder.
//
// Until startExchange() nothing takes commands off the queue, so a test reads
// exactly what the page queued; after it, the window's sender task writes them
// and fake.lines() shows what went over the wire.
//
//   SpiPanelRig rig;
//   if (!rig.isValid()) GTEST_SKIP();
//   rig.window().btnActivateSPI()->click();
//   rig.takeQueuedTexts();   // {"+MODE 0 SPI", "SPI0 CLK ?", ...}
class SpiPanelRig
{
public:
    using QueuedLine = QueuedLines::Line;

    // `bindAdapter` false leaves the window without an adapter (`zelvo` null).
    explicit SpiPanelRig(bool bindAdapter = true);
    ~SpiPanelRig();
    SpiPanelRig(const SpiPanelRig &) = delete;
    SpiPanelRig &operator=(const SpiPanelRig &) = delete;

    bool isValid() const;
    MainWindow &window() const { return *m_window; }

    // Empties the queue and returns what it held, head first.
    std::vector<QueuedLine> takeQueued();
    QStringList takeQueuedTexts();

    // Starts the window's sender task on the queue (once).
    void startExchange();
    // Runs the event loop until the queue is empty and nothing came over the
    // wire for a while; false when it did not settle in `timeout`.
    bool settle(std::chrono::milliseconds timeout = std::chrono::milliseconds(8000));

    // Lays the page out as the adapter's report of SPI mode does (the SPI
    // groups enabled, the bus pins marked) and forgets what that queued.
    void layOutForSpi();

    // Teaches the fake the answers of an adapter that switches to SPI mode and
    // reports the given settings; every other line gets "-OK".
    void answerAsSpiAdapter();
    // Presses "Activate SPI Mode" with the exchange running and waits until the
    // page is laid out for SPI and the queue has run dry. Then forgets the lines.
    bool activateSpiMode();

    FakeAdapter fake;
    std::shared_ptr<serialQueue> queue = std::make_shared<serialQueue>();
    std::shared_ptr<zelvoHostAdapter> adapter;

private:
    MainWindow *m_window = nullptr;
    bool m_portOpen = false;
};

// Input as the user gives it, delivered to the focused control.
namespace userInput {
// A key press and release; `text` is what the key types.
void press(QWidget *widget, int key, const QString &text = QString());
// Types every character of `text` (digits, letters, blanks).
void type(QWidget *widget, const QString &text);
} // namespace userInput

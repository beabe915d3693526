#pragma once

#include "QueuedLines.h"

#include "protocol/serialQueue.h"
#include "protocol/serialThread.h"
#include "protocol/zelvoHostAdapter.h"
#include "runtime/Serial.h"
#include "ui/main_window/MainWindow.h"
#include "FakeAdapter.h"

#include <QByteArray>
#include <QMetaObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

// The real main window (built, not opened) with a command queue and a bound
// adapter whose serial port is a fake adapter on a pty. Nothing takes commands
// off the queue, so a test reads exactly what the IO rows queued.
//
//   IoPanelRig rig;
//   if (!rig.isValid()) GTEST_SKIP();
//   rig.window().btnSetHighIO(3)->click();
//   rig.takeQueuedTexts();   // {"IO3 VALUE HIGH"}
class IoPanelRig
{
public:
    using QueuedLine = QueuedLines::Line;

    // `bindAdapter` false leaves the window without an adapter (`zelvo` null).
    explicit IoPanelRig(bool bindAdapter = true);
    ~IoPanelRig();
    IoPanelRig(const IoPanelRig &) = delete;
    IoPanelRig &operator=(const IoPanelRig &) = delete;

    bool isValid() const;
    MainWindow &window() const { return *m_window; }

    // Empties the queue and returns what it held, head first.
    std::vector<QueuedLine> takeQueued();
    QStringList takeQueuedTexts();

    // Enables the five rows as an adapter in IO operation mode finds them.
    void enableRows();

    // Runs the real exchange: the sender task writes the queue to the fake
    // adapter, and every reply line read back goes to the adapter's
    // receiveSerial with the window, on the GUI thread (run the event loop).
    // Tests then read what went over the wire from fake.lines().
    void startExchange();

    FakeAdapter fake;
    Serial serial;
    std::shared_ptr<serialQueue> queue = std::make_shared<serialQueue>();
    std::shared_ptr<zelvoHostAdapter> adapter;

private:
    MainWindow *m_window = nullptr;
    std::unique_ptr<serialThread> m_sender;
    QMetaObject::Connection m_pump;
    QByteArray m_partial;
};

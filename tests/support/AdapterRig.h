#pragma once

#include "protocol/serialThread.h"
#include "protocol/zelvoHostAdapter.h"
#include "runtime/Serial.h"
#include "FakeAdapter.h"
#include "FakeWindow.h"

#include <QByteArray>
#include <QMetaObject>

#include <chrono>
#include <memory>
#include <utility>
#include <vector>

// A connected engine over a fake adapter on a pty: the real Serial runtime,
// a FakeWindow with its queue, an adapter whose `usb` is the open port, and
// (on request) the real sender task and a simple reply pump that hands each
// received line to the adapter's receiveSerial.
//
//   AdapterRig rig;                 // port open, nothing running
//   if (!rig.isValid()) GTEST_SKIP();
//   rig.adapter->getOperationMode();   // queued, not written
//   rig.queued();                      // {{"+MODE 0 ?", stateGetOperationMode}}
//   rig.startSender(); rig.startReplyPump();
//   rig.fake.waitForLines(1, 2s);
class AdapterRig
{
public:
    using QueuedLine = std::pair<QString, zelvoHostAdapter::zelvoSerialCommManagerState>;

    AdapterRig();
    ~AdapterRig();

    bool isValid() const;

    FakeAdapter fake;
    Serial serial;
    FakeWindow window;
    std::shared_ptr<zelvoHostAdapter> adapter;
    std::unique_ptr<serialThread> sender;

    // The queue's contents, head first (the queue is left as it was).
    std::vector<QueuedLine> queued();
    QStringList queuedTexts();

    void startSender();
    // Lines read from the port go to adapter->receiveSerial, one line per call,
    // without the line end, on the GUI thread (run the event loop to deliver).
    void startReplyPump();
    QStringList pumpedReplies;
    // When each reply was handed to receiveSerial (just before the call).
    std::vector<std::chrono::steady_clock::time_point> pumpedAt;

private:
    QMetaObject::Connection m_pump;
    QByteArray m_partial;
};

#pragma once

#include "protocol/zelvoHostAdapter.h"
#include "ui/main_window/MainWindow.h"
#include "FakeAdapter.h"

#include <memory>

// The real main window (built, not opened) as Connect leaves it, with its own
// serial port COMPort open on a fake adapter's pty: the real sender task, the
// window's quiet-gap framing and the reply decoder all take part. The port scan
// does not, so no link into the system's port list is needed.
//
//   ConnectedWindowRig rig;
//   if (!rig.isValid()) GTEST_SKIP();
//   rig.fake.on("+MODE 0 ?", FakeAdapter::answer("-MODE 0 IO"));
//   rig.adapter->getOperationMode();   // written by the sender, answered, framed, decoded
class ConnectedWindowRig
{
public:
    ConnectedWindowRig();
    ~ConnectedWindowRig();
    ConnectedWindowRig(const ConnectedWindowRig &) = delete;
    ConnectedWindowRig &operator=(const ConnectedWindowRig &) = delete;

    bool isValid() const;
    MainWindow &window() const { return *m_window; }

    FakeAdapter fake;
    std::shared_ptr<zelvoHostAdapter> adapter;

private:
    MainWindow *m_window = nullptr;
};

#pragma once

#include "QueuedLines.h"

#include "protocol/serialQueue.h"
#include "protocol/zelvoHostAdapter.h"
#include "ui/main_window/MainWindow.h"
#include "FakeAdapter.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

// The real main window (built, not opened) connected to a fake adapter on a pty
// the way Connect leaves it: the window's own serial port open on the fake, the
// adapter bound as `zelvo` and counted as connected, and a command queue.
//
// Until startExchange() nothing takes commands off the queue, so a test reads
// exactly what the page queued. After it, the real sender task writes them and
// the adapter's replies come back through the window's own receive path (data
// event, quiet-gap timer, framing) to the reply decoder and the page.
//
//   I2cPanelRig rig;
//   if (!rig.isValid()) GTEST_SKIP();
//   rig.enterI2CMode();
//   rig.window().btnI2CScan()->click();
//   rig.takeQueuedTexts();   // {"I2C0 SCAN"}
class I2cPanelRig
{
public:
    using QueuedLine = QueuedLines::Line;

    // `bindAdapter` false leaves the window without an adapter (`zelvo` null).
    explicit I2cPanelRig(bool bindAdapter = true);
    ~I2cPanelRig();
    I2cPanelRig(const I2cPanelRig &) = delete;
    I2cPanelRig &operator=(const I2cPanelRig &) = delete;

    bool isValid() const;
    MainWindow &window() const { return *m_window; }

    // Empties the queue and returns what it held, head first.
    std::vector<QueuedLine> takeQueued();
    QStringList takeQueuedTexts();

    // Lays the page out as the adapter's report of I2C mode does and drops the
    // clock query that layout queues.
    void enterI2CMode();
    // Key presses as the user makes them: each character of `text`, one press each.
    static void type(QWidget *widget, const QString &text);
    static void press(QWidget *widget, Qt::Key key);
    // Selects the field's text, types `text` over it and commits it with Return.
    static void commit(enhanceTextField *field, const QString &text);

    // Starts the sender task on the window's port; replies reach the page through the window.
    void startExchange();

    FakeAdapter fake;
    std::shared_ptr<serialQueue> queue = std::make_shared<serialQueue>();
    std::shared_ptr<zelvoHostAdapter> adapter;

private:
    MainWindow *m_window = nullptr;
};

/*
 * Builds a fresh, unopened main window prepared like a connected session for the SPI page: a
 * number-entry helper, the SPI combo rows, a command queue, and an adapter bound in IO mode on the
 * window's own serial port. Tests either read queued commands directly, or call startExchange to
 * let the window's sender write them to the fake, then settle to wait until traffic stops.
 * activateSpiMode chains the canned fake answers, the exchange and the Activate button into one
 * step. userInput sends key presses and releases straight to a widget.
 */
#include "SpiPanelRig.h"

#include "QueuedLines.h"

#include "EventLoopWait.h"

#include "app/numeric_entry/guiUtilities.h"
#include "protocol/serialCommand.h"
#include "protocol/serialThread.h"
#include "runtime/Serial.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QSignalBlocker>

using namespace std::chrono_literals;

SpiPanelRig::SpiPanelRig(bool bindAdapter)
{
    MainWindow::releaseInstance();
    MainWindow::setOpensOnFirstUse(false);
    m_window = &MainWindow::instance();
    m_window->setCommandQueue(queue);
    m_window->setGuiHelper(std::make_shared<guiUtilities>());

    // The rows the Open hook gives the four combo boxes, each on its first row.
    const struct
    {
        comboBox *combo;
        QStringList rows;
    } lists[] = {
        {m_window->cboSPIBitsPerTransfer(), {"8", "16"}},
        {m_window->cboSPIMode(),
         {"Mode 0 (CPOL=0, CPHA=0)", "Mode 1 (CPOL=0, CPHA=1)", "Mode 2 (CPOL=1, CPHA=0)",
          "Mode 3 (CPOL=1, CPHA=1)"}},
        {m_window->cboSPITargetDevicePin(), {"SS0/IO0", "SS1/IO1"}},
        {m_window->cboSPITargetDevicePolarity(), {"Active Low", "Active High"}},
    };
    for (const auto &list : lists) {
        // Blocking signals means filling the rows and selecting the first one emits none of the
        // combo's change signals.
        const QSignalBlocker quiet(list.combo);
        list.combo->addItems(list.rows);
        list.combo->setListIndex(0);
    }

    adapter = std::make_shared<zelvoHostAdapter>(fake.portName(), QStringLiteral("0x1234"));
    if (fake.isValid()) {
        Serial *port = m_window->COMPort();
        port->setPort(fake.portName());
        // isValid checks this flag rather than adapter->usb.
        m_portOpen = port->Open();
        if (m_portOpen)
            adapter->usb = port;
    }
    if (bindAdapter) {
        m_window->zelvoHostAdapters().push_back(adapter);
        m_window->setZelvo(adapter);
        m_window->setConnectedAdapter(1);
        // Connected, the adapter reported IO mode.
        m_window->updateTabsBasedOnMode(QStringLiteral("IO"));
        adapter->operationMode = QStringLiteral("IO");
        // Drops what the IO layout queued, so a test's queue starts empty.
        takeQueued();
    }
}

SpiPanelRig::~SpiPanelRig()
{
    // The window stops its sender task before the queue and the port go.
    MainWindow::releaseInstance();
    MainWindow::setOpensOnFirstUse(true);
}

bool SpiPanelRig::isValid() const
{
    return fake.isValid() && m_portOpen;
}

std::vector<SpiPanelRig::QueuedLine> SpiPanelRig::takeQueued()
{
    return QueuedLines::take(*queue);
}

QStringList SpiPanelRig::takeQueuedTexts()
{
    return QueuedLines::takeTexts(*queue);
}

void SpiPanelRig::startExchange()
{
    if (m_window->commandThread())
        return;
    Serial *port = m_window->COMPort();
    auto sender = std::make_shared<serialThread>(*queue, *port, &port->writeTimeoutCall());
    m_window->setCommandThread(sender);
    sender->Run();
}

bool SpiPanelRig::settle(std::chrono::milliseconds timeout)
{
    QElapsedTimer clock;
    clock.start();
    // Starting at -1 makes the first poll always count as a change and restart the quiet clock.
    int64_t lines = -1;
    QElapsedTimer quiet;
    quiet.start();
    while (clock.elapsed() < timeout.count()) {
        EventLoopWait::run(10ms);
        const int64_t now = fake.lineCount();
        // A new wire line or a non-empty queue restarts the quiet clock, and success needs more
        // than 300 ms with neither. For example, if lines arrive at 0, 50 and 120 ms and the queue
        // is then empty, this returns true at the first poll after about 420 ms.
        if (now != lines || queue->size() != 0) {
            lines = now;
            quiet.restart();
        } else if (quiet.elapsed() > 300) {
            return true;
        }
    }
    // The timeout ran out while lines were still arriving or the queue still held commands.
    return false;
}

void SpiPanelRig::layOutForSpi()
{
    m_window->updateTabsBasedOnMode(QStringLiteral("SPI"));
    adapter->operationMode = QStringLiteral("SPI");
    // Discards whatever the SPI layout queued.
    takeQueued();
}

void SpiPanelRig::answerAsSpiAdapter()
{
    // Each rule answers one exact command line. Together they report SPI mode, CLK 2000000,
    // MSBFIRST order, mode 0, TXBITS 8, and IO0 and IO1 as DOUT.
    fake.on(QStringLiteral("+MODE 0 ?"), FakeAdapter::answer(QStringLiteral("-MODE 0 SPI")));
    fake.on(QStringLiteral("SPI0 CLK ?"), FakeAdapter::answer(QStringLiteral("-SPI0 CLK 2000000")));
    fake.on(QStringLiteral("SPI0 ORDER ?"), FakeAdapter::answer(QStringLiteral("-SPI0 ORDER MSBFIRST")));
    fake.on(QStringLiteral("SPI0 MODE ?"), FakeAdapter::answer(QStringLiteral("-SPI0 MODE 0")));
    fake.on(QStringLiteral("SPI0 TXBITS ?"), FakeAdapter::answer(QStringLiteral("-SPI0 TXBITS 8")));
    fake.on(QStringLiteral("IO0 MODE ?"), FakeAdapter::answer(QStringLiteral("-IO0 MODE DOUT")));
    fake.on(QStringLiteral("IO1 MODE ?"), FakeAdapter::answer(QStringLiteral("-IO1 MODE DOUT")));
}

bool SpiPanelRig::activateSpiMode()
{
    answerAsSpiAdapter();
    startExchange();
    m_window->btnActivateSPI()->click();
    // The button's caption changing to "Deactivate SPI Mode" is taken as the sign that the page
    // switched; this waits up to 8 s for it.
    if (!EventLoopWait::until(
            [this] { return m_window->btnActivateSPI()->text() == QLatin1String("Deactivate SPI Mode"); },
            8s))
        return false;
    // The caption can change while follow-up queries are still in flight, so this also waits for
    // the wire to go quiet.
    if (!settle())
        return false;
    // Clearing what the fake received leaves a test seeing only the lines its own actions cause.
    fake.clearReceived();
    return true;
}

namespace userInput {

// text is what the widget inserts; the empty default sends a bare key with no text.
void press(QWidget *widget, int key, const QString &text)
{
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(widget, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(widget, &up);
}

void type(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        int key = 0;
        // '7' maps to Qt::Key_0 + 7 and 'b' to Qt::Key_A + 1, which is Qt::Key_B. Characters other
        // than digits, letters, space and comma go out with key 0 but still carry their text.
        if (c.isDigit())
            key = Qt::Key_0 + c.digitValue();
        else if (c.isLetter())
            key = Qt::Key_A + (c.toUpper().unicode() - u'A');
        else if (c == u' ')
            key = Qt::Key_Space;
        else if (c == u',')
            key = Qt::Key_Comma;
        press(widget, key, QString(c));
    }
}

} // namespace userInput

#include "ui/connection/connectionController.h"

#include "app/AboutWindow.h"
#include "app/App.h"
#include "app/PinoutWindow.h"
#include "app/ShutdownRoutine.h"
#include "app/SplashWindow.h"
#include "app/numeric_entry/guiUtilities.h"
#include "protocol/serialQueue.h"
#include "protocol/serialThread.h"
#include "protocol/versionSequence.h"
#include "protocol/zelvoHostAdapter.h"
#include "runtime/MessageBox.h"
#include "runtime/Serial.h"
#include "runtime/Text.h"
#include "runtime/Timer.h"
#include "ui/connection/operatingModeLayout.h"
#include "ui/connection/replyFraming.h"
#include "ui/main_window/MainWindow.h"

#include <QSignalBlocker>
#include <QAction>
#include <QDesktopServices>
#include <QUrl>

#include <atomic>
#include <memory>

namespace {

const QString unableToOpen = QStringLiteral("Unable to open serial port, please check connection");
const QString noAdapterFound = QStringLiteral("No Zelvo Host Adapter Found!");
const QString connectCaption = QStringLiteral("Connect");
const QString disconnectCaption = QStringLiteral("Disconnect");
const QString identificationPrefix = QStringLiteral("-ID 0x");

std::atomic<connectionController::Sleeper> &sleeper()
{
    static std::atomic<connectionController::Sleeper> current{&App::SleepCurrentThread};
    return current;
}

void pause(int64_t milliseconds)
{
    sleeper().load()(milliseconds);
}

void log(const QString &text)
{
    App::DebugLog(text);
}

} // namespace

connectionController::connectionController(MainWindow &window) : m_window(window) {}

connectionController::Sleeper connectionController::setSleeper(Sleeper newSleeper)
{
    return sleeper().exchange(newSleeper ? newSleeper : &App::SleepCurrentThread);
}

QString connectionController::supportSiteAddress()
{
    return QStringLiteral("https://support.zelvo.example");
}

QString connectionController::usersGuideAddress()
{
    return supportSiteAddress() + QStringLiteral("/user-guide/using-the-device");
}

// --- Receive framing ---

void connectionController::COMPort_DataAvailable(Serial & /*sender*/)
{
    // Bytes, not characters: a character split between two reads still counts as growth.
    const int64_t length = m_window.COMPort()->BytesAvailable();
    // Nothing new since the last look. The quiet-gap tick stays armed: the port
    // may announce input that an earlier look already counted, and stopping the
    // tick then would leave that input unread until more arrives.
    if (length == m_window.lookAheadLength())
        return;
    stopPollTimer();
    inputGrew(length);
}

void connectionController::pollTimer_Action(Timer & /*sender*/)
{
    // A tick of a gap we gave up (the scan ended, the port was re-bound) has
    // nothing of ours to read.
    if (!m_pollArmed)
        return;
    m_pollArmed = false;

    Serial *port = m_window.COMPort();
    const int64_t length = port->BytesAvailable();
    if (length != m_window.lookAheadLength()) {
        inputGrew(length);
        return;
    }
    m_window.setLookAheadLength(0);
    const QString input = port->ReadAll();
    const QString chunk = replyFraming::normaliseChunk(input);

    if (m_window.connectedAdapter() != 0) {
        const std::shared_ptr<zelvoHostAdapter> adapter = m_window.zelvo();
        if (!adapter) {
            log(QStringLiteral("pollTimer.Action: no adapter for a reply"));
            return;
        }
        // Nothing arrived: handing an empty text on would take the head command
        // off the queue as if it had been answered. A bare line end did arrive,
        // though: it answers its command like any reply, even if framing leaves
        // nothing of it.
        if (input.isEmpty()) {
            log(QStringLiteral("pollTimer.Action: empty chunk dropped"));
            return;
        }
        adapter->receiveSerial(chunk, m_window);
        return;
    }
    if (m_scan != scanState::Probing) {
        log(QStringLiteral("pollTimer.Action: input outside a probe dropped"));
        return;
    }
    identify(chunk);
}

void connectionController::inputGrew(int64_t length)
{
    m_window.setLookAheadLength(length);
    Serial *port = m_window.COMPort();
    if (m_window.connectedAdapter() == 0) {
        if (m_scan == scanState::Probing) {
            if (m_probeClock.elapsed() >= replyFraming::probeTimeLimit.count() ||
                length >= replyFraming::probeByteLimit) {
                abandonProbe();
                return;
            }
            // The time-out counts from the latest arrival.
            m_window.IDTimer()->setMode(Timer::Mode::Off);
            m_window.IDTimer()->setMode(Timer::Mode::Single);
        }
    } else if (const std::shared_ptr<zelvoHostAdapter> adapter = m_window.zelvo()) {
        adapter->cancelWriteTimeout();
    }
    // The length is noted before the poll and the timer armed after it, so a data
    // event raised from within the poll finds nothing new and returns.
    const uint64_t probe = m_probeNumber;
    port->Poll();
    // Input that came in during the poll can end the probe from within it (the
    // caps) and the scan moves on to the next port: a tick armed now would read
    // that port's empty buffer after 20 ms and pass it over as silent.
    if (probe != m_probeNumber)
        return;
    armPollTimer();
}

void connectionController::armPollTimer()
{
    m_pollArmed = true;
    m_window.pollTimer()->setMode(Timer::Mode::Off);
    m_window.pollTimer()->setMode(Timer::Mode::Single);
}

void connectionController::stopPollTimer()
{
    m_pollArmed = false;
    m_window.pollTimer()->setMode(Timer::Mode::Off);
}

// --- Port scan ---

void connectionController::updateDeviceList(int64_t portIndex)
{
    // Ports that are passed over lead straight to the next one, within this call.
    for (int64_t index = portIndex;; ++index) {
        m_window.setPortIndex(index);
        if (index == 0) {
            m_window.setConnectedAdapter(0);
            m_window.COMPort()->Close();
            m_window.cboHostAdapterList()->clear();
            m_window.cboHostAdapterList()->setText(QString());
            m_window.zelvoHostAdapters().clear();
            m_window.setZelvo(nullptr);
            // Nothing of an earlier scan or connection may act on the new one.
            endScan();
        }

        if (Serial::portCount() == 0) {
            m_scan = scanState::Idle;
            ++m_probeNumber;
            m_window.IDTimer()->setMode(Timer::Mode::Off);
            // The ports may have gone while one was being probed: an idle scan holds none open.
            m_window.COMPort()->Close();
            MessageBox::show(noAdapterFound);
            return;
        }

        if (index < Serial::portCount()) {
            Serial *port = m_window.COMPort();
            port->Close();
            const QString name = Serial::portName(index);
            port->setPort(name);
            if (!name.isEmpty() && Serial::isCandidatePortName(name) && port->Open()) {
                m_window.setZelvoID(QStringLiteral("\\n"));
                m_scan = scanState::Probing;
                ++m_probeNumber;
                m_probeClock.start();
                port->Write(QStringLiteral("+ID ?\r\n"));
                m_window.IDTimer()->setMode(Timer::Mode::Single);
                return;
            }
            continue;
        }

        // Past the last port: the scan ends.
        m_scan = scanState::Idle;
        ++m_probeNumber;
        m_window.IDTimer()->setMode(Timer::Mode::Off);
        if (m_window.cboHostAdapterList()->count() > 0) {
            m_window.cboHostAdapterList()->setListIndex(0);
            m_window.btnConnDisconn()->setEnabled(true);
        }
        m_window.COMPort()->Close();
        m_window.setZelvo(nullptr);
        return;
    }
}

void connectionController::IDTimer_Action(Timer & /*sender*/)
{
    // A tick left over from a probe that has already ended changes nothing.
    if (m_scan != scanState::Probing || m_window.connectedAdapter() != 0)
        return;
    m_window.setZelvoID(QStringLiteral("invalid"));
    updateDeviceList(m_window.portIndex() + 1);
}

void connectionController::identify(const QString &chunk)
{
    m_window.IDTimer()->setMode(Timer::Mode::Off);
    if (!chunk.startsWith(identificationPrefix, Qt::CaseInsensitive)) {
        updateDeviceList(m_window.portIndex() + 1);
        return;
    }
    // From the fourth character on: the blank after "-ID" and anything that came
    // after the reply in the same chunk stay in it.
    const QString id = Text::Mid(chunk, 4);
    const QString name = m_window.COMPort()->port();
    m_window.setZelvoID(id);
    auto adapter = std::make_shared<zelvoHostAdapter>(name, id);
    m_window.setZelvo(adapter);
    m_window.zelvoHostAdapters().push_back(adapter);
    m_window.btnConnDisconn()->setEnabled(true);
    m_window.cboHostAdapterList()->addItem(name + QStringLiteral(" -") + id);
    m_window.cboHostAdapterList()->setEnabled(true);
    updateDeviceList(m_window.portIndex() + 1);
}

void connectionController::abandonProbe()
{
    log(QStringLiteral("updateDeviceList: probe of ") + m_window.COMPort()->port() +
        QStringLiteral(" ended, the device does not stop sending"));
    m_window.IDTimer()->setMode(Timer::Mode::Off);
    stopPollTimer();
    m_window.setLookAheadLength(0);
    m_window.COMPort()->ReadAll();
    m_window.setZelvoID(QStringLiteral("invalid"));
    updateDeviceList(m_window.portIndex() + 1);
}

void connectionController::endScan()
{
    m_scan = scanState::Idle;
    ++m_probeNumber;
    m_window.IDTimer()->setMode(Timer::Mode::Off);
    stopPollTimer();
    m_window.setLookAheadLength(0);
}

// --- Connect, disconnect and the Device page ---

void connectionController::btnConnDisconn_Action(QPushButton &sender)
{
    if (sender.text() == connectCaption) {
        connectSelected(sender);
        return;
    }
    disconnectAdapter(QString());
}

void connectionController::connectSelected(QPushButton &button)
{
    comboBox *list = m_window.cboHostAdapterList();
    if (list->currentIndex() < 0)
        list->setListIndex(0);
    const int64_t position = list->currentIndex() + 1;
    auto &adapters = m_window.zelvoHostAdapters();
    if (position < 1 || position > static_cast<int64_t>(adapters.size())) {
        log(QStringLiteral("btnConnDisconn.Action: no adapter listed"));
        return;
    }

    // The connection needs the port to itself: a probe still running would
    // re-bind it, and its late reply would be taken for the adapter's.
    endScan();
    m_window.COMPort()->Close();

    button.setText(disconnectCaption);
    list->setEnabled(false);
    m_window.btnRefresh()->setEnabled(false);
    m_window.setZelvo(nullptr);
    const std::shared_ptr<zelvoHostAdapter> adapter = adapters[static_cast<size_t>(position - 1)];
    m_window.setZelvo(adapter);
    m_window.setConnectedAdapter(position);

    if (!adapter->connect(m_window.COMPort())) {
        // Staying on "Disconnect" over a port that never opened would tell the
        // user they are connected; say so and go back to looking for adapters.
        MessageBox::show(unableToOpen);
        log(QStringLiteral("btnConnDisconn.Action: ERROR = ") + unableToOpen);
        adapter->disconnect(QString(), m_window);
        return;
    }

    auto sequence = std::make_shared<versionSequence>();
    adapter->activeSequence = sequence;
    sequence->beginSequence();

    m_window.sldrRed()->setValue(0);
    m_window.sldrGreen()->setValue(0);
    m_window.sldrBlue()->setValue(0);
}

void connectionController::disconnectAdapter(const QString &finalCommand)
{
    // Held here: the new scan at the end of the disconnect lets the window drop it.
    const std::shared_ptr<zelvoHostAdapter> adapter = m_window.zelvo();
    if (!adapter) {
        updateTabsBasedOnMode(QStringLiteral("DISCONNECT"));
        disconnect(0);
        return;
    }
    adapter->disconnect(finalCommand, m_window);
}

void connectionController::disconnect(int64_t delayMs)
{
    m_window.btnConnDisconn()->setText(connectCaption);
    m_window.btnConnDisconn()->setEnabled(false);
    m_window.btnRefresh()->setEnabled(true);
    m_window.txtFWVersion()->setText(QString());
    m_window.txtHWVersion()->setText(QString());
    if (serialQueue *queue = m_window.commandQueue())
        queue->removeAll();
    m_window.lblModeFooter()->setText(QStringLiteral("Mode: Disconnected"));
    pause(delayMs);
    updateDeviceList(0);
}

void connectionController::btnRefresh_Action(QPushButton & /*sender*/)
{
    m_window.btnConnDisconn()->setEnabled(false);
    updateDeviceList(0);
}

void connectionController::btnExit_Action(QPushButton & /*sender*/)
{
    ShutdownRoutine::quit();
}

bool connectionController::cboHostAdapterList_KeyDown(comboBox & /*sender*/, const QString & /*key*/)
{
    // A row can only be picked from the list; its text is never typed.
    return true;
}

void connectionController::tabMain_Change(tabPanel &sender)
{
    const int page = sender.currentIndex();
    log(QStringLiteral("tabMain.Change: ActiveTab = ") + sender.tabText(page));
    const std::shared_ptr<zelvoHostAdapter> adapter = m_window.zelvo();
    if (adapter && m_window.connectedAdapter() != 0)
        adapter->getOperationMode();
}

namespace {
void sendLedColour(MainWindow &window)
{
    const std::shared_ptr<zelvoHostAdapter> adapter = window.zelvo();
    if (!adapter)
        return;
    adapter->setLEDRGB(window.sldrRed()->value(), window.sldrGreen()->value(), window.sldrBlue()->value());
}
} // namespace

void connectionController::sldrRed_ValueChanged(QSlider & /*sender*/)
{
    sendLedColour(m_window);
}

void connectionController::sldrGreen_ValueChanged(QSlider & /*sender*/)
{
    sendLedColour(m_window);
}

void connectionController::sldrBlue_ValueChanged(QSlider & /*sender*/)
{
    sendLedColour(m_window);
}

void connectionController::btnReset_Action(QPushButton & /*sender*/)
{
    if (m_window.zelvo())
        disconnectAdapter(QStringLiteral("+RESET"));
}

void connectionController::btnBtldr_Action(QPushButton & /*sender*/)
{
    if (m_window.zelvo())
        disconnectAdapter(QStringLiteral("+BTLDR"));
}

// --- Operating-mode layout ---

void connectionController::updateTabsBasedOnMode(const QString &mode)
{
    operatingModeLayout::apply(m_window, mode);
}

void connectionController::enableHelpTags(bool enable)
{
    m_window.btnActivateI2C()->setToolTip(
        enable ? QStringLiteral("Clicking this button will place the host adapter into I2C Mode.")
               : QString());
}

// --- Open and close ---

void connectionController::Event_Open()
{
    m_window.setGuiHelper(std::make_shared<guiUtilities>());
    m_window.setWindowTitle(QStringLiteral("Zelvo Host Adapter - V%1.%2.%3")
                                .arg(App::MajorVersion)
                                .arg(App::MinorVersion)
                                .arg(App::BugVersion));
    enableHelpTags(false);

    const struct
    {
        comboBox *combo;
        QStringList rows;
    } spiLists[] = {
        {m_window.cboSPIBitsPerTransfer(), {QStringLiteral("8"), QStringLiteral("16")}},
        {m_window.cboSPIMode(),
         {QStringLiteral("Mode 0 (CPOL=0, CPHA=0)"), QStringLiteral("Mode 1 (CPOL=0, CPHA=1)"),
          QStringLiteral("Mode 2 (CPOL=1, CPHA=0)"), QStringLiteral("Mode 3 (CPOL=1, CPHA=1)")}},
        {m_window.cboSPITargetDevicePin(), {QStringLiteral("SS0/IO0"), QStringLiteral("SS1/IO1")}},
        {m_window.cboSPITargetDevicePolarity(),
         {QStringLiteral("Active Low"), QStringLiteral("Active High")}},
    };
    for (const auto &list : spiLists) {
        // Filling a combo selects its first row: that is no user's choice to send.
        const QSignalBlocker quiet(list.combo);
        for (const QString &row : list.rows)
            list.combo->addItem(row);
        list.combo->setListIndex(0);
    }

    listBox *log = m_window.lstI2CTransactionLog();
    log->setColumnCount(5);
    log->setColumnWidths(QStringLiteral("150, 44,40,40,*"));
    log->setColumnsResizable(true);
    log->setGridLines(true, true);
    log->setHasHeading(true);
    log->setHeadings({QStringLiteral("Time"), QStringLiteral("Addr"), QStringLiteral("R/W"),
                      QStringLiteral("Len"), QStringLiteral("Data")});

    updateTabsBasedOnMode(QStringLiteral("DISCONNECT"));

    m_window.hide();
    showSplash();
    m_window.show();

    startCommandSender();
    updateDeviceList(0);
}

void connectionController::showSplash()
{
    // Returns once the splash has closed (after its time, or a key or click).
    SplashWindow::instance()->showModal();
}

void connectionController::startCommandSender()
{
    if (m_window.commandQueue())
        return;
    auto queue = std::make_shared<serialQueue>();
    m_window.setCommandQueue(queue);
    Serial *port = m_window.COMPort();
    auto sender = std::make_shared<serialThread>(*queue, *port, &port->writeTimeoutCall());
    m_window.setCommandThread(sender);
    sender->Run();
    // Every way out of the program waits here for the sender to finish, as long
    // as the window (and with it the task) still exists.
    std::weak_ptr<serialThread> task = sender;
    ShutdownRoutine::setSenderJoiner([task] {
        if (const auto running = task.lock())
            running->join();
    });
}

void connectionController::Event_Close()
{
    ShutdownRoutine::run();
    pause(25);
}

// --- Menus and Help ---

void connectionController::AddMenuHandlers()
{
    const struct
    {
        QAction *item;
        bool (connectionController::*handler)();
    } bindings[] = {
        {m_window.HelpAbout(), &connectionController::_HelpAbout_Action},
        {m_window.HelpCustomerSupport(), &connectionController::_HelpCustomerSupport_Action},
        {m_window.HelpPinout(), &connectionController::_HelpPinout_Action},
        {m_window.HelpUsersGuide(), &connectionController::_HelpUsersGuide_Action},
    };
    for (const auto &binding : bindings) {
        const auto handler = binding.handler;
        QObject::connect(binding.item, &QAction::triggered, &m_window,
                         [this, handler] { (this->*handler)(); });
    }
}

namespace {
// Shows a Help window, or brings the one already open forward: out of the
// taskbar when minimised, in front of the main window and active.
void bringForward(QWidget *window)
{
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}
} // namespace

bool connectionController::_HelpAbout_Action()
{
    bringForward(AboutWindow::instance(&m_window));
    return true;
}

bool connectionController::_HelpCustomerSupport_Action()
{
    QDesktopServices::openUrl(QUrl(supportSiteAddress()));
    return true;
}

bool connectionController::_HelpPinout_Action()
{
    bringForward(PinoutWindow::instance(&m_window));
    return true;
}

bool connectionController::_HelpUsersGuide_Action()
{
    QDesktopServices::openUrl(QUrl(usersGuideAddress()));
    return true;
}

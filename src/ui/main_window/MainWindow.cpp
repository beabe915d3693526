/*
 * Builds and routes the single main window, which is made lazily on first use from compiled form
 * records. Construction lays out the content area, builds every control through formBuilder with
 * hooks for numeric fields, IO set members and event binding, and then adds the menu handlers.
 * Each bound event is looked up by name in one static table and wrapped, so the sender's type is
 * checked, the call is counted and an optional observer is told. Handlers and window methods
 * forward to one of four helpers: connection, IO pins, I2C or SPI. The IO pin handlers first
 * resolve the sender's pin through the control registry. A few calls write named controls
 * directly.
 */
#include "ui/main_window/MainWindow.h"

#include "app/App.h"
#include "app/MainMenuBar.h"
#include "app/numeric_entry/enhanceTextField.h"
#include "app/numeric_entry/guiUtilities.h"
#include "protocol/serialQueue.h"
#include "protocol/serialThread.h"
#include "protocol/zelvoHostAdapter.h"
#include "runtime/Serial.h"
#include "runtime/Timer.h"
#include "runtime/gui/anchorLayout.h"
#include "runtime/gui/comboBox.h"
#include "runtime/gui/listBox.h"
#include "runtime/gui/tabPanel.h"
#include "runtime/gui/textArea.h"
#include "ui/bus_panels/i2cPanel.h"
#include "ui/bus_panels/spiPanel.h"
#include "ui/connection/connectionController.h"
#include "ui/io_panel/ioControlSets.h"
#include "ui/io_panel/ioPinPanel.h"
#include "ui/main_window/mainWindowForm.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

#include <type_traits>
#include <utility>

namespace {
// The window made by instance(); the destructor clears it when the destroyed window is this one.
MainWindow *theInstance = nullptr;
// Only read when instance() first makes the window; setOpensOnFirstUse must run before that call
// to have any effect.
bool opensOnFirstUse = true;

// Gives a handler's sender type and whether it takes a key. Only the two shapes specialized below
// exist, so bound() fails to compile for any other handler signature.
template <class M> struct handlerTraits;
template <class S> struct handlerTraits<void (MainWindow::*)(S &)>
{
    using sender = S;
    static constexpr bool takesKey = false;
};
template <class S> struct handlerTraits<bool (MainWindow::*)(S &, const QString &)>
{
    using sender = S;
    static constexpr bool takesKey = true;
};
} // namespace

// --- The single instance ---

MainWindow &MainWindow::instance()
{
    // Creates the window on the first call only; every later call returns the same window until
    // releaseInstance.
    if (!theInstance) {
        theInstance = new MainWindow;
        // Registered before show() and Event_Open run, so anything they reach through
        // adapterWindow::current already finds this window.
        adapterWindow::setCurrent(theInstance);
        if (opensOnFirstUse) {
            theInstance->show();
            theInstance->Event_Open();
        }
    }
    return *theInstance;
}

void MainWindow::setOpensOnFirstUse(bool opens)
{
    opensOnFirstUse = opens;
}

void MainWindow::releaseInstance()
{
    // The destructor resets theInstance, so the next instance() builds a fresh window. Deleting
    // when none exists deletes null and does nothing.
    delete theInstance;
}

MainWindow *MainWindow::existingInstance()
{
    return theInstance;
}

// The helpers are made in the member initializers, before the body runs, so the controls and menu
// handlers built below can forward to them.
MainWindow::MainWindow()
    : m_connection(std::make_unique<connectionController>(*this)),
      m_ioPanel(std::make_unique<ioPinPanel>(*this)), m_i2cPanel(std::make_unique<i2cPanel>(*this)),
      m_spiPanel(std::make_unique<spiPanel>(*this))
{
    // Order matters: Layout makes the central content widget that CreateControls builds into and
    // sets the menu bar, and AddMenuHandlers runs last.
    Layout();
    CreateControls();
    AddMenuHandlers();
}

MainWindow::~MainWindow()
{
    // Unregisters only if this window is still current, so a newer current window is left alone.
    if (adapterWindow::current() == this)
        adapterWindow::setCurrent(nullptr);
    if (theInstance == this)
        theInstance = nullptr;
    // The adapter references and the list of adapters are dropped before the command thread and
    // queue are torn down.
    m_zelvo.reset();
    m_zelvoHostAdapters.clear();
    m_zelvoID.clear();
    // The sender task works on the queue: stop it before the queue goes.
    m_commandThread.reset();
    m_commandQueue.reset();
    // Reset last, after everything that sends through the queue is gone.
    m_guiHelper.reset();
}

// --- Building ---

void MainWindow::Layout()
{
    // The window's form record is compile-time data, so every size and flag below is fixed at
    // build time.
    constexpr auto record = mainWindowForm::window;
    setMenuBar(MainMenuBar::instance());
    menuBar()->setVisible(record.menuBarVisible);
    setWindowTitle(QString::fromUtf8(record.title));
    // Title and system menu are always set; each title-bar button is added only when the record
    // asks for it.
    Qt::WindowFlags flags = Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint;
    if (record.closeButton)
        flags |= Qt::WindowCloseButtonHint;
    if (record.minimizeButton)
        flags |= Qt::WindowMinimizeButtonHint;
    if (record.maximizeButton)
        flags |= Qt::WindowMaximizeButtonHint;
    setWindowFlags(flags);

    // The sizes are those of the content area, below the menu bar.
    auto *content = new QWidget(this);
    content->setObjectName(QStringLiteral("content"));
    content->setMinimumSize(record.minWidth, record.minHeight);
    content->setMaximumSize(record.maxWidth, record.maxHeight);
    setCentralWidget(content);
    // Starts the content at the form's design size, which must lie within the limits set above.
    content->resize(record.width, record.height);
    // Activating the layout first makes the size hints below take in the menu bar and the
    // content's minimum.
    layout()->activate();
    // The window takes its size hint, grown to at least its minimum size hint.
    resize(sizeHint().expandedTo(minimumSizeHint()));
}

void MainWindow::CreateControls()
{
    constexpr auto record = mainWindowForm::window;
    QWidget &content = *centralWidget();
    // Made with the form's design width and height, inside the content widget built by Layout.
    m_layout = new anchorLayout(content, QSize(record.width, record.height), this);

    formBuilder::hooks hooks;
    // Every control the builder makes through this hook is an enhanceTextField, whatever the
    // record describes.
    hooks.make = [](const controlRecord &, QWidget &container) -> QObject * {
        return new enhanceTextField(&container);
    };
    // IO set members are made as their set's own type, so pinOf can later confirm membership; a
    // record name that is no set gives null.
    hooks.makeMember = [](const controlRecord &record, QWidget &container) -> QObject * {
        return ioControlSets::make(QString::fromUtf8(record.name), record.index, container);
    };
    // Claims only KeyDown and ApplyValue on enhanceTextField controls and returns false for every
    // other control or event.
    hooks.bind = [](QObject &control, eventKind event, formBuilder::fire fire) {
        auto *field = qobject_cast<enhanceTextField *>(&control);
        if (!field)
            return false;
        if (event == eventKind::KeyDown) {
            // The handler's result goes back to the field as the key handler's result.
            field->setKeyDownHandler([fire](enhanceTextField *, const QString &key) { return fire(key); });
            return true;
        }
        if (event == eventKind::ApplyValue) {
            // ApplyValue carries no key, so the handler gets an empty string. The field is the
            // connection's context object, so the connection ends with the field.
            QObject::connect(field, &enhanceTextField::ApplyValue, field, [fire] { fire(QString()); });
            return true;
        }
        return false;
    };
    // Handler names in the bindings are resolved through the table in handlerNamed; this must stay
    // alive while the bound handlers can fire.
    hooks.resolve = [this](const QString &name) { return handlerNamed(name); };

    // The builder is local and lives only for this build; the registry and layout it fills are the
    // window's members.
    formBuilder builder(content, m_registry, *m_layout, std::move(hooks));
    builder.build(mainWindowForm::controls(), mainWindowForm::bindings());
}

// Wraps a handler member so it can be called with any QObject and a key string.
template <auto Method> formBuilder::handler MainWindow::bound()
{
    using traits = handlerTraits<decltype(Method)>;
    using sender = typename traits::sender;
    return [this](QObject &from, const QString &key) -> bool {
        // A sender that is not of the handler's declared type is logged and answered with false;
        // the handler is not called.
        auto *typed = dynamic_cast<sender *>(&from);
        if (!typed) {
            App::DebugLog(QStringLiteral("MainWindow: event from an unexpected control ") +
                          from.objectName());
            return false;
        }
        // Counts only calls that reach a handler, not rejected senders.
        ++m_handlerCalls;
        if constexpr (traits::takesKey) {
            return (this->*Method)(*typed, key);
        } else {
            (this->*Method)(*typed);
            // A handler without a key always reports false to the caller.
            return false;
        }
    };
}

formBuilder::handler MainWindow::handlerNamed(const QString &name)
{
    using maker = formBuilder::handler (MainWindow::*)();
    // Built once on first use. The names must match the binding names in mainWindowForm exactly,
    // and a handler missing here is not bound by name.
    static const std::pair<const char *, maker> handlers[] = {
        {"COMPort_DataAvailable", &MainWindow::bound<&MainWindow::COMPort_DataAvailable>},
        {"btnExit_Action", &MainWindow::bound<&MainWindow::btnExit_Action>},
        {"btnConnDisconn_Action", &MainWindow::bound<&MainWindow::btnConnDisconn_Action>},
        {"btnRefresh_Action", &MainWindow::bound<&MainWindow::btnRefresh_Action>},
        {"cboHostAdapterList_KeyDown", &MainWindow::bound<&MainWindow::cboHostAdapterList_KeyDown>},
        {"tabMain_Change", &MainWindow::bound<&MainWindow::tabMain_Change>},
        {"sldrRed_ValueChanged", &MainWindow::bound<&MainWindow::sldrRed_ValueChanged>},
        {"sldrGreen_ValueChanged", &MainWindow::bound<&MainWindow::sldrGreen_ValueChanged>},
        {"sldrBlue_ValueChanged", &MainWindow::bound<&MainWindow::sldrBlue_ValueChanged>},
        {"btnReset_Action", &MainWindow::bound<&MainWindow::btnReset_Action>},
        {"btnBtldr_Action", &MainWindow::bound<&MainWindow::btnBtldr_Action>},
        {"btnI2CClearLog_Action", &MainWindow::bound<&MainWindow::btnI2CClearLog_Action>},
        {"btnI2CSaveLog_Action", &MainWindow::bound<&MainWindow::btnI2CSaveLog_Action>},
        {"btnSetHighIO_Action", &MainWindow::bound<&MainWindow::btnSetHighIO_Action>},
        {"btnSetLowIO_Action", &MainWindow::bound<&MainWindow::btnSetLowIO_Action>},
        {"btnUpdateValueIO_Action", &MainWindow::bound<&MainWindow::btnUpdateValueIO_Action>},
        {"sldOutValueIO_ValueChanged", &MainWindow::bound<&MainWindow::sldOutValueIO_ValueChanged>},
        {"sldPWMDutyIO_ValueChanged", &MainWindow::bound<&MainWindow::sldPWMDutyIO_ValueChanged>},
        {"sldPWMFreqIO_ValueChanged", &MainWindow::bound<&MainWindow::sldPWMFreqIO_ValueChanged>},
        {"cboModeIO_KeyDown", &MainWindow::bound<&MainWindow::cboModeIO_KeyDown>},
        {"cboModeIO_Change", &MainWindow::bound<&MainWindow::cboModeIO_Change>},
        {"btnActivateI2C_Action", &MainWindow::bound<&MainWindow::btnActivateI2C_Action>},
        {"rdoI2CPullUpsDisabled_Action", &MainWindow::bound<&MainWindow::rdoI2CPullUpsDisabled_Action>},
        {"rdoI2CPullUpsEnabled_Action", &MainWindow::bound<&MainWindow::rdoI2CPullUpsEnabled_Action>},
        {"txtI2CClockFreqKHz_KeyDown", &MainWindow::bound<&MainWindow::txtI2CClockFreqKHz_KeyDown>},
        {"txtI2CClockFreqKHz_ApplyValue", &MainWindow::bound<&MainWindow::txtI2CClockFreqKHz_ApplyValue>},
        {"txtI2CTargetDeviceAddress_KeyDown",
         &MainWindow::bound<&MainWindow::txtI2CTargetDeviceAddress_KeyDown>},
        {"txtI2CTargetDeviceAddress_ApplyValue",
         &MainWindow::bound<&MainWindow::txtI2CTargetDeviceAddress_ApplyValue>},
        {"btnI2CScan_Action", &MainWindow::bound<&MainWindow::btnI2CScan_Action>},
        {"txtI2CBytesToRead_KeyDown", &MainWindow::bound<&MainWindow::txtI2CBytesToRead_KeyDown>},
        {"txtI2CBytesToRead_ApplyValue", &MainWindow::bound<&MainWindow::txtI2CBytesToRead_ApplyValue>},
        {"btnI2CReadBytes_Action", &MainWindow::bound<&MainWindow::btnI2CReadBytes_Action>},
        {"btnI2CWriteBytes_Action", &MainWindow::bound<&MainWindow::btnI2CWriteBytes_Action>},
        {"txtI2CWriteBytes_KeyDown", &MainWindow::bound<&MainWindow::txtI2CWriteBytes_KeyDown>},
        {"txtI2CWriteBytes_TextChange", &MainWindow::bound<&MainWindow::txtI2CWriteBytes_TextChange>},
        {"txtI2CReadRegisterAddress_KeyDown",
         &MainWindow::bound<&MainWindow::txtI2CReadRegisterAddress_KeyDown>},
        {"txtI2CReadRegisterAddress_ApplyValue",
         &MainWindow::bound<&MainWindow::txtI2CReadRegisterAddress_ApplyValue>},
        {"btnI2CReadRegister_Action", &MainWindow::bound<&MainWindow::btnI2CReadRegister_Action>},
        {"txtI2CReadRegBytesToRead_KeyDown",
         &MainWindow::bound<&MainWindow::txtI2CReadRegBytesToRead_KeyDown>},
        {"txtI2CReadRegBytesToRead_ApplyValue",
         &MainWindow::bound<&MainWindow::txtI2CReadRegBytesToRead_ApplyValue>},
        {"btnActivateSPI_Action", &MainWindow::bound<&MainWindow::btnActivateSPI_Action>},
        {"txtSPIClockFreqKHz_KeyDown", &MainWindow::bound<&MainWindow::txtSPIClockFreqKHz_KeyDown>},
        {"txtSPIClockFreqKHz_ApplyValue", &MainWindow::bound<&MainWindow::txtSPIClockFreqKHz_ApplyValue>},
        {"rdoSPILSBFirst_Action", &MainWindow::bound<&MainWindow::rdoSPILSBFirst_Action>},
        {"rdoSPIMSBFirst_Action", &MainWindow::bound<&MainWindow::rdoSPIMSBFirst_Action>},
        {"cboSPIBitsPerTransfer_Change", &MainWindow::bound<&MainWindow::cboSPIBitsPerTransfer_Change>},
        {"cboSPIMode_Change", &MainWindow::bound<&MainWindow::cboSPIMode_Change>},
        {"cboSPITargetDevicePin_Change", &MainWindow::bound<&MainWindow::cboSPITargetDevicePin_Change>},
        {"cboSPITargetDevicePolarity_Change",
         &MainWindow::bound<&MainWindow::cboSPITargetDevicePolarity_Change>},
        {"txtSPITransfer_KeyDown", &MainWindow::bound<&MainWindow::txtSPITransfer_KeyDown>},
        {"btnSPITransfer_Action", &MainWindow::bound<&MainWindow::btnSPITransfer_Action>},
        {"btnSPITransferClear_Action", &MainWindow::bound<&MainWindow::btnSPITransferClear_Action>},
        {"btnSPISaveLog_Action", &MainWindow::bound<&MainWindow::btnSPISaveLog_Action>},
        {"btnSPIClearLog_Action", &MainWindow::bound<&MainWindow::btnSPIClearLog_Action>},
        {"IDTimer_Action", &MainWindow::bound<&MainWindow::IDTimer_Action>},
        {"pollTimer_Action", &MainWindow::bound<&MainWindow::pollTimer_Action>},
    };
    // A linear scan over the table; the first equal name is used.
    for (const auto &[handlerName, make] : handlers) {
        if (name != QLatin1String(handlerName))
            continue;
        // Each lookup makes a new handler capturing this window.
        formBuilder::handler handler = (this->*make)();
        // The observer is read at each call, not at lookup, so one set after building still sees
        // every event, by handler name.
        return [this, name, handler](QObject &sender, const QString &key) {
            if (m_handlerObserver)
                m_handlerObserver(name);
            return handler(sender, key);
        };
    }
    // An unknown name gives an empty handler.
    return {};
}

// Gives the sender's pin only if the registry knows it under exactly `set`, its index lies in [0,
// setSize) and it was made as that set's type; otherwise it logs and returns -1. For example,
// member 2 of btnSetHighIO gives 2, and the same button checked against "btnSetLowIO" gives -1.
int64_t MainWindow::pinOf(const QObject &sender, const char *set) const
{
    QString name;
    int64_t index = 0;
    // The && chain stops at the first failed check, so name and index are read only after locate
    // succeeds.
    if (m_registry.locate(&sender, &name, &index) && name == QLatin1String(set) && index >= 0 &&
        index < mainWindowForm::setSize && ioControlSets::isMemberOf(sender, name))
        return index;
    App::DebugLog(QStringLiteral("MainWindow: ") + sender.objectName() + QStringLiteral(" is no member of ") +
                  QLatin1String(set));
    return -1;
}

QMenu *MainWindow::menuNamed(const char *name) const
{
    if (QMenu *found = menuBar()->findChild<QMenu *>(QLatin1String(name)))
        return found;
    // A missing name throws rather than returning null, so callers get either a menu or an
    // exception.
    throw std::out_of_range(std::string("no menu ") + name);
}

QAction *MainWindow::menuItemNamed(const char *name) const
{
    if (QAction *found = menuBar()->findChild<QAction *>(QLatin1String(name)))
        return found;
    // Like menuNamed: a missing item throws std::out_of_range.
    throw std::out_of_range(std::string("no menu item ") + name);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // Event_Close runs before the base class handles the close event.
    Event_Close();
    QMainWindow::closeEvent(event);
}

// --- Event handlers ---

void MainWindow::COMPort_DataAvailable(Serial &sender)
{
    // The connection, Help menu, tab and RGB slider handlers all forward to the connection
    // controller unchanged.
    m_connection->COMPort_DataAvailable(sender);
}

void MainWindow::btnExit_Action(QPushButton &sender)
{
    m_connection->btnExit_Action(sender);
}

void MainWindow::btnConnDisconn_Action(QPushButton &sender)
{
    m_connection->btnConnDisconn_Action(sender);
}

void MainWindow::btnRefresh_Action(QPushButton &sender)
{
    m_connection->btnRefresh_Action(sender);
}

bool MainWindow::cboHostAdapterList_KeyDown(comboBox &sender, const QString &key)
{
    return m_connection->cboHostAdapterList_KeyDown(sender, key);
}

void MainWindow::tabMain_Change(tabPanel &sender)
{
    m_connection->tabMain_Change(sender);
}

void MainWindow::sldrRed_ValueChanged(QSlider &sender)
{
    m_connection->sldrRed_ValueChanged(sender);
}

void MainWindow::sldrGreen_ValueChanged(QSlider &sender)
{
    m_connection->sldrGreen_ValueChanged(sender);
}

void MainWindow::sldrBlue_ValueChanged(QSlider &sender)
{
    m_connection->sldrBlue_ValueChanged(sender);
}

void MainWindow::btnReset_Action(QPushButton &sender)
{
    m_connection->btnReset_Action(sender);
}

void MainWindow::btnBtldr_Action(QPushButton &sender)
{
    m_connection->btnBtldr_Action(sender);
}

void MainWindow::btnI2CClearLog_Action(QPushButton &sender)
{
    // I2C and SPI handlers forward the sender itself; the panels work on the control directly.
    m_i2cPanel->btnI2CClearLog_Action(sender);
}

void MainWindow::btnI2CSaveLog_Action(QPushButton &sender)
{
    m_i2cPanel->btnI2CSaveLog_Action(sender);
}

void MainWindow::btnSetHighIO_Action(QPushButton &sender)
{
    // A sender that is no member of the set has pin -1, and the event is dropped.
    const int64_t pin = pinOf(sender, "btnSetHighIO");
    if (pin >= 0)
        m_ioPanel->btnSetHighIO_Action(pin);
}

void MainWindow::btnSetLowIO_Action(QPushButton &sender)
{
    const int64_t pin = pinOf(sender, "btnSetLowIO");
    if (pin >= 0)
        m_ioPanel->btnSetLowIO_Action(pin);
}

void MainWindow::btnUpdateValueIO_Action(QPushButton &sender)
{
    const int64_t pin = pinOf(sender, "btnUpdateValueIO");
    if (pin >= 0)
        m_ioPanel->btnUpdateValueIO_Action(pin);
}

void MainWindow::sldOutValueIO_ValueChanged(QSlider &sender)
{
    const int64_t pin = pinOf(sender, "sldOutValueIO");
    if (pin >= 0)
        m_ioPanel->sldOutValueIO_ValueChanged(pin);
}

void MainWindow::sldPWMDutyIO_ValueChanged(QSlider &sender)
{
    const int64_t pin = pinOf(sender, "sldPWMDutyIO");
    if (pin >= 0)
        m_ioPanel->sldPWMDutyIO_ValueChanged(pin);
}

void MainWindow::sldPWMFreqIO_ValueChanged(QSlider &sender)
{
    const int64_t pin = pinOf(sender, "sldPWMFreqIO");
    if (pin >= 0)
        m_ioPanel->sldPWMFreqIO_ValueChanged(pin);
}

bool MainWindow::cboModeIO_KeyDown(comboBox &sender, const QString &key)
{
    const int64_t pin = pinOf(sender, "cboModeIO");
    // A sender that fails pinOf gives false, so the key is not swallowed and reaches the combo.
    return pin >= 0 && m_ioPanel->cboModeIO_KeyDown(pin, key);
}

void MainWindow::cboModeIO_Change(comboBox &sender)
{
    const int64_t pin = pinOf(sender, "cboModeIO");
    // Reached only by unblocked change signals; the IO panel's own redraws block them.
    if (pin >= 0)
        m_ioPanel->cboModeIO_Change(pin);
}

void MainWindow::btnActivateI2C_Action(QPushButton &sender)
{
    m_i2cPanel->btnActivateI2C_Action(sender);
}

void MainWindow::rdoI2CPullUpsDisabled_Action(QRadioButton &sender)
{
    m_i2cPanel->rdoI2CPullUpsDisabled_Action(sender);
}

void MainWindow::rdoI2CPullUpsEnabled_Action(QRadioButton &sender)
{
    m_i2cPanel->rdoI2CPullUpsEnabled_Action(sender);
}

bool MainWindow::txtI2CClockFreqKHz_KeyDown(enhanceTextField &sender, const QString &key)
{
    return m_i2cPanel->txtI2CClockFreqKHz_KeyDown(sender, key);
}

void MainWindow::txtI2CClockFreqKHz_ApplyValue(enhanceTextField &sender)
{
    m_i2cPanel->txtI2CClockFreqKHz_ApplyValue(sender);
}

bool MainWindow::txtI2CTargetDeviceAddress_KeyDown(enhanceTextField &sender, const QString &key)
{
    return m_i2cPanel->txtI2CTargetDeviceAddress_KeyDown(sender, key);
}

void MainWindow::txtI2CTargetDeviceAddress_ApplyValue(enhanceTextField &sender)
{
    m_i2cPanel->txtI2CTargetDeviceAddress_ApplyValue(sender);
}

void MainWindow::btnI2CScan_Action(QPushButton &sender)
{
    m_i2cPanel->btnI2CScan_Action(sender);
}

bool MainWindow::txtI2CBytesToRead_KeyDown(enhanceTextField &sender, const QString &key)
{
    return m_i2cPanel->txtI2CBytesToRead_KeyDown(sender, key);
}

void MainWindow::txtI2CBytesToRead_ApplyValue(enhanceTextField &sender)
{
    m_i2cPanel->txtI2CBytesToRead_ApplyValue(sender);
}

void MainWindow::btnI2CReadBytes_Action(QPushButton &sender)
{
    m_i2cPanel->btnI2CReadBytes_Action(sender);
}

void MainWindow::btnI2CWriteBytes_Action(QPushButton &sender)
{
    m_i2cPanel->btnI2CWriteBytes_Action(sender);
}

bool MainWindow::txtI2CWriteBytes_KeyDown(textArea &sender, const QString &key)
{
    return m_i2cPanel->txtI2CWriteBytes_KeyDown(sender, key);
}

void MainWindow::txtI2CWriteBytes_TextChange(textArea &sender)
{
    m_i2cPanel->txtI2CWriteBytes_TextChange(sender);
}

bool MainWindow::txtI2CReadRegisterAddress_KeyDown(enhanceTextField &sender, const QString &key)
{
    return m_i2cPanel->txtI2CReadRegisterAddress_KeyDown(sender, key);
}

void MainWindow::txtI2CReadRegisterAddress_ApplyValue(enhanceTextField &sender)
{
    m_i2cPanel->txtI2CReadRegisterAddress_ApplyValue(sender);
}

void MainWindow::btnI2CReadRegister_Action(QPushButton &sender)
{
    m_i2cPanel->btnI2CReadRegister_Action(sender);
}

bool MainWindow::txtI2CReadRegBytesToRead_KeyDown(enhanceTextField &sender, const QString &key)
{
    return m_i2cPanel->txtI2CReadRegBytesToRead_KeyDown(sender, key);
}

void MainWindow::txtI2CReadRegBytesToRead_ApplyValue(enhanceTextField &sender)
{
    m_i2cPanel->txtI2CReadRegBytesToRead_ApplyValue(sender);
}

void MainWindow::btnActivateSPI_Action(QPushButton &sender)
{
    m_spiPanel->btnActivateSPI_Action(sender);
}

bool MainWindow::txtSPIClockFreqKHz_KeyDown(enhanceTextField &sender, const QString &key)
{
    return m_spiPanel->txtSPIClockFreqKHz_KeyDown(sender, key);
}

void MainWindow::txtSPIClockFreqKHz_ApplyValue(enhanceTextField &sender)
{
    m_spiPanel->txtSPIClockFreqKHz_ApplyValue(sender);
}

void MainWindow::rdoSPILSBFirst_Action(QRadioButton &sender)
{
    m_spiPanel->rdoSPILSBFirst_Action(sender);
}

void MainWindow::rdoSPIMSBFirst_Action(QRadioButton &sender)
{
    m_spiPanel->rdoSPIMSBFirst_Action(sender);
}

void MainWindow::cboSPIBitsPerTransfer_Change(comboBox &sender)
{
    m_spiPanel->cboSPIBitsPerTransfer_Change(sender);
}

void MainWindow::cboSPIMode_Change(comboBox &sender)
{
    m_spiPanel->cboSPIMode_Change(sender);
}

void MainWindow::cboSPITargetDevicePin_Change(comboBox &sender)
{
    m_spiPanel->cboSPITargetDevicePin_Change(sender);
}

void MainWindow::cboSPITargetDevicePolarity_Change(comboBox &sender)
{
    m_spiPanel->cboSPITargetDevicePolarity_Change(sender);
}

bool MainWindow::txtSPITransfer_KeyDown(textArea &sender, const QString &key)
{
    return m_spiPanel->txtSPITransfer_KeyDown(sender, key);
}

void MainWindow::btnSPITransfer_Action(QPushButton &sender)
{
    m_spiPanel->btnSPITransfer_Action(sender);
}

void MainWindow::btnSPITransferClear_Action(QPushButton &sender)
{
    m_spiPanel->btnSPITransferClear_Action(sender);
}

void MainWindow::btnSPISaveLog_Action(QPushButton &sender)
{
    m_spiPanel->btnSPISaveLog_Action(sender);
}

void MainWindow::btnSPIClearLog_Action(QPushButton &sender)
{
    m_spiPanel->btnSPIClearLog_Action(sender);
}

// Both timers' actions belong to the connection controller.
void MainWindow::IDTimer_Action(Timer &sender)
{
    m_connection->IDTimer_Action(sender);
}

void MainWindow::pollTimer_Action(Timer &sender)
{
    m_connection->pollTimer_Action(sender);
}

// --- Window methods ---

void MainWindow::disconnect(int64_t delayMs)
{
    // The window methods below forward to whichever helper owns that part of the page.
    m_connection->disconnect(delayMs);
}

void MainWindow::enableHelpTags(bool enable)
{
    m_connection->enableHelpTags(enable);
}

void MainWindow::isEnabledI2CReadWriteFuncs()
{
    m_i2cPanel->isEnabledI2CReadWriteFuncs();
}

void MainWindow::updateDeviceList(int64_t portIndex)
{
    m_connection->updateDeviceList(portIndex);
}

void MainWindow::updateI2CPanel(const QString &word, int64_t value)
{
    m_i2cPanel->updateI2CPanel(word, value);
}

void MainWindow::updateIOPinChipSelect(int64_t pin)
{
    // The SPI code's pin index goes to the IO panel, which turns it into IO0 or IO1.
    m_ioPanel->updateIOPinChipSelect(pin);
}

void MainWindow::updateIOpinMode(int64_t pin, const QString &mode)
{
    m_ioPanel->updateIOpinMode(pin, mode);
}

void MainWindow::updateIOPinValue(int64_t pin, const QString &value)
{
    m_ioPanel->updateIOPinValue(pin, value);
}

void MainWindow::updateSPIPanel(const QString &word, int64_t value)
{
    m_spiPanel->updateSPIPanel(word, value);
}

void MainWindow::updateTabsBasedOnMode(const QString &mode)
{
    m_connection->updateTabsBasedOnMode(mode);
}

// --- Window hooks and Help menu handlers ---

void MainWindow::AddMenuHandlers()
{
    // Needs the menu bar set by Layout, which is why the constructor calls it last.
    m_connection->AddMenuHandlers();
}

void MainWindow::Event_Open()
{
    // Called from instance() right after the first show, when opensOnFirstUse is set.
    m_connection->Event_Open();
}

void MainWindow::Event_Close()
{
    m_connection->Event_Close();
}

bool MainWindow::_HelpAbout_Action()
{
    return m_connection->_HelpAbout_Action();
}

bool MainWindow::_HelpCustomerSupport_Action()
{
    return m_connection->_HelpCustomerSupport_Action();
}

bool MainWindow::_HelpPinout_Action()
{
    return m_connection->_HelpPinout_Action();
}

bool MainWindow::_HelpUsersGuide_Action()
{
    return m_connection->_HelpUsersGuide_Action();
}

// --- What the protocol engine writes directly ---

void MainWindow::setFWVersionCaption(const QString &text)
{
    // The protocol engine writes these captions and logs straight to the controls, with no helper
    // in between.
    txtFWVersion()->setText(text);
}

void MainWindow::setHWVersionCaption(const QString &text)
{
    txtHWVersion()->setText(text);
}

void MainWindow::setModeFooterCaption(const QString &text)
{
    lblModeFooter()->setText(text);
}

void MainWindow::addI2CLogRow(const QStringList &cells)
{
    listBox *log = lstI2CTransactionLog();
    // After adding, the new last row (rowCount() - 1) is selected.
    log->addRow(cells);
    log->setListIndex(log->rowCount() - 1);
}

void MainWindow::spiLogAppendText(const QString &text)
{
    // The SPI log helpers below read and scroll the same text area.
    txtSPITransactionLog()->appendText(text);
}

int64_t MainWindow::spiLogLength()
{
    return txtSPITransactionLog()->length();
}

int64_t MainWindow::spiLogLineNumAtCharPos(int64_t position)
{
    return txtSPITransactionLog()->lineNumAtCharPos(position);
}

void MainWindow::spiLogSetScrollPosition(int64_t line)
{
    txtSPITransactionLog()->setScrollPosition(line);
}

// Read straight from the combo, while setting the index goes through the SPI panel.
int64_t MainWindow::spiTargetDevicePinIndex()
{
    return cboSPITargetDevicePin()->currentIndex();
}

void MainWindow::setSPITargetDevicePinIndex(int64_t index)
{
    // Goes through the SPI panel, which owns what a change of target pin entails.
    m_spiPanel->setSPITargetDevicePinIndex(index);
}

QString MainWindow::spiTargetDevicePinText()
{
    return cboSPITargetDevicePin()->text();
}

QString MainWindow::spiTargetDevicePolarityText()
{
    return cboSPITargetDevicePolarity()->text();
}

QString MainWindow::spiTransferText()
{
    // Gives the field's plain text, without formatting.
    return txtSPITransfer()->toPlainText();
}

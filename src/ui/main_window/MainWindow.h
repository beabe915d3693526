/*
 * Declares the program's single main window, which answers two callers: the form table, whose
 * bound events arrive at the handler methods, and the protocol engine, which reaches the window
 * through the adapterWindow overrides. Controls are not kept as members; each accessor asks the
 * registry by name (and pin, for the five-member sets) and casts the result, so every call repeats
 * the lookup and a wrong class throws. Connection state is kept in plain fields behind getter and
 * setter pairs. The constructor is private, so instance() is the only way to build the window, and
 * the subsystem accessors dereference their owners without a check, so those objects must exist
 * before use.
 */
#pragma once

#include "app/numeric_entry/enhanceTextField.h"
#include "protocol/adapterWindow.h"
#include "runtime/Serial.h"
#include "runtime/Timer.h"
#include "runtime/gui/comboBox.h"
#include "runtime/gui/controlRegistry.h"
#include "runtime/gui/formBuilder.h"
#include "runtime/gui/listBox.h"
#include "runtime/gui/tabPanel.h"
#include "runtime/gui/textArea.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

// Forward declarations keep those headers out of this one; the unique_ptr members below still need
// the full types wherever the destructor is defined.
class QAction;
class QMenu;
class anchorLayout;
class connectionController;
class guiUtilities;
class i2cPanel;
class ioPinPanel;
class serialQueue;
class serialThread;
class spiPanel;
class zelvoHostAdapter;

// The program's one main window: the top strip, the four pages "Device", "IO",
// "SPI" and "I2C", the "Exit" button and the mode footer. Its 171 controls are
// built from the form table (mainWindowForm) and found again by name through the
// accessors below, which look the control up on every call.
//
// The window's handlers and the window methods whose behaviour belongs to another
// part of the program forward to one object per subsystem, which the window owns:
// connectionController (port scan, connection, Device page, operating-mode layout,
// open and close, Help menu), ioPinPanel (the IO page rows), i2cPanel and spiPanel
// (the bus pages). Those classes fill in the behaviour without touching this file.
class MainWindow : public QMainWindow, public adapterWindow
{
    Q_OBJECT

public:
    // The single main window, built on first use: the form is built, the window
    // becomes the engine's current window, and (unless switched off for tests)
    // it is shown and its Open hook runs.
    static MainWindow &instance();
    // Whether the first instance() call shows the window and runs Event_Open (default true).
    static void setOpensOnFirstUse(bool opens);
    // Destroys the instance, if any; the next instance() call builds a new one.
    static void releaseInstance();
    // The instance if it exists, else null; never builds one.
    static MainWindow *existingInstance();

    // The destructor is defined out of line because destroying the unique_ptr members needs
    // connectionController, ioPinPanel, i2cPanel and spiPanel to be complete types, and here they
    // are only declared.
    ~MainWindow() override;

    // --- State of the port scan and the connection ---
    std::shared_ptr<zelvoHostAdapter> zelvo() override { return m_zelvo; }
    // Replaces the shared pointer held by the window; the adapter object stays alive while any
    // other holder keeps it. Passing null leaves zelvo() returning null.
    void setZelvo(std::shared_ptr<zelvoHostAdapter> adapter) { m_zelvo = std::move(adapter); }
    // The adapters of the current scan, in the order of cboHostAdapterList's rows.
    std::vector<std::shared_ptr<zelvoHostAdapter>> &zelvoHostAdapters() { return m_zelvoHostAdapters; }
    QString zelvoID() const { return m_zelvoID; }
    void setZelvoID(const QString &id) { m_zelvoID = id; }
    // Hands out a non-owning pointer to the queue the window shares. It is null until
    // setCommandQueue is called with a queue, and it stays valid only while the window or another
    // holder keeps that queue.
    serialQueue *commandQueue() override { return m_commandQueue.get(); }
    void setCommandQueue(std::shared_ptr<serialQueue> queue) { m_commandQueue = std::move(queue); }
    // Same rule as commandQueue: a non-owning pointer, null until a thread is set.
    serialThread *commandThread() const { return m_commandThread.get(); }
    void setCommandThread(std::shared_ptr<serialThread> thread) { m_commandThread = std::move(thread); }
    // 1-based position of the connected adapter in zelvoHostAdapters, 0 while none.
    int64_t connectedAdapter() const { return m_connectedAdapter; }
    // Nothing here checks the position against zelvoHostAdapters; callers must keep it between 0
    // and the list's size.
    void setConnectedAdapter(int64_t position) { m_connectedAdapter = position; }
    guiUtilities *guiHelper() const { return m_guiHelper.get(); }
    void setGuiHelper(std::shared_ptr<guiUtilities> helper) { m_guiHelper = std::move(helper); }
    // Starts at 0; the window only stores this value and passes it back.
    int64_t lookAheadLength() const { return m_lookAheadLength; }
    void setLookAheadLength(int64_t length) { m_lookAheadLength = length; }
    // Starts at 0 and is only stored here; updateDeviceList takes its own port index as an
    // argument.
    int64_t portIndex() const { return m_portIndex; }
    void setPortIndex(int64_t index) { m_portIndex = index; }

    // --- Controls, by name; a set member by name and pin (0 to 4) ---
    // A control that does not exist (a pin outside 0 to 4) throws std::out_of_range.
    Serial *COMPort() const { return control<Serial>("COMPort"); }
    QPushButton *btnExit() const { return control<QPushButton>("btnExit"); }
    QPushButton *btnConnDisconn() const { return control<QPushButton>("btnConnDisconn"); }
    QPushButton *btnRefresh() const { return control<QPushButton>("btnRefresh"); }
    // The returned combo box is the one whose row order must match zelvoHostAdapters.
    comboBox *cboHostAdapterList() const { return control<comboBox>("cboHostAdapterList"); }
    tabPanel *tabMain() const { return control<tabPanel>("tabMain"); }
    QGroupBox *GroupBox1() const { return control<QGroupBox>("GroupBox1"); }
    QSlider *sldrRed() const { return control<QSlider>("sldrRed"); }
    QSlider *sldrGreen() const { return control<QSlider>("sldrGreen"); }
    QSlider *sldrBlue() const { return control<QSlider>("sldrBlue"); }
    QLabel *LedColorRed() const { return control<QLabel>("LedColorRed"); }
    QLabel *LedColorGreen() const { return control<QLabel>("LedColorGreen"); }
    QLabel *LedColorBlue() const { return control<QLabel>("LedColorBlue"); }
    QGroupBox *GroupBox2() const { return control<QGroupBox>("GroupBox2"); }
    QLabel *txtFWVersion() const { return control<QLabel>("txtFWVersion"); }
    QLabel *txtHWVersion() const { return control<QLabel>("txtHWVersion"); }
    QLabel *lblFwVer() const { return control<QLabel>("lblFwVer"); }
    QLabel *lblHwVer() const { return control<QLabel>("lblHwVer"); }
    QPushButton *btnReset() const { return control<QPushButton>("btnReset"); }
    QPushButton *btnBtldr() const { return control<QPushButton>("btnBtldr"); }
    listBox *lstI2CTransactionLog() const { return control<listBox>("lstI2CTransactionLog"); }
    QPushButton *btnI2CClearLog() const { return control<QPushButton>("btnI2CClearLog"); }
    QPushButton *btnI2CSaveLog() const { return control<QPushButton>("btnI2CSaveLog"); }
    // Each pinned accessor passes the pin to the registry's two-argument lookup, so one name
    // covers the five members of the set; for example gpbIOCtrl(2) asks for the "gpbIOCtrl" member
    // with pin 2.
    QGroupBox *gpbIOCtrl(int64_t pin) const { return control<QGroupBox>("gpbIOCtrl", pin); }
    QLabel *lblIOCtrlStatus(int64_t pin) const { return control<QLabel>("lblIOCtrlStatus", pin); }
    QPushButton *btnSetHighIO(int64_t pin) const { return control<QPushButton>("btnSetHighIO", pin); }
    QPushButton *btnSetLowIO(int64_t pin) const { return control<QPushButton>("btnSetLowIO", pin); }
    QLabel *lblValueUnitsIO(int64_t pin) const { return control<QLabel>("lblValueUnitsIO", pin); }
    // The IO rows mix plain QLineEdit fields with sliders, while the I2C and SPI pages use
    // enhanceTextField for their numeric entries.
    QLineEdit *txtValueIO(int64_t pin) const { return control<QLineEdit>("txtValueIO", pin); }
    QLabel *lblValueTitleIO(int64_t pin) const { return control<QLabel>("lblValueTitleIO", pin); }
    QPushButton *btnUpdateValueIO(int64_t pin) const { return control<QPushButton>("btnUpdateValueIO", pin); }
    QSlider *sldOutValueIO(int64_t pin) const { return control<QSlider>("sldOutValueIO", pin); }
    QLabel *lblFreqTitleIO(int64_t pin) const { return control<QLabel>("lblFreqTitleIO", pin); }
    QLabel *lblDutyTitleIO(int64_t pin) const { return control<QLabel>("lblDutyTitleIO", pin); }
    QSlider *sldPWMDutyIO(int64_t pin) const { return control<QSlider>("sldPWMDutyIO", pin); }
    QSlider *sldPWMFreqIO(int64_t pin) const { return control<QSlider>("sldPWMFreqIO", pin); }
    QLabel *lblPWMDutyUnitsIO(int64_t pin) const { return control<QLabel>("lblPWMDutyUnitsIO", pin); }
    QLabel *lblPWMFreqUnitsIO(int64_t pin) const { return control<QLabel>("lblPWMFreqUnitsIO", pin); }
    QLineEdit *txtPWMDutyIO(int64_t pin) const { return control<QLineEdit>("txtPWMDutyIO", pin); }
    QLineEdit *txtPWMFreqIO(int64_t pin) const { return control<QLineEdit>("txtPWMFreqIO", pin); }
    comboBox *cboModeIO(int64_t pin) const { return control<comboBox>("cboModeIO", pin); }
    QLabel *lblNameIO(int64_t pin) const { return control<QLabel>("lblNameIO", pin); }
    QPushButton *btnActivateI2C() const { return control<QPushButton>("btnActivateI2C"); }
    QGroupBox *gpbI2CSettings() const { return control<QGroupBox>("gpbI2CSettings"); }
    QLabel *lblI2CClockFreqUnits() const { return control<QLabel>("lblI2CClockFreqUnits"); }
    QLabel *lblI2CClockFrequency() const { return control<QLabel>("lblI2CClockFrequency"); }
    QLabel *lblI2CIntPullUpResistors() const { return control<QLabel>("lblI2CIntPullUpResistors"); }
    QRadioButton *rdoI2CPullUpsDisabled() const { return control<QRadioButton>("rdoI2CPullUpsDisabled"); }
    QRadioButton *rdoI2CPullUpsEnabled() const { return control<QRadioButton>("rdoI2CPullUpsEnabled"); }
    // Asking for this control as a plain QLineEdit-typed accessor would not be possible here; each
    // accessor fixes the class it casts to, and checked throws if the registry holds something
    // else.
    enhanceTextField *txtI2CClockFreqKHz() const { return control<enhanceTextField>("txtI2CClockFreqKHz"); }
    QGroupBox *gpbI2CTarget() const { return control<QGroupBox>("gpbI2CTarget"); }
    QLabel *lblI2CTargetDeviceAddress() const { return control<QLabel>("lblI2CTargetDeviceAddress"); }
    enhanceTextField *txtI2CTargetDeviceAddress() const
    {
        return control<enhanceTextField>("txtI2CTargetDeviceAddress");
    }
    QPushButton *btnI2CScan() const { return control<QPushButton>("btnI2CScan"); }
    QGroupBox *gpbI2CRead() const { return control<QGroupBox>("gpbI2CRead"); }
    enhanceTextField *txtI2CBytesToRead() const { return control<enhanceTextField>("txtI2CBytesToRead"); }
    QLabel *lblI2CBytesToRead() const { return control<QLabel>("lblI2CBytesToRead"); }
    QPushButton *btnI2CReadBytes() const { return control<QPushButton>("btnI2CReadBytes"); }
    QGroupBox *gpbI2CWrite() const { return control<QGroupBox>("gpbI2CWrite"); }
    QPushButton *btnI2CWriteBytes() const { return control<QPushButton>("btnI2CWriteBytes"); }
    // The write and transfer fields are textArea controls, so they are looked up with that class
    // rather than enhanceTextField.
    textArea *txtI2CWriteBytes() const { return control<textArea>("txtI2CWriteBytes"); }
    QCheckBox *chkI2CSendRepeatedStart() const { return control<QCheckBox>("chkI2CSendRepeatedStart"); }
    QGroupBox *gpbI2CReadRegister() const { return control<QGroupBox>("gpbI2CReadRegister"); }
    enhanceTextField *txtI2CReadRegisterAddress() const
    {
        return control<enhanceTextField>("txtI2CReadRegisterAddress");
    }
    QLabel *lblI2CRegisterAddress() const { return control<QLabel>("lblI2CRegisterAddress"); }
    QPushButton *btnI2CReadRegister() const { return control<QPushButton>("btnI2CReadRegister"); }
    QLabel *lblI2CReadRegBytesToRead() const { return control<QLabel>("lblI2CReadRegBytesToRead"); }
    enhanceTextField *txtI2CReadRegBytesToRead() const
    {
        return control<enhanceTextField>("txtI2CReadRegBytesToRead");
    }
    QPushButton *btnActivateSPI() const { return control<QPushButton>("btnActivateSPI"); }
    QGroupBox *gpbSPISettings() const { return control<QGroupBox>("gpbSPISettings"); }
    QLabel *lblSPIClockFreqUnits() const { return control<QLabel>("lblSPIClockFreqUnits"); }
    QLabel *lblSPIClockFrequency() const { return control<QLabel>("lblSPIClockFrequency"); }
    enhanceTextField *txtSPIClockFreqKHz() const { return control<enhanceTextField>("txtSPIClockFreqKHz"); }
    QLabel *lblSPIBitOrder() const { return control<QLabel>("lblSPIBitOrder"); }
    QRadioButton *rdoSPILSBFirst() const { return control<QRadioButton>("rdoSPILSBFirst"); }
    QRadioButton *rdoSPIMSBFirst() const { return control<QRadioButton>("rdoSPIMSBFirst"); }
    QLabel *lblSPIBitsPerTransfer() const { return control<QLabel>("lblSPIBitsPerTransfer"); }
    comboBox *cboSPIBitsPerTransfer() const { return control<comboBox>("cboSPIBitsPerTransfer"); }
    QLabel *lblSPIMode() const { return control<QLabel>("lblSPIMode"); }
    comboBox *cboSPIMode() const { return control<comboBox>("cboSPIMode"); }
    QGroupBox *gpbSPITargetDevice() const { return control<QGroupBox>("gpbSPITargetDevice"); }
    QLabel *lblSPITargetDevicePin() const { return control<QLabel>("lblSPITargetDevicePin"); }
    comboBox *cboSPITargetDevicePin() const { return control<comboBox>("cboSPITargetDevicePin"); }
    comboBox *cboSPITargetDevicePolarity() const { return control<comboBox>("cboSPITargetDevicePolarity"); }
    QLabel *lblSPITargetDevicePolarity() const { return control<QLabel>("lblSPITargetDevicePolarity"); }
    QGroupBox *gpbSPITransfer() const { return control<QGroupBox>("gpbSPITransfer"); }
    textArea *txtSPITransfer() const { return control<textArea>("txtSPITransfer"); }
    QPushButton *btnSPITransfer() const { return control<QPushButton>("btnSPITransfer"); }
    QPushButton *btnSPITransferClear() const { return control<QPushButton>("btnSPITransferClear"); }
    textArea *txtSPITransactionLog() const { return control<textArea>("txtSPITransactionLog"); }
    QPushButton *btnSPISaveLog() const { return control<QPushButton>("btnSPISaveLog"); }
    QPushButton *btnSPIClearLog() const { return control<QPushButton>("btnSPIClearLog"); }
    // The timers are controls in the registry like any widget, so their lookup can throw in the
    // same ways.
    Timer *IDTimer() const { return control<Timer>("IDTimer"); }
    Timer *pollTimer() const { return control<Timer>("pollTimer"); }
    QLabel *lblModeFooter() const { return control<QLabel>("lblModeFooter"); }

    // --- Menu items, by name, from the window's menu bar ---
    QMenu *HelpMenu() const { return menuNamed("HelpMenu"); }
    QAction *HelpAbout() const { return menuItemNamed("HelpAbout"); }
    // Separators are QAction objects too, and are looked up by name like the other items.
    QAction *UntitledSeparator0() const { return menuItemNamed("UntitledSeparator0"); }
    QAction *HelpCustomerSupport() const { return menuItemNamed("HelpCustomerSupport"); }
    QAction *HelpUsersGuide() const { return menuItemNamed("HelpUsersGuide"); }
    QAction *UntitledSeparator() const { return menuItemNamed("UntitledSeparator"); }
    QAction *HelpPinout() const { return menuItemNamed("HelpPinout"); }
    QMenu *OptionsMenu() const { return menuNamed("OptionsMenu"); }
    QAction *mnuPreferences() const { return menuItemNamed("mnuPreferences"); }
    QAction *mnuOptionsSeparator0() const { return menuItemNamed("mnuOptionsSeparator0"); }
    QAction *OptionsReplayLogicCapture() const { return menuItemNamed("OptionsReplayLogicCapture"); }
    QMenu *FileMenu() const { return menuNamed("FileMenu"); }
    QAction *FileQuit() const { return menuItemNamed("FileQuit"); }

    // The registry behind the accessors.
    const controlRegistry &controls() const { return m_registry; }

    // --- Event handlers, bound by the form; the sender is the control that raised
    // the event. KeyDown handlers return true to swallow the key. ---
    void COMPort_DataAvailable(Serial &sender);
    void btnExit_Action(QPushButton &sender);
    void btnConnDisconn_Action(QPushButton &sender);
    void btnRefresh_Action(QPushButton &sender);
    bool cboHostAdapterList_KeyDown(comboBox &sender, const QString &key);
    void tabMain_Change(tabPanel &sender);
    void sldrRed_ValueChanged(QSlider &sender);
    void sldrGreen_ValueChanged(QSlider &sender);
    void sldrBlue_ValueChanged(QSlider &sender);
    void btnReset_Action(QPushButton &sender);
    void btnBtldr_Action(QPushButton &sender);
    void btnI2CClearLog_Action(QPushButton &sender);
    void btnI2CSaveLog_Action(QPushButton &sender);
    // The IO row handlers get no pin argument; the row is the sender's pin in its set, which pinOf
    // recovers and reports as -1 for a sender outside the set.
    void btnSetHighIO_Action(QPushButton &sender);
    void btnSetLowIO_Action(QPushButton &sender);
    void btnUpdateValueIO_Action(QPushButton &sender);
    void sldOutValueIO_ValueChanged(QSlider &sender);
    void sldPWMDutyIO_ValueChanged(QSlider &sender);
    void sldPWMFreqIO_ValueChanged(QSlider &sender);
    bool cboModeIO_KeyDown(comboBox &sender, const QString &key);
    void cboModeIO_Change(comboBox &sender);
    void btnActivateI2C_Action(QPushButton &sender);
    void rdoI2CPullUpsDisabled_Action(QRadioButton &sender);
    void rdoI2CPullUpsEnabled_Action(QRadioButton &sender);
    bool txtI2CClockFreqKHz_KeyDown(enhanceTextField &sender, const QString &key);
    void txtI2CClockFreqKHz_ApplyValue(enhanceTextField &sender);
    bool txtI2CTargetDeviceAddress_KeyDown(enhanceTextField &sender, const QString &key);
    void txtI2CTargetDeviceAddress_ApplyValue(enhanceTextField &sender);
    void btnI2CScan_Action(QPushButton &sender);
    bool txtI2CBytesToRead_KeyDown(enhanceTextField &sender, const QString &key);
    void txtI2CBytesToRead_ApplyValue(enhanceTextField &sender);
    void btnI2CReadBytes_Action(QPushButton &sender);
    void btnI2CWriteBytes_Action(QPushButton &sender);
    bool txtI2CWriteBytes_KeyDown(textArea &sender, const QString &key);
    void txtI2CWriteBytes_TextChange(textArea &sender);
    bool txtI2CReadRegisterAddress_KeyDown(enhanceTextField &sender, const QString &key);
    void txtI2CReadRegisterAddress_ApplyValue(enhanceTextField &sender);
    void btnI2CReadRegister_Action(QPushButton &sender);
    bool txtI2CReadRegBytesToRead_KeyDown(enhanceTextField &sender, const QString &key);
    void txtI2CReadRegBytesToRead_ApplyValue(enhanceTextField &sender);
    void btnActivateSPI_Action(QPushButton &sender);
    bool txtSPIClockFreqKHz_KeyDown(enhanceTextField &sender, const QString &key);
    void txtSPIClockFreqKHz_ApplyValue(enhanceTextField &sender);
    void rdoSPILSBFirst_Action(QRadioButton &sender);
    void rdoSPIMSBFirst_Action(QRadioButton &sender);
    void cboSPIBitsPerTransfer_Change(comboBox &sender);
    void cboSPIMode_Change(comboBox &sender);
    void cboSPITargetDevicePin_Change(comboBox &sender);
    void cboSPITargetDevicePolarity_Change(comboBox &sender);
    bool txtSPITransfer_KeyDown(textArea &sender, const QString &key);
    void btnSPITransfer_Action(QPushButton &sender);
    void btnSPITransferClear_Action(QPushButton &sender);
    void btnSPISaveLog_Action(QPushButton &sender);
    void btnSPIClearLog_Action(QPushButton &sender);
    void IDTimer_Action(Timer &sender);
    void pollTimer_Action(Timer &sender);

    // --- Window methods ---
    void disconnect(int64_t delayMs) override;
    void enableHelpTags(bool enable);
    void isEnabledI2CReadWriteFuncs();
    void updateDeviceList(int64_t portIndex);
    // The overrides marked here implement adapterWindow, so the engine can call them through that
    // interface without knowing about MainWindow.
    void updateI2CPanel(const QString &word, int64_t value) override;
    void updateIOPinChipSelect(int64_t pin) override;
    void updateIOpinMode(int64_t pin, const QString &mode) override;
    void updateIOPinValue(int64_t pin, const QString &value) override;
    void updateSPIPanel(const QString &word, int64_t value) override;
    void updateTabsBasedOnMode(const QString &mode) override;

    // --- Window hooks and Help menu handlers ---
    void AddMenuHandlers();
    void Event_Open();
    void Event_Close();
    bool _HelpAbout_Action();
    bool _HelpCustomerSupport_Action();
    bool _HelpPinout_Action();
    bool _HelpUsersGuide_Action();

    // --- What the protocol engine writes directly ---
    void setFWVersionCaption(const QString &text) override;
    void setHWVersionCaption(const QString &text) override;
    void setModeFooterCaption(const QString &text) override;
    void addI2CLogRow(const QStringList &cells) override;
    void spiLogAppendText(const QString &text) override;
    // The SPI log queries use int64_t positions and lengths, matching the integer type used
    // throughout the adapterWindow interface.
    int64_t spiLogLength() override;
    int64_t spiLogLineNumAtCharPos(int64_t position) override;
    void spiLogSetScrollPosition(int64_t line) override;
    int64_t spiTargetDevicePinIndex() override;
    void setSPITargetDevicePinIndex(int64_t index) override;
    QString spiTargetDevicePinText() override;
    QString spiTargetDevicePolarityText() override;
    QString spiTransferText() override;

    // --- The subsystems the handlers forward to ---
    connectionController &connection() { return *m_connection; }
    ioPinPanel &ioPanel() { return *m_ioPanel; }
    i2cPanel &i2c() { return *m_i2cPanel; }
    spiPanel &spi() { return *m_spiPanel; }

    // How many bound events have reached a handler since the window was built.
    int64_t handlerCallCount() const { return m_handlerCalls; }
    // Told the name of every handler a bound event reaches, before it runs (for tests).
    using handlerObserver = std::function<void(const QString &handler)>;
    // Replaces any earlier observer; passing an empty function leaves no observer set.
    void setHandlerObserver(handlerObserver observer) { m_handlerObserver = std::move(observer); }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // Private, so only the static instance() can construct the window.
    MainWindow();

    // Installs the menu bar and applies the window's own values.
    void Layout();
    // Builds the 171 controls with their bindings.
    void CreateControls();

    // The name is converted with fromLatin1, so names passed here must be plain ASCII literals
    // like the ones the accessors use.
    template <class T> T *control(const char *name) const
    {
        return checked<T>(m_registry.get(QString::fromLatin1(name)), name);
    }
    template <class T> T *control(const char *name, int64_t pin) const
    {
        return checked<T>(m_registry.get(QString::fromLatin1(name), pin), name);
    }
    // dynamic_cast of a null pointer yields null, so a null result from the registry ends in this
    // same runtime_error, not in a null return. A control of the wrong class, for example a QLabel
    // asked for as QPushButton, throws too.
    template <class T> static T *checked(QObject *object, const char *name)
    {
        if (auto *typed = dynamic_cast<T *>(object))
            return typed;
        throw std::runtime_error(std::string("control ") + name + " is not of the expected class");
    }
    QMenu *menuNamed(const char *name) const;
    QAction *menuItemNamed(const char *name) const;

    // The pin of a set member that raised an event, or -1 when the sender is no
    // member of `set` (then the event is dropped).
    int64_t pinOf(const QObject &sender, const char *set) const;

    // A form handler calling the window method `Method` with the typed sender.
    template <auto Method> formBuilder::handler bound();
    formBuilder::handler handlerNamed(const QString &name);

    // Shared with other holders; null until setZelvo is called.
    std::shared_ptr<zelvoHostAdapter> m_zelvo;
    // Replaced wholesale by callers through the non-const reference from zelvoHostAdapters().
    std::vector<std::shared_ptr<zelvoHostAdapter>> m_zelvoHostAdapters;
    QString m_zelvoID;
    std::shared_ptr<serialQueue> m_commandQueue;
    std::shared_ptr<serialThread> m_commandThread;
    // 0 is the value meaning no adapter is connected, which is why positions counted from here
    // start at 1.
    int64_t m_connectedAdapter = 0;
    std::shared_ptr<guiUtilities> m_guiHelper;
    int64_t m_lookAheadLength = 0;
    int64_t m_portIndex = 0;

    // Declared before the subsystem pointers, so it is destroyed after them and the controls it
    // holds stay registered while those objects are torn down.
    controlRegistry m_registry;
    // Starts null; the window only keeps this raw pointer and does not delete it through a smart
    // pointer.
    anchorLayout *m_layout = nullptr;
    int64_t m_handlerCalls = 0;
    // Empty by default, so nothing is told about handler calls until setHandlerObserver installs a
    // function.
    handlerObserver m_handlerObserver;

    // Members are destroyed in reverse order of declaration, so the SPI, I2C and IO panels go
    // first, then the connection controller, and all four are gone before QMainWindow's own
    // destructor deletes the child widgets.
    std::unique_ptr<connectionController> m_connection;
    std::unique_ptr<ioPinPanel> m_ioPanel;
    std::unique_ptr<i2cPanel> m_i2cPanel;
    std::unique_ptr<spiPanel> m_spiPanel;
};

#pragma once

#include <QString>

#include <cstdint>

class MainWindow;
class QPushButton;
class QRadioButton;
class enhanceTextField;
class textArea;

// Stands between the main window and the code of one subsystem: the window's
// handlers and window methods forward here, so this subsystem is written apart
// from the window's own file. The window owns one instance and hands itself in.
// This one: the "I2C" page.
class i2cPanel
{
public:
    explicit i2cPanel(MainWindow &window);

    // Bound control events.
    void btnI2CClearLog_Action(QPushButton &sender);
    void btnI2CSaveLog_Action(QPushButton &sender);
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

    // Window methods.
    void updateI2CPanel(const QString &word, int64_t value);
    void isEnabledI2CReadWriteFuncs();

private:
    MainWindow &m_window;
};

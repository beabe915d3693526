#include "ui/bus_panels/i2cPanel.h"

#include "ui/main_window/MainWindow.h"

i2cPanel::i2cPanel(MainWindow &window) : m_window(window) {}

void i2cPanel::btnI2CClearLog_Action(QPushButton & /*sender*/) {}

void i2cPanel::btnI2CSaveLog_Action(QPushButton & /*sender*/) {}

void i2cPanel::btnActivateI2C_Action(QPushButton & /*sender*/) {}

void i2cPanel::rdoI2CPullUpsDisabled_Action(QRadioButton & /*sender*/) {}

void i2cPanel::rdoI2CPullUpsEnabled_Action(QRadioButton & /*sender*/) {}

bool i2cPanel::txtI2CClockFreqKHz_KeyDown(enhanceTextField & /*sender*/, const QString & /*key*/)
{
    return false;
}

void i2cPanel::txtI2CClockFreqKHz_ApplyValue(enhanceTextField & /*sender*/) {}

bool i2cPanel::txtI2CTargetDeviceAddress_KeyDown(enhanceTextField & /*sender*/, const QString & /*key*/)
{
    return false;
}

void i2cPanel::txtI2CTargetDeviceAddress_ApplyValue(enhanceTextField & /*sender*/) {}

void i2cPanel::btnI2CScan_Action(QPushButton & /*sender*/) {}

bool i2cPanel::txtI2CBytesToRead_KeyDown(enhanceTextField & /*sender*/, const QString & /*key*/)
{
    return false;
}

void i2cPanel::txtI2CBytesToRead_ApplyValue(enhanceTextField & /*sender*/) {}

void i2cPanel::btnI2CReadBytes_Action(QPushButton & /*sender*/) {}

void i2cPanel::btnI2CWriteBytes_Action(QPushButton & /*sender*/) {}

bool i2cPanel::txtI2CWriteBytes_KeyDown(textArea & /*sender*/, const QString & /*key*/)
{
    return false;
}

void i2cPanel::txtI2CWriteBytes_TextChange(textArea & /*sender*/) {}

bool i2cPanel::txtI2CReadRegisterAddress_KeyDown(enhanceTextField & /*sender*/, const QString & /*key*/)
{
    return false;
}

void i2cPanel::txtI2CReadRegisterAddress_ApplyValue(enhanceTextField & /*sender*/) {}

void i2cPanel::btnI2CReadRegister_Action(QPushButton & /*sender*/) {}

bool i2cPanel::txtI2CReadRegBytesToRead_KeyDown(enhanceTextField & /*sender*/, const QString & /*key*/)
{
    return false;
}

void i2cPanel::txtI2CReadRegBytesToRead_ApplyValue(enhanceTextField & /*sender*/) {}

void i2cPanel::updateI2CPanel(const QString & /*word*/, int64_t /*value*/) {}

void i2cPanel::isEnabledI2CReadWriteFuncs() {}

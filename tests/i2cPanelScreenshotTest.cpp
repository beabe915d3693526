#include "runtime/gui/listBox.h"
#include "support/I2cPanelRig.h"
#include "ui/bus_panels/I2CScanResultsWindow.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>

#include <gtest/gtest.h>

// Pictures of the I2C page in I2C mode with a few log rows, and of the scan
// results dialog, for a person to look at: set ZELVO_SCREENSHOT_DIR to a folder
// (ideally under a real X server such as Xvfb) to have them written.
TEST(I2cPanelScreenshot, PageAndResultsDialog_SavedWhenAFolderIsGiven)
{
    const QString folder = qEnvironmentVariable("ZELVO_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "ZELVO_SCREENSHOT_DIR not set";
    QDir().mkpath(folder);

    I2cPanelRig rig;
    MainWindow &w = rig.window();
    // The log as the window's Open sets it up.
    listBox *log = w.lstI2CTransactionLog();
    log->setColumnCount(5);
    log->setColumnWidths(QStringLiteral("150, 44,40,40,*"));
    log->setColumnsResizable(true);
    log->setGridLines(true, true);
    log->setHasHeading(true);
    log->setHeadings({"Time", "Addr", "R/W", "Len", "Data"});
    rig.enterI2CMode();
    w.updateI2CPanel("CLK", 400000);
    I2cPanelRig::commit(w.txtI2CTargetDeviceAddress(), "0x50");
    I2cPanelRig::commit(w.txtI2CBytesToRead(), "3");
    I2cPanelRig::commit(w.txtI2CReadRegisterAddress(), "0x1234");
    w.txtI2CWriteBytes()->setPlainText("0x01 0x02 0x03 0x04");
    rig.adapter->sentBytesI2C = QStringList{"0x12"};
    w.updateI2CPanel("TXDBytes", 1);
    rig.adapter->sentBytesI2C = QStringList{"0x34"};
    w.updateI2CPanel("TXDBytes", 1);
    rig.adapter->receivedBytesI2C = QStringList{"0xAB", "0xCD"};
    w.updateI2CPanel("RXDBytes", 1);
    w.addI2CLogRow({"2026-12-12 10:00:03", "0x50", "W", "4", "0x01 0x02 0x03 0x04"});
    w.tabMain()->setCurrentIndex(3);
    w.show();
    QApplication::processEvents();
    EXPECT_TRUE(w.grab().save(folder + QStringLiteral("/page-i2c-mode.png")));

    I2CScanResultsWindow dialog(&w);
    for (const char *address : {"0x20", "0x50", "0x68"})
        dialog.lstDevices()->addRow({address});
    dialog.lstDevices()->setListIndex(1);
    dialog.show();
    QApplication::processEvents();
    EXPECT_TRUE(dialog.grab().save(folder + QStringLiteral("/i2c-scan-results.png")));
}

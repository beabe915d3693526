#include "runtime/SaveDialog.h"
#include "runtime/gui/listBox.h"
#include "support/I2cPanelRig.h"
#include "support/MessageBoxRecorder.h"
#include "support/Rfc4180Reader.h"
#include "support/SaveDialogAnswer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <utility>

// The I2C transaction log: its rows from the page, "Clear" and "Save Log...".

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const QStringList header = {"Time", "Address", "R/W", "Len", "Data"};

// Rows as the page and the write sequence leave them, odd cells included.
const QList<QStringList> loggedRows = {
    {"2026-12-12 10:00:00", "0x50", "R", "3", " 0x01 0x02 0x03"},
    {"2026-12-12 10:00:01", "0x50", "W", "2", "0x01,0x02"},
    {"2026-12-12 10:00:02", "say \"hi\"", "W", "1", " 0x12"},
    {"2026-12-12 10:00:03", "", "R", "0", ""},
};
// The cells as a CSV reader gets them back: every one after the first keeps
// the blank of the ", " before it.
QStringList afterBlanks(QStringList cells)
{
    for (qsizetype i = 1; i < cells.size(); ++i)
        cells[i].prepend(u' ');
    return cells;
}
} // namespace

TEST(I2cPanelLog, ReplyRows_UseTheAddressFieldAsItStandsAndAreSelected)
{
    I2cPanelRig rig;
    MainWindow &w = rig.window();
    listBox &log = *w.lstI2CTransactionLog();
    w.txtI2CTargetDeviceAddress()->setText("0x50");
    rig.adapter->receivedBytesI2C = QStringList{"0x01", "0x02", "0x03"};
    w.updateI2CPanel("RXDBytes", 1);
    w.txtI2CTargetDeviceAddress()->setText("0x51"); // edited since the read was sent
    rig.adapter->sentBytesI2C = QStringList{"0x12"};
    w.updateI2CPanel("TXDBytes", 1);
    ASSERT_EQ(log.rowCount(), 2);
    EXPECT_EQ(log.cell(0, 1), "0x50");
    EXPECT_EQ(log.cell(0, 2), "R");
    EXPECT_EQ(log.cell(0, 3), "3");
    EXPECT_EQ(log.cell(0, 4), " 0x01 0x02 0x03");
    EXPECT_EQ(log.cell(1, 1), "0x51");
    EXPECT_EQ(log.cell(1, 2), "W");
    EXPECT_EQ(log.cell(1, 3), "1");
    EXPECT_EQ(log.cell(1, 4), " 0x12");
    EXPECT_EQ(log.cell(1, 0).size(), QStringLiteral("2026-12-12 10:00:00").size());
    EXPECT_EQ(log.listIndex(), 1);
}

TEST(I2cPanelLog, Clear_EmptiesTheLogAndKeepsItsHeadings)
{
    I2cPanelRig rig;
    MainWindow &w = rig.window();
    listBox &log = *w.lstI2CTransactionLog();
    log.setColumnCount(5);
    log.setHeadings({"Time", "Addr", "R/W", "Len", "Data"});
    w.btnI2CClearLog()->click(); // an empty log: nothing happens
    for (const QStringList &row : loggedRows)
        w.addI2CLogRow(row);
    w.btnI2CClearLog()->click();
    EXPECT_EQ(log.rowCount(), 0);
    EXPECT_EQ(log.headingText(1), "Addr");
    w.addI2CLogRow(loggedRows.first());
    EXPECT_EQ(log.cell(0, 0), loggedRows.first().first()); // the next row is row 0 again
    EXPECT_TRUE(rig.takeQueuedTexts().isEmpty());
}

TEST(I2cPanelLog, SaveLog_WritesEveryCellBackAsItStands)
{
    struct Case
    {
        const char *fileName;
        QString message;
    };
    const Case cases[] = {{"I2CLog.csv", "csv I2CLog.csv"}, {"I2CLog.txt", "txt I2CLog.txt"}};
    for (const Case &c : cases) {
        I2cPanelRig rig;
        MainWindow &w = rig.window();
        for (const QStringList &row : loggedRows)
            w.addI2CLogRow(row);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath(c.fileName);
        SaveDialogAnswer dialog(path);
        MessageBoxRecorder boxes;

        w.btnI2CSaveLog()->click();

        EXPECT_EQ(dialog.asked, QStringList{"Save I2C Transaction Log As...|I2CLog"});
        EXPECT_EQ(boxes.texts, QStringList{c.message});
        const QByteArray bytes = readAll(path);
        EXPECT_EQ(bytes.toStdString(), std::string("Time, Address, R/W, Len, Data\r\n"
                                                   "2026-12-12 10:00:00, 0x50, R, 3,  0x01 0x02 0x03\r\n"
                                                   "2026-12-12 10:00:01, 0x50, W, 2,\" 0x01,0x02\"\r\n"
                                                   "2026-12-12 10:00:02,\" say \"\"hi\"\"\", W, 1,  0x12\r\n"
                                                   "2026-12-12 10:00:03, , R, 0, \r\n"))
            << c.fileName;
        // A standard CSV reader gets five cells a line: the cells as they stand
        // in the log, each after the first behind the blank of its ", ".
        bool ok = false;
        const QList<QStringList> back = Rfc4180Reader::read(QString::fromUtf8(bytes), &ok);
        EXPECT_TRUE(ok) << c.fileName;
        ASSERT_EQ(back.size(), loggedRows.size() + 1) << c.fileName;
        EXPECT_EQ(back.first(), afterBlanks(header));
        for (int row = 0; row < loggedRows.size(); ++row)
            EXPECT_EQ(back.at(row + 1), afterBlanks(loggedRows.at(row))) << c.fileName << " row " << row;
        EXPECT_EQ(w.lstI2CTransactionLog()->rowCount(), loggedRows.size()); // the export only reads
    }
}

// Replies go on being handled while the save dialog is open: the file holds
// the log as it stands when the dialog closes.
TEST(I2cPanelLog, SaveLog_RowAddedWhileTheDialogIsOpenIsSaved)
{
    I2cPanelRig rig;
    MainWindow &w = rig.window();
    w.addI2CLogRow(loggedRows.first());
    w.txtI2CTargetDeviceAddress()->setText("0x51");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("I2CLog.txt");
    SaveDialogAnswer dialog(path, [&] {
        rig.adapter->receivedBytesI2C = QStringList{"0x7F"};
        w.updateI2CPanel("RXDBytes", 1);
    });
    MessageBoxRecorder boxes;

    w.btnI2CSaveLog()->click();

    const QStringList lines = QString::fromUtf8(readAll(path)).split("\r\n");
    ASSERT_EQ(lines.size(), 4)
        << lines.join('|').toStdString(); // the header, two rows, nothing after the last
    EXPECT_TRUE(lines.at(2).endsWith(", 0x51, R, 1,  0x7F")) << lines.at(2).toStdString();
}

TEST(I2cPanelLog, SaveLog_EmptyLogIsTheHeaderAlone)
{
    I2cPanelRig rig;
    QTemporaryDir dir;
    const QString path = dir.filePath("empty.txt");
    SaveDialogAnswer dialog(path);
    MessageBoxRecorder boxes;
    rig.window().btnI2CSaveLog()->click();
    EXPECT_EQ(readAll(path), QByteArray("Time, Address, R/W, Len, Data\r\n"));
}

TEST(I2cPanelLog, SaveLogCancelled_WritesAndShowsNothing)
{
    I2cPanelRig rig;
    rig.window().addI2CLogRow(loggedRows.first());
    SaveDialogAnswer dialog{QString()};
    MessageBoxRecorder boxes;
    rig.window().btnI2CSaveLog()->click();
    EXPECT_EQ(dialog.asked.size(), 1);
    EXPECT_TRUE(boxes.texts.isEmpty());
}

TEST(I2cPanelLog, SaveLogIntoAnUnwritableFolder_SaysWhyAndKeepsTheLog)
{
    I2cPanelRig rig;
    MainWindow &w = rig.window();
    for (const QStringList &row : loggedRows)
        w.addI2CLogRow(row);
    QTemporaryDir dir;
    // Below a regular file no file can be made, not even by root.
    QFile blocker(dir.filePath("notAFolder"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    SaveDialogAnswer dialog(dir.filePath("notAFolder/I2CLog.csv"));
    MessageBoxRecorder boxes;

    w.btnI2CSaveLog()->click();

    ASSERT_EQ(boxes.texts.size(), 2);
    EXPECT_EQ(boxes.texts.at(0), "csv I2CLog.csv");
    EXPECT_TRUE(boxes.texts.at(1).startsWith("Unable to save the log: ")) << boxes.texts.at(1).toStdString();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot),
              QStringList{"notAFolder"}); // nothing half-written beside it
    EXPECT_EQ(w.lstI2CTransactionLog()->rowCount(), loggedRows.size());
}

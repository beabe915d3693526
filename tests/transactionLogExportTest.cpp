/*
 * Tests the CSV export of the bus transaction logs. quoteCell() quotes only cells that would
 * otherwise split, and writeFile() writes a header and rows with ", " separators and CR LF line
 * ends. The tests check the file byte for byte and read it back with an RFC 4180 reader. save() is
 * driven through a stubbed file dialog and a recorder for message boxes. This checks the dialog's
 * title and file types, the message that names the chosen type, when the rows are fetched, and the
 * error path.
 */
#include "runtime/SaveDialog.h"
#include "support/MessageBoxRecorder.h"
#include "support/Rfc4180Reader.h"
#include "support/SaveDialogAnswer.h"
#include "ui/bus_panels/transactionLogExport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace {
// Returns an empty array when the file cannot be opened, so a missing file compares equal to empty
// content.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const QStringList header = {"Time", "Address", "R/W", "Len", "Data"};
} // namespace

TEST(transactionLogExport, QuoteCell_OnlyCellsThatWouldSplitAreQuoted)
{
    struct Case
    {
        const char *name;
        QString cell;
        QString expected;
    };
    // Only a comma, a quote, CR or LF causes quoting. A quote inside is doubled, and a leading
    // blank alone does not count.
    const Case cases[] = {
        {"plain", "0x50", "0x50"},
        {"leading blank kept as is", " 0x01 0x02", " 0x01 0x02"},
        {"empty", "", ""},
        {"comma", "1,2,3", "\"1,2,3\""},
        {"quote doubled", "say \"hi\"", "\"say \"\"hi\"\"\""},
        {"CR", "a\rb", "\"a\rb\""},
        {"LF", "a\nb", "\"a\nb\""},
        {"non-ASCII untouched", QString::fromUtf8("µ€"), QString::fromUtf8("µ€")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(transactionLogExport::quoteCell(c.cell), c.expected) << c.name;
}

TEST(transactionLogExport, WriteFile_OrdinaryRowsByteForByteAndOddCellsReadBack)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("I2CLog.txt");
    // Row 1 is ordinary, row 2 has commas and quotes, row 3 has a CR LF inside a cell, and row 4
    // puts a comma in the first cell, which has no blank before it.
    const QList<QStringList> rows = {
        {"2026-12-12 10:00:00", "0x50", "R", "2", " 0x01 0x02"},
        {"2026-12-12 10:00:01", "0x50", "W", "3", "0x01,0x02 \"x\""},
        {"2026-12-12 10:00:02", "0x50", "W", "1", "a\r\nb"},
        {"1,2", "0x50", "W", "1", "3"},
    };
    QString error;
    ASSERT_TRUE(transactionLogExport::writeFile(path, header, rows, &error)) << error.toStdString();

    // A quoted cell takes the blank of the ", " before it inside its quotes;
    // the first cell of a line has none.
    const QByteArray bytes = readAll(path);
    // In row 1 the data cell " 0x01 0x02" follows two blanks: the separator's blank and the cell's
    // own leading one.
    EXPECT_EQ(bytes.toStdString(), std::string("Time, Address, R/W, Len, Data\r\n"
                                               "2026-12-12 10:00:00, 0x50, R, 2,  0x01 0x02\r\n"
                                               "2026-12-12 10:00:01, 0x50, W, 3,\" 0x01,0x02 \"\"x\"\"\"\r\n"
                                               "2026-12-12 10:00:02, 0x50, W, 1,\" a\r\nb\"\r\n"
                                               "\"1,2\", 0x50, W, 1, 3\r\n"));
    // A standard CSV reader gets every line back with its five cells, each
    // after the first with the blank that follows the comma.
    bool ok = false;
    const QList<QStringList> back = Rfc4180Reader::read(QString::fromUtf8(bytes), &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(back, (QList<QStringList>{
                        {"Time", " Address", " R/W", " Len", " Data"},
                        {"2026-12-12 10:00:00", " 0x50", " R", " 2", "  0x01 0x02"},
                        {"2026-12-12 10:00:01", " 0x50", " W", " 3", " 0x01,0x02 \"x\""},
                        {"2026-12-12 10:00:02", " 0x50", " W", " 1", " a\r\nb"},
                        {"1,2", " 0x50", " W", " 1", " 3"},
                    }));
}

TEST(transactionLogExport, WriteFile_EmptyLogIsTheHeaderAlone)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("SPILog.csv");
    // An empty row list and a null error pointer are both accepted.
    ASSERT_TRUE(transactionLogExport::writeFile(path, {"Time", "CS", "TX(MOSI)", "RX (MISO)"}, {}, nullptr));
    EXPECT_EQ(readAll(path), QByteArray("Time, CS, TX(MOSI), RX (MISO)\r\n"));
}

TEST(transactionLogExport, Save_AsksForTheFileAndNamesTheChosenType)
{
    struct Case
    {
        const char *name;
        QString fileName; // empty: cancelled
        QStringList messages;
        bool written;
    };
    // A file is written whenever a name is chosen. Only .txt and .csv, in any letter case, produce
    // a message of the form "type name".
    const Case cases[] = {
        {"cancelled", "", {}, false},
        {"txt", "I2CLog.txt", {"txt I2CLog.txt"}, true},
        {"csv, any case", "log.CSV", {"csv log.CSV"}, true},
        {"neither", "log.dat", {}, true},
    };
    for (const Case &c : cases) {
        QTemporaryDir dir;
        // An empty path makes the stub dialog answer as if it was cancelled.
        const QString path = c.fileName.isEmpty() ? QString() : dir.filePath(c.fileName);
        SaveDialogAnswer dialog(path);
        MessageBoxRecorder boxes;
        // The rows are passed as a callable, so save() can fetch them when it needs them.
        const auto rows = [] { return QList<QStringList>{{"t", "a", "R", "1", " 1"}}; };
        EXPECT_EQ(transactionLogExport::save("Save I2C Transaction Log As...", "I2CLog", header, rows),
                  c.written)
            << c.name;
        // The dialog stub records "title|default name" and each file type as
        // "description|extension".
        EXPECT_EQ(dialog.asked, QStringList{"Save I2C Transaction Log As...|I2CLog"}) << c.name;
        EXPECT_EQ(dialog.types, (QStringList{"Text File (*.txt)|txt", "CSV File (*.csv)|csv"})) << c.name;
        EXPECT_EQ(boxes.texts, c.messages) << c.name;
        // Exactly one file is left in the temporary directory when the log was written, and none
        // otherwise.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), c.written ? 1 : 0) << c.name;
    }
}

TEST(transactionLogExport, Save_TakesTheRowsOnceTheDialogAndMessageHaveClosed)
{
    QTemporaryDir dir;
    QList<QStringList> log = {{"t1", "a", "R", "1", " 1"}};
    // A reply handled while the dialog is open adds a row; the file must hold it.
    const SaveDialog::Handler previous =
        SaveDialog::setHandler([&](const QString &, const QString &, const QList<SaveDialog::FileType> &) {
            log.append({"t2", "a", "W", "1", "2"});
            return dir.filePath("log.txt");
        });
    MessageBoxRecorder boxes;
    // The lambda captures log by reference, so it returns the rows as they are when save() calls
    // it.
    EXPECT_TRUE(transactionLogExport::save("t", "I2CLog", header, [&] { return log; }));
    SaveDialog::setHandler(previous);
    // The presence of t2 shows that the rows were taken after the dialog closed.
    EXPECT_EQ(readAll(dir.filePath("log.txt")), QByteArray("Time, Address, R/W, Len, Data\r\n"
                                                           "t1, a, R, 1,  1\r\n"
                                                           "t2, a, W, 1, 2\r\n"));
}

TEST(transactionLogExport, SaveWhereNoFileCanBeMade_SaysWhyAndLeavesNothing)
{
    QTemporaryDir dir;
    // A path below a regular file cannot be created, not even by root.
    QFile blocker(dir.filePath("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    SaveDialogAnswer dialog(dir.filePath("blocker/log.csv"));
    MessageBoxRecorder boxes;
    EXPECT_FALSE(transactionLogExport::save("t", "I2CLog", header, {}));
    // The first message names the chosen type, as in the cases above. The second gives the failure
    // with a non-empty reason after the fixed prefix.
    ASSERT_EQ(boxes.texts.size(), 2);
    EXPECT_EQ(boxes.texts.at(0), "csv log.csv");
    EXPECT_TRUE(boxes.texts.at(1).startsWith("Unable to save the log: ")) << boxes.texts.at(1).toStdString();
    EXPECT_GT(boxes.texts.at(1).size(), QStringLiteral("Unable to save the log: ").size());
}

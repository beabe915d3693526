/*
 * Tests the SPI page's transaction log: how spiTransactionLog cuts the five-line entries (Time,
 * CS, TX, RX, a blank line) into rows, how the window appends an entry for each answered buffer
 * read and keeps the newest entry in view, and how Save writes the rows as a text or CSV file.
 * Most tests build an SpiPanelRig and script its fake adapter with fake.on(command, answer). A
 * click on Transfer sends the typed bytes, and the entry appears once the rig answers the buffer
 * read. SaveDialogAnswer supplies the path the save dialog returns, and MessageBoxRecorder
 * collects the texts of the message boxes shown.
 */
#include "support/EventLoopWait.h"
#include "support/MessageBoxRecorder.h"
#include "support/Rfc4180Reader.h"
#include "support/SaveDialogAnswer.h"
#include "support/SpiPanelRig.h"

#include "runtime/SaveDialog.h"
#include "ui/bus_panels/spiTransactionLog.h"

#include <QApplication>
#include <QFile>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// Gives an empty array when the file cannot be opened, so a file that was never written compares
// equal to empty content.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Types a transfer, presses Transfer and waits for its log entry.
bool transfer(SpiPanelRig &rig, const QString &text)
{
    MainWindow &w = rig.window();
    // The wait is on growth of the log text, not on a count of entries, so the caller must have no
    // other answer pending or that answer could end the wait; the result is false if nothing
    // arrives within eight seconds.
    const int64_t before = w.txtSPITransactionLog()->toPlainText().size();
    w.txtSPITransfer()->setPlainText(text);
    w.btnSPITransfer()->click();
    return EventLoopWait::until([&] { return w.txtSPITransactionLog()->toPlainText().size() > before; }, 8s);
}

// Anchored at both ends, so the text after "Time: " must be exactly a date and a time of day in
// this fixed-width form.
const QRegularExpression timeStamp(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$"));

} // namespace

// --- Reading the entries back (no window) ---

TEST(SpiTransactionLog, Rows_AreCutFromTheEntryLines)
{
    // Uses CRLF line ends; the second entry has empty TX and RX values.
    const QString log = QStringLiteral("Time: 2026-12-12 10:00:00\r\nCS: SS0/IO0\r\nTX (MOSI): 0x01 0x02\r\n"
                                       "RX (MISO): 0xAA 0xBB\r\n\r\n"
                                       "Time: 2026-12-12 10:00:01\r\nCS: SS1/IO1\r\nTX (MOSI): \r\n"
                                       "RX (MISO): \r\n\r\n");
    // The time loses the blank after its colon while every other value keeps it, so an empty TX
    // line gives a single blank.
    EXPECT_EQ(spiTransactionLog::rows(log),
              (QList<QStringList>{{"2026-12-12 10:00:00", " SS0/IO0", " 0x01 0x02", " 0xAA 0xBB"},
                                  {"2026-12-12 10:00:01", " SS1/IO1", " ", " "}}));
    EXPECT_EQ(spiTransactionLog::header(), (QStringList{"Time", "CS", "TX(MOSI)", "RX (MISO)"}));
}

TEST(SpiTransactionLog, Rows_OddLogs)
{
    // Taken together, the cases show that a row is made only when an empty line closes an entry
    // that has a Time line, that absent CS, TX or RX lines give "unknown", and that other lines
    // are ignored.
    const struct
    {
        const char *name;
        QString log;
        QList<QStringList> rows;
    } cases[] = {
        {"empty log", "", {}},
        {"plain line ends", "Time: t\nCS: c\nTX (MOSI): x\nRX (MISO): r\n\n", {{"t", " c", " x", " r"}}},
        {"entry not closed by an empty line", "Time: t\nCS: c\nTX (MOSI): x\nRX (MISO): r", {}},
        {"missing values are unknown", "Time: t\n\n", {{"t", "unknown", "unknown", "unknown"}}},
        {"empty line without a time writes nothing", "CS: c\n\n", {}},
        {"other lines are passed over",
         "noise\nTime: t\nmore noise\n\n",
         {{"t", "unknown", "unknown", "unknown"}}},
        // A value holding another label stays the value of its own line.
        {"labels inside values",
         "Time: t\nCS: c\nTX (MOSI): CS: Time: RX (MISO): 1\nRX (MISO): TX (MOSI): 2\n\n",
         {{"t", " c", " CS: Time: RX (MISO): 1", " TX (MOSI): 2"}}},
        {"a comma stays in its value",
         "Time: t\nCS: c\nTX (MOSI): 1,2,3\nRX (MISO): r\n\n",
         {{"t", " c", " 1,2,3", " r"}}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(spiTransactionLog::rows(c.log), c.rows) << c.name;
}

// --- The log on the page ---

TEST(SpiLog, AnswersToTheBufferRead_AppendEntriesAndKeepTheNewestInView)
{
    // Needs a pseudo-terminal to reach the fake adapter; without one the test is skipped rather
    // than failed.
    SpiPanelRig rig;
    if (!rig.isValid())
        GTEST_SKIP() << "no pseudo-terminal";
    MainWindow &w = rig.window();
    // Showing the window and raising tab 2 with its events processed gives the log a real
    // viewport, and the scroll bar values checked below depend on it.
    w.show();
    w.tabMain()->setCurrentIndex(2);
    QApplication::processEvents();
    ASSERT_TRUE(rig.activateSpiMode());
    // A two-byte transfer is followed by a buffer read of two, and this one answer supplies the RX
    // bytes for every entry.
    rig.fake.on(QStringLiteral("BUF0 READ 2"), FakeAdapter::answer(QStringLiteral("-BUF0 0x10 0x20")));
    textArea *log = w.txtSPITransactionLog();

    // The end of the text lies on line 5, 10, 15, 20: the view starts 5 lines above it.
    const int firstShown[] = {0, 5, 10, 15};
    for (int entry = 0; entry < 4; ++entry) {
        ASSERT_TRUE(transfer(rig, QStringLiteral("0x01 0x02"))) << entry;
        QApplication::processEvents();
        EXPECT_EQ(log->verticalScrollBar()->value(), firstShown[entry]) << entry;
    }
    const QStringList lines = log->toPlainText().split(u'\n');
    // Four entries of five newline-ended lines make 20 line breaks, so the split gives 21 parts,
    // the last one empty.
    ASSERT_EQ(lines.size(), 21);
    for (int entry = 0; entry < 4; ++entry) {
        const int at = entry * 5;
        EXPECT_TRUE(lines[at].startsWith(QStringLiteral("Time: "))) << lines[at].toStdString();
        // mid(6) drops the six characters of "Time: ", leaving only the stamp for the pattern.
        EXPECT_TRUE(timeStamp.match(lines[at].mid(6)).hasMatch()) << lines[at].toStdString();
        EXPECT_EQ(lines[at + 1], "CS: SS0/IO0");
        EXPECT_EQ(lines[at + 2], "TX (MOSI): 0x01 0x02");
        EXPECT_EQ(lines[at + 3], "RX (MISO): 0x10 0x20");
        EXPECT_EQ(lines[at + 4], "");
    }
    w.hide();
}

// A TX or RX line wider than the log wraps over several display lines; the
// view is still set so that the newest entry's last line is shown after every
// entry.
TEST(SpiLog, WrappedEntries_KeepTheirLastLineInView)
{
    SpiPanelRig rig;
    if (!rig.isValid())
        GTEST_SKIP() << "no pseudo-terminal";
    MainWindow &w = rig.window();
    w.show();
    w.tabMain()->setCurrentIndex(2);
    QApplication::processEvents();
    ASSERT_TRUE(rig.activateSpiMode());
    textArea *log = w.txtSPITransactionLog();

    QStringList tx;
    QStringList rx;
    // Ninety-six bytes, TX counting up from 0x00 and RX down from 0xff, each as two zero-padded
    // hex digits, make TX and RX lines long enough to wrap.
    for (int i = 0; i < 96; ++i) {
        tx << QStringLiteral("0x%1").arg(i, 2, 16, QLatin1Char('0'));
        rx << QStringLiteral("0x%1").arg(255 - i, 2, 16, QLatin1Char('0'));
    }
    rig.fake.on(QStringLiteral("BUF0 READ 96"),
                FakeAdapter::answer(QStringLiteral("-BUF0 ") + rx.join(u' ')));
    rig.fake.on(QStringLiteral("BUF0 READ 1"), FakeAdapter::answer(QStringLiteral("-BUF0 0x10")));
    // The newest entry's last line (its RX line) ends inside the view.
    const auto newestEntryShown = [log] {
        // The last blocks are the blank line closing the entry and the empty block after its final
        // newline; they are skipped so the check lands on the RX line.
        QTextBlock last = log->document()->lastBlock();
        while (last.isValid() && last.text().isEmpty())
            last = last.previous();
        QTextCursor end(last);
        end.movePosition(QTextCursor::EndOfBlock);
        const QRect shown = log->viewport()->rect();
        // cursorRect gives the end of the RX line in viewport coordinates, so it can be compared
        // with the viewport's own rect.
        const QRect endRect = log->cursorRect(end);
        return ::testing::AssertionResult(shown.contains(endRect))
               << "the RX line ends at y " << endRect.top() << ".." << endRect.bottom() << ", the view is 0.."
               << shown.bottom();
    };
    // A short entry between the long ones checks that the view still follows when the newest entry
    // does not wrap.
    const QString transfers[] = {tx.join(u' '), QStringLiteral("0x01"), tx.join(u' '), tx.join(u' ')};
    for (const QString &text : transfers) {
        ASSERT_TRUE(transfer(rig, text)) << text.size();
        QApplication::processEvents();
        EXPECT_TRUE(newestEntryShown()) << "after a transfer of " << text.size() << " characters";
    }
    // An entry made while another page is shown is in view when the user comes back.
    w.tabMain()->setCurrentIndex(0);
    ASSERT_TRUE(transfer(rig, tx.join(u' ')));
    w.tabMain()->setCurrentIndex(2);
    QApplication::processEvents();
    EXPECT_TRUE(newestEntryShown()) << "after an entry made on another page";
    // The long lines did wrap: the text has more display lines than lines.
    EXPECT_GT(log->document()->lineCount(), log->document()->blockCount() + 8);
    w.hide();
}

TEST(SpiLog, RefusedBufferRead_AddsNoEntry)
{
    SpiPanelRig rig;
    if (!rig.isValid())
        GTEST_SKIP() << "no pseudo-terminal";
    MainWindow &w = rig.window();
    ASSERT_TRUE(rig.activateSpiMode());
    rig.fake.on(QStringLiteral("BUF0 READ 1"), FakeAdapter::answer(QStringLiteral("-NG")));
    w.txtSPITransfer()->setPlainText(QStringLiteral("7"));
    w.btnSPITransfer()->click();
    // Waiting until the read reaches the fake and then settling makes sure the refusal was
    // handled; an empty log checked any earlier could pass before any answer arrived.
    ASSERT_TRUE(
        EventLoopWait::until([&] { return rig.fake.lines().contains(QStringLiteral("BUF0 READ 1")); }, 8s));
    ASSERT_TRUE(rig.settle());
    EXPECT_EQ(w.txtSPITransactionLog()->toPlainText(), "");
}

// The entry takes the transfer text as it is when the answer comes: a text
// changed to hold line breaks meanwhile still gives one TX line.
TEST(SpiLog, TransferTextChangedBeforeTheAnswer_EntryKeepsItsFiveLines)
{
    SpiPanelRig rig;
    if (!rig.isValid())
        GTEST_SKIP() << "no pseudo-terminal";
    MainWindow &w = rig.window();
    ASSERT_TRUE(rig.activateSpiMode());
    // The answer is delayed by the extra argument, so the text change below comes after the click
    // but before the entry is written.
    rig.fake.on(QStringLiteral("BUF0 READ 1"), FakeAdapter::answer(QStringLiteral("-BUF0 0x33"), 200));
    w.txtSPITransfer()->setPlainText(QStringLiteral("0x01"));
    w.btnSPITransfer()->click();
    w.txtSPITransfer()->setPlainText(QStringLiteral("0x01\n0x02\n\n0x03"));
    ASSERT_TRUE(EventLoopWait::until([&] { return !w.txtSPITransactionLog()->toPlainText().isEmpty(); }, 8s));
    const QStringList lines = w.txtSPITransactionLog()->toPlainText().split(u'\n');
    // One entry of five lines, plus the empty part after its final newline.
    ASSERT_EQ(lines.size(), 6);
    // Each line break of the changed text becomes a blank, and the empty line between 0x02 and
    // 0x03 gives two blanks in a row.
    EXPECT_EQ(lines[2], "TX (MOSI): 0x01 0x02  0x03");
    EXPECT_EQ(lines[3], "RX (MISO): 0x33");
    const QList<QStringList> rows = spiTransactionLog::rows(w.txtSPITransactionLog()->toPlainText());
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].at(2), " 0x01 0x02  0x03");
    EXPECT_EQ(rows[0].at(3), " 0x33");
}

TEST(SpiLog, ClearLog_EmptiesItWithoutAQuestion)
{
    SpiPanelRig rig(false);
    if (!rig.isValid())
        GTEST_SKIP() << "no pseudo-terminal";
    MainWindow &w = rig.window();
    MessageBoxRecorder boxes;
    w.txtSPITransactionLog()->setPlainText(QStringLiteral("Time: t\nCS: c\n\n"));
    w.txtSPITransfer()->setPlainText(QStringLiteral("0x01"));
    // Clear empties only the log: the transfer text is kept and no question box is shown.
    w.btnSPIClearLog()->click();
    EXPECT_EQ(w.txtSPITransactionLog()->toPlainText(), "");
    EXPECT_EQ(w.txtSPITransfer()->toPlainText(), "0x01");
    EXPECT_TRUE(boxes.texts.isEmpty());
}

// --- Saving ---

TEST(SpiLog, SaveAsText_WritesTheHeaderAndOneLinePerTransfer)
{
    SpiPanelRig rig;
    if (!rig.isValid())
        GTEST_SKIP() << "no pseudo-terminal";
    MainWindow &w = rig.window();
    ASSERT_TRUE(rig.activateSpiMode());
    // This one answer serves both three-byte transfers below.
    rig.fake.on(QStringLiteral("BUF0 READ 3"), FakeAdapter::answer(QStringLiteral("-BUF0 0xA1 0xB2 0xC3")));
    ASSERT_TRUE(transfer(rig, QStringLiteral("0x01 0x02 0x03")));
    ASSERT_TRUE(transfer(rig, QStringLiteral("1,2,3")));
    rig.window().txtSPITransfer()->clear();
    // The third entry is made after the transfer text was cleared.
    rig.fake.on(QStringLiteral("BUF0 READ 1"), FakeAdapter::answer(QStringLiteral("-BUF0"), 200));
    w.txtSPITransfer()->setPlainText(QStringLiteral("9"));
    w.btnSPITransfer()->click();
    w.txtSPITransfer()->clear();
    // transfer() cannot make this entry because it sets the text itself, so the wait counts Time
    // lines instead.
    ASSERT_TRUE(EventLoopWait::until(
        [&] { return w.txtSPITransactionLog()->toPlainText().count(QStringLiteral("Time: ")) == 3; }, 8s));
    // Kept to show that saving leaves the log unchanged, and as the source of the run-time stamps.
    const QString logBefore = w.txtSPITransactionLog()->toPlainText();

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("SPILog.txt"));
    SaveDialogAnswer dialog(path);
    MessageBoxRecorder boxes;
    w.btnSPISaveLog()->click();

    // Each recorded request joins the dialog caption and the suggested name with '|', and each
    // file type joins its filter and its suffix the same way.
    EXPECT_EQ(dialog.asked, QStringList{"Save SPI Transaction Log As...|SPILog"});
    EXPECT_EQ(dialog.types, (QStringList{"Text File (*.txt)|txt", "CSV File (*.csv)|csv"}));
    EXPECT_EQ(boxes.texts, QStringList{"txt SPILog.txt"});
    const QString text = QString::fromUtf8(readAll(path));
    ASSERT_TRUE(text.endsWith(QStringLiteral("\r\n")));
    // chopped(2) removes the final CRLF, so the split yields exactly the header and three rows.
    const QStringList lines = text.chopped(2).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 4) << text.toStdString();
    EXPECT_EQ(lines[0], "Time, CS, TX(MOSI), RX (MISO)");
    // The stamps depend on when the test ran, so they are read from the log rather than written
    // out.
    const QStringList times = [&] {
        QStringList found;
        for (const QString &line : logBefore.split(u'\n'))
            if (line.startsWith(QStringLiteral("Time: ")))
                found << line.mid(6);
        return found;
    }();
    ASSERT_EQ(times.size(), 3);
    // Each value after the time keeps the blank after its colon in the log.
    EXPECT_EQ(lines[1], times[0] + ",  SS0/IO0,  0x01 0x02 0x03,  0xA1 0xB2 0xC3");
    // A comma inside the TX text is quoted, the blank after the comma inside
    // the quotes, so the line keeps four fields.
    EXPECT_EQ(lines[2], times[1] + ",  SS0/IO0,\"  1,2,3\",  0xA1 0xB2 0xC3");
    // Cleared text and an answer of six characters each save as one blank.
    EXPECT_EQ(lines[3], times[2] + ",  SS0/IO0,  ,  ");
    bool ok = false;
    // ok turns false on malformed quoting; the header and three rows must come back as four
    // records.
    const QList<QStringList> cells = Rfc4180Reader::read(text, &ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(cells.size(), 4);
    // A standard CSV reader keeps the blank after each comma.
    EXPECT_EQ(cells[2], (QStringList{times[1], "  SS0/IO0", "  1,2,3", "  0xA1 0xB2 0xC3"}));
    // Saving leaves the log as it was.
    EXPECT_EQ(w.txtSPITransactionLog()->toPlainText(), logBefore);
}

TEST(SpiLog, SaveAsCsvOrOtherName_SameContentDifferentMessage)
{
    SpiPanelRig rig(false);
    if (!rig.isValid())
        GTEST_SKIP() << "no pseudo-terminal";
    MainWindow &w = rig.window();
    w.txtSPITransactionLog()->setPlainText(
        QStringLiteral("Time: 2026-12-12 10:00:00\nCS: SS1/IO1\nTX (MOSI): 0x01\nRX (MISO): 0x02\n\n"));
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The suffix is matched without regard to case, so "log.TXT" gets the txt message; a name with
    // another suffix is still written, only without a message.
    const struct
    {
        const char *name;
        QStringList messages;
    } cases[] = {
        {"SPILog.csv", {"csv SPILog.csv"}},
        {"log.TXT", {"txt log.TXT"}},
        {"SPILog.log", {}},
    };
    for (const auto &c : cases) {
        const QString path = folder.filePath(QString::fromLatin1(c.name));
        SaveDialogAnswer dialog(path);
        MessageBoxRecorder boxes;
        w.btnSPISaveLog()->click();
        EXPECT_EQ(boxes.texts, c.messages) << c.name;
        // Every case must produce the same bytes: the header and one row, each ended by CRLF.
        EXPECT_EQ(readAll(path),
                  "Time, CS, TX(MOSI), RX (MISO)\r\n2026-12-12 10:00:00,  SS1/IO1,  0x01,  0x02\r\n")
            << c.name;
    }
}

TEST(SpiLog, SaveCancelledOrEmptyLog)
{
    SpiPanelRig rig(false);
    if (!rig.isValid())
        GTEST_SKIP() << "no pseudo-terminal";
    MainWindow &w = rig.window();
    {
        // An empty path answers the dialog as cancelled: one request is made, nothing is shown and
        // the log is left alone.
        SaveDialogAnswer dialog{QString()};
        MessageBoxRecorder boxes;
        const QString log = QStringLiteral("Time: t\nCS: c\nTX (MOSI): 1\nRX (MISO): 2\n\n");
        w.txtSPITransactionLog()->setPlainText(log);
        w.btnSPISaveLog()->click();
        EXPECT_EQ(dialog.asked.size(), 1);
        EXPECT_TRUE(boxes.texts.isEmpty());
        EXPECT_EQ(w.txtSPITransactionLog()->toPlainText(), log);
    }
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    {
        const QString path = folder.filePath(QStringLiteral("empty.csv"));
        SaveDialogAnswer dialog(path);
        MessageBoxRecorder boxes;
        // With the log cleared, the file still gets the header line and nothing else.
        w.txtSPITransactionLog()->clear();
        w.btnSPISaveLog()->click();
        EXPECT_EQ(readAll(path), "Time, CS, TX(MOSI), RX (MISO)\r\n");
    }
}

// Answers go on being handled while the save dialog is open: the file holds
// the log as it stands when the dialog closes.
TEST(SpiLog, SaveWhileAnAnswerArrives_TheFileHoldsItsEntry)
{
    SpiPanelRig rig;
    if (!rig.isValid())
        GTEST_SKIP() << "no pseudo-terminal";
    MainWindow &w = rig.window();
    ASSERT_TRUE(rig.activateSpiMode());
    rig.fake.on(QStringLiteral("BUF0 READ 1"), FakeAdapter::answer(QStringLiteral("-BUF0 0x5A")));
    ASSERT_TRUE(transfer(rig, QStringLiteral("0x01")));
    const auto entries = [&] {
        return w.txtSPITransactionLog()->toPlainText().count(QStringLiteral("Time: "));
    };

    // Transfer, then Save at once: the answer is handled while the dialog is open.
    w.txtSPITransfer()->setPlainText(QStringLiteral("0x02"));
    w.btnSPITransfer()->click();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("SPILog.txt"));
    int entriesWhenAsked = 0;
    bool answered = false;
    // Runs while the save dialog is asking. It records how many entries exist at that moment, then
    // keeps the event loop going until the second answer is handled, which can only happen if
    // answers are processed while the dialog is open.
    SaveDialogAnswer dialog(path, [&] {
        entriesWhenAsked = entries();
        answered = EventLoopWait::until([&] { return entries() == 2; }, 8s);
    });
    MessageBoxRecorder boxes;
    w.btnSPISaveLog()->click();

    // One entry at asking time shows that the second answer had not been handled before the dialog
    // opened.
    EXPECT_EQ(entriesWhenAsked, 1);
    ASSERT_TRUE(answered);
    const QStringList lines = QString::fromUtf8(readAll(path)).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 4) << lines.join(u'|').toStdString(); // the header, two entries, nothing after
    EXPECT_TRUE(lines.at(2).endsWith(QStringLiteral(",  SS0/IO0,  0x02,  0x5A")))
        << lines.at(2).toStdString();
}

TEST(SpiLog, SaveIntoAFolderThatIsNotThere_SaysWhyAndKeepsTheLog)
{
    SpiPanelRig rig(false);
    if (!rig.isValid())
        GTEST_SKIP() << "no pseudo-terminal";
    MainWindow &w = rig.window();
    const QString log = QStringLiteral("Time: t\nCS: c\nTX (MOSI): 1\nRX (MISO): 2\n\n");
    w.txtSPITransactionLog()->setPlainText(log);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The subfolder is never created, so opening the file for writing fails.
    SaveDialogAnswer dialog(folder.filePath(QStringLiteral("missing/SPILog.txt")));
    MessageBoxRecorder boxes;
    w.btnSPISaveLog()->click();
    // The type message comes first and the failure message second, so the type is reported before
    // the write is tried.
    ASSERT_EQ(boxes.texts.size(), 2);
    EXPECT_EQ(boxes.texts[0], "txt SPILog.txt");
    EXPECT_TRUE(boxes.texts[1].startsWith(QStringLiteral("Unable to save the log: ")))
        << boxes.texts[1].toStdString();
    EXPECT_EQ(w.txtSPITransactionLog()->toPlainText(), log);
}

#include "runtime/gui/listBox.h"
#include "support/DebugLogRecorder.h"
#include "support/EventLoopWait.h"
#include "support/I2cPanelRig.h"
#include "support/MessageBoxRecorder.h"
#include "ui/bus_panels/I2CScanResultsWindow.h"

#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <utility>

using namespace std::chrono_literals;

// The I2C page over the wire: the sender task writes what the page queues to
// the fake adapter, and its replies come back through the window's receive
// path, the reply decoder and updateI2CPanel.

namespace {
QStringList rowCells(const listBox &log, int64_t row)
{
    QStringList cells;
    for (int64_t column = 0; column < 5; ++column)
        cells << log.cell(row, column);
    return cells;
}

// The log rows without their time stamps.
QList<QStringList> rowsWithoutTime(const listBox &log)
{
    QList<QStringList> rows;
    for (int64_t row = 0; row < log.rowCount(); ++row)
        rows << rowCells(log, row).mid(1);
    return rows;
}

// Answers the results dialog in place of the user, while it lives.
class ScanResultsAnswer
{
public:
    explicit ScanResultsAnswer(I2CScanResultsWindow::modalRunner runner)
        : m_previous(I2CScanResultsWindow::setModalRunner(std::move(runner)))
    {
    }
    ~ScanResultsAnswer() { I2CScanResultsWindow::setModalRunner(m_previous); }

private:
    I2CScanResultsWindow::modalRunner m_previous;
};

const QString wholeBusReply = "-I2C0 SCAN 0x20 OK\r\n-I2C0 SCAN 0x50 OK\r\n-I2C0 SCAN OK";
} // namespace

TEST(I2cPanelExchange, Activation_LaysThePageOutFromTheAdaptersReports)
{
    I2cPanelRig rig;
    if (!rig.isValid())
        GTEST_SKIP() << "no pseudo-terminal";
    MainWindow &w = rig.window();
    rig.fake.on("+MODE 0 ?", FakeAdapter::answer("-MODE 0 I2C"));
    rig.fake.on("I2C0 CLK ?", FakeAdapter::answer("-I2C0 CLK 1000000"));
    rig.startExchange();

    w.btnActivateI2C()->click();
    ASSERT_TRUE(EventLoopWait::until([&] { return w.txtI2CClockFreqKHz()->text() == "1000"; }, 5000ms));
    EXPECT_EQ(rig.fake.lines(), (QStringList{"+MODE 0 I2C", "+MODE 0 ?", "I2C0 CLK ?"}));
    EXPECT_EQ(w.btnActivateI2C()->text(), "Deactivate I2C Mode");
    for (QWidget *group :
         {(QWidget *)w.gpbI2CSettings(), (QWidget *)w.gpbI2CTarget(), (QWidget *)w.gpbI2CRead(),
          (QWidget *)w.gpbI2CWrite(), (QWidget *)w.gpbI2CReadRegister()})
        EXPECT_TRUE(group->isEnabled()) << group->objectName().toStdString();

    // The clock clamp over the wire, and the field rewritten by the report.
    rig.fake.clearReceived();
    rig.fake.on("I2C0 CLK ?", FakeAdapter::answer("-I2C0 CLK 3400000"));
    I2cPanelRig::commit(w.txtI2CClockFreqKHz(), "5000");
    EXPECT_EQ(w.txtI2CClockFreqKHz()->text(), "3400");
    ASSERT_TRUE(EventLoopWait::until([&] { return rig.fake.lineCount() >= 2; }, 5000ms));
    EventLoopWait::until([&] { return rig.queue->size() == 0; }, 5000ms);
    EXPECT_EQ(rig.fake.lines(), (QStringList{"I2C0 CLK 3400000", "I2C0 CLK ?"}));
    EXPECT_EQ(w.txtI2CClockFreqKHz()->text(), "3400");

    // And back out of I2C mode.
    rig.fake.clearReceived();
    rig.fake.on("+MODE 0 ?", FakeAdapter::answer("-MODE 0 IO"));
    w.btnActivateI2C()->click();
    ASSERT_TRUE(
        EventLoopWait::until([&] { return w.btnActivateI2C()->text() == "Activate I2C Mode"; }, 5000ms));
    EXPECT_EQ(rig.fake.lines().mid(0, 2), (QStringList{"+MODE 0 IO", "+MODE 0 ?"}));
    EXPECT_FALSE(w.gpbI2CRead()->isEnabled());
}

TEST(I2cPanelExchange, Read_AddsAnRRowAndSelectsIt)
{
    I2cPanelRig rig;
    if (!rig.isValid())
        GTEST_SKIP() << "no pseudo-terminal";
    MainWindow &w = rig.window();
    rig.enterI2CMode();
    rig.fake.on("I2C0 REQ 0x50 3", FakeAdapter::answer("-I2C0 RXD 0x01 0x02 0x03"));
    rig.startExchange();
    I2cPanelRig::commit(w.txtI2CTargetDeviceAddress(), "0x50");
    I2cPanelRig::commit(w.txtI2CBytesToRead(), "3");
    w.btnI2CReadBytes()->click();

    listBox &log = *w.lstI2CTransactionLog();
    ASSERT_TRUE(EventLoopWait::until([&] { return log.rowCount() == 1; }, 5000ms));
    EXPECT_EQ(rig.fake.lines(), QStringList{"I2C0 REQ 0x50 3"});
    // Each byte after one blank, so the cell begins with a blank.
    EXPECT_EQ(rowsWithoutTime(log), (QList<QStringList>{{"0x50", "R", "3", " 0x01 0x02 0x03"}}));
    EXPECT_FALSE(log.cell(0, 0).isEmpty());
    EXPECT_EQ(log.listIndex(), 0);
}

TEST(I2cPanelExchange, RegisterRead16Bit_LogsBothRegisterBytesAndTheRead)
{
    I2cPanelRig rig;
    if (!rig.isValid())
        GTEST_SKIP() << "no pseudo-terminal";
    MainWindow &w = rig.window();
    rig.enterI2CMode();
    rig.fake.on("I2C0 REQ 0x50 2", FakeAdapter::answer("-I2C0 RXD 0xAB 0xCD"));
    rig.startExchange();
    I2cPanelRig::commit(w.txtI2CTargetDeviceAddress(), "0x50");
    I2cPanelRig::commit(w.txtI2CReadRegisterAddress(), "0x1234");
    I2cPanelRig::commit(w.txtI2CReadRegBytesToRead(), "2");
    w.btnI2CReadRegister()->click();

    listBox &log = *w.lstI2CTransactionLog();
    ASSERT_TRUE(EventLoopWait::until([&] { return log.rowCount() == 3; }, 5000ms));
    EXPECT_EQ(rig.fake.lines(), (QStringList{"I2C0 START 0x50", "I2C0 WRITE 0x12", "I2C0 WRITE 0x34",
                                             "I2C0 END R ", "I2C0 REQ 0x50 2"}));
    EXPECT_EQ(rowsWithoutTime(log), (QList<QStringList>{{"0x50", "W", "1", " 0x12"},
                                                        {"0x50", "W", "1", " 0x34"},
                                                        {"0x50", "R", "2", " 0xAB 0xCD"}}));
    EXPECT_EQ(log.listIndex(), 2);
}

TEST(I2cPanelExchange, BufferedWrite_SendsEachLineAfterTheLastReplyAndLogsOneRow)
{
    struct Case
    {
        const char *bytes;
        bool repeatedStart;
        QStringList lines;
        QStringList row;
    };
    const Case cases[] = {
        {"0x01 0x02",
         false,
         {"BUF0 CLEAR", "BUF0 WRITE 0 0x01 0x02", "I2C0 START 0x50", "I2C0 WRITE BUF0 2", "I2C0 END"},
         {"0x50", "W", "2", "0x01 0x02"}},
        {"0x01  0x02 0x03 ",
         true,
         {"BUF0 CLEAR", "BUF0 WRITE 0 0x01 0x02 0x03", "I2C0 START 0x50", "I2C0 WRITE BUF0 3", "I2C0 END R"},
         {"0x50", "W", "3", "0x01 0x02 0x03"}},
    };
    for (const Case &c : cases) {
        I2cPanelRig rig;
        if (!rig.isValid())
            GTEST_SKIP() << "no pseudo-terminal";
        MainWindow &w = rig.window();
        rig.enterI2CMode();
        rig.startExchange();
        I2cPanelRig::commit(w.txtI2CTargetDeviceAddress(), "0x50");
        w.txtI2CWriteBytes()->setPlainText(c.bytes);
        w.chkI2CSendRepeatedStart()->setChecked(c.repeatedStart);
        w.btnI2CWriteBytes()->click();
        // The row keeps the address of the moment of the press.
        I2cPanelRig::commit(w.txtI2CTargetDeviceAddress(), "0x51");
        w.chkI2CSendRepeatedStart()->setChecked(!c.repeatedStart);

        listBox &log = *w.lstI2CTransactionLog();
        ASSERT_TRUE(EventLoopWait::until([&] { return log.rowCount() == 1; }, 5000ms)) << c.bytes;
        EXPECT_EQ(rig.fake.lines(), c.lines) << c.bytes;
        EXPECT_EQ(rowsWithoutTime(log), QList<QStringList>{c.row}) << c.bytes;
        EXPECT_EQ(log.listIndex(), 0);
        EXPECT_EQ(rig.adapter->activeSequence, nullptr); // dropped once complete
    }
}

// Write pressed again while the adapter is slow to answer: the replies to the
// replaced writes' commands only release those commands. The newest write's
// five lines go out one per reply to its own previous line, and its row, or its
// failure message, comes only with the answer to its own "I2C0 END".
TEST(I2cPanelExchange, WritePressedAgainWhileRepliesAreHeld_OnlyTheNewestWriteRunsAndEndsOnItsOwnReplies)
{
    struct Case
    {
        const char *name;
        QList<qsizetype> pressAt; // a press once the adapter has received this many lines
        QStringList replies;      // one per line, in the order the lines reach the adapter
        QStringList lines;        // what the adapter receives
        QList<QStringList> rows;
        QStringList boxes;
    };
    const QStringList write{"BUF0 CLEAR", "BUF0 WRITE 0 0x01 0x02", "I2C0 START 0x50", "I2C0 WRITE BUF0 2",
                            "I2C0 END"};
    const QStringList clear{"BUF0 CLEAR"};
    const QStringList ok = QStringList(9, "-OK");
    const QStringList row{"0x50", "W", "2", "0x01 0x02"};
    const Case cases[] = {
        {"two presses", {0, 0}, ok.mid(0, 6), clear + write, {row}, {}},
        // Refusals of the replaced writes' steps are not the newest write's.
        {"three presses",
         {0, 0, 0},
         QStringList{"-NG", "-NG"} + ok.mid(0, 5),
         clear + clear + write,
         {row},
         {}},
        {"newest end refused",
         {0, 0},
         ok.mid(0, 5) + QStringList{"-NG"},
         clear + write,
         {},
         {"Failed to write bytes!"}},
        // The replaced write's own write from the buffer is answered: no row of its own.
        {"pressed again while the first write's data goes out",
         {0, 4},
         ok,
         write.mid(0, 4) + write,
         {row},
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        I2cPanelRig rig;
        if (!rig.isValid())
            GTEST_SKIP() << "no pseudo-terminal";
        MainWindow &w = rig.window();
        MessageBoxRecorder boxes;
        rig.fake.setFallback(FakeAdapter::never()); // each reply is released by hand below
        rig.enterI2CMode();
        rig.startExchange();
        I2cPanelRig::commit(w.txtI2CTargetDeviceAddress(), "0x50");
        w.txtI2CWriteBytes()->setPlainText("0x01 0x02");
        qsizetype pressed = 0;
        const auto pressDue = [&](qsizetype received) {
            for (; pressed < c.pressAt.size() && c.pressAt.at(pressed) == received; ++pressed)
                w.btnI2CWriteBytes()->click();
        };
        pressDue(0);

        ASSERT_EQ(c.replies.size(), c.lines.size());
        listBox &log = *w.lstI2CTransactionLog();
        for (qsizetype line = 0; line < c.lines.size(); ++line) {
            ASSERT_TRUE(EventLoopWait::until([&] { return rig.fake.lineCount() > line; }, 5000ms))
                << "line " << line << ": " << rig.fake.lines().join(u';').toStdString();
            pressDue(line + 1);
            // Nothing is logged or reported while a line of the newest write is unanswered.
            EXPECT_EQ(log.rowCount(), 0) << "before the reply to line " << line;
            EXPECT_TRUE(boxes.texts.isEmpty()) << "before the reply to line " << line;
            rig.fake.sendRaw(c.replies.at(line).toLatin1() + "\r\n");
        }
        EXPECT_TRUE(EventLoopWait::until([&] { return rig.adapter->activeSequence == nullptr; }, 5000ms));
        EventLoopWait::run(200ms); // room for a stray row, message or line
        EXPECT_EQ(rig.fake.lines(), c.lines);
        EXPECT_EQ(rowsWithoutTime(log), c.rows);
        EXPECT_EQ(boxes.texts, c.boxes);
        EXPECT_EQ(rig.queue->size(), 0);
    }
}

TEST(I2cPanelExchange, WholeBusScan_ChoosingADeviceMakesItTheTarget)
{
    I2cPanelRig rig;
    if (!rig.isValid())
        GTEST_SKIP() << "no pseudo-terminal";
    MainWindow &w = rig.window();
    DebugLogRecorder debug;
    QStringList listed;
    ScanResultsAnswer answer([&](I2CScanResultsWindow &dialog) {
        for (int64_t row = 0; row < dialog.lstDevices()->rowCount(); ++row)
            listed << dialog.lstDevices()->cell(row, 0);
        EXPECT_FALSE(dialog.btnTargetDevice()->isEnabled()); // nothing selected yet
        dialog.lstDevices()->setListIndex(1);
        dialog.btnTargetDevice()->click();
    });
    rig.enterI2CMode();
    rig.fake.on("I2C0 SCAN", FakeAdapter::answer(wholeBusReply));
    rig.startExchange();
    I2cPanelRig::commit(w.txtI2CTargetDeviceAddress(), "");
    w.btnI2CScan()->click();

    ASSERT_TRUE(
        EventLoopWait::until([&] { return w.txtI2CTargetDeviceAddress()->text() == "0x50"; }, 5000ms));
    EXPECT_EQ(listed, (QStringList{"0x20", "0x50"}));
    EXPECT_EQ(w.btnI2CScan()->text(), "Scan Bus For Device at 0x50");
    EXPECT_TRUE(w.gpbI2CRead()->isEnabled());
    EXPECT_TRUE(w.gpbI2CWrite()->isEnabled());
    EXPECT_TRUE(w.gpbI2CReadRegister()->isEnabled());
    EXPECT_TRUE(debug.contains("I2CScanResults, user selected = 0x50"));
    EXPECT_EQ(rig.fake.lines(), QStringList{"I2C0 SCAN"}); // a choice sends nothing
    EXPECT_EQ(w.lstI2CTransactionLog()->rowCount(), 0);
}

TEST(I2cPanelExchange, WholeBusScan_ClosingTheDialogChangesNothing)
{
    I2cPanelRig rig;
    if (!rig.isValid())
        GTEST_SKIP() << "no pseudo-terminal";
    MainWindow &w = rig.window();
    DebugLogRecorder debug;
    int shown = 0;
    ScanResultsAnswer answer([&](I2CScanResultsWindow &dialog) {
        ++shown;
        dialog.lstDevices()->setListIndex(0); // a selected row does not count without the choice
        dialog.btnClose()->click();
    });
    rig.enterI2CMode();
    rig.fake.on("I2C0 SCAN", FakeAdapter::answer(wholeBusReply));
    rig.startExchange();
    I2cPanelRig::commit(w.txtI2CTargetDeviceAddress(), "");
    w.btnI2CScan()->click();

    ASSERT_TRUE(EventLoopWait::until([&] { return shown == 1; }, 5000ms));
    EventLoopWait::run(100ms);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(w.txtI2CTargetDeviceAddress()->text(), "");
    EXPECT_EQ(w.btnI2CScan()->text(), "Scan Entire Bus...");
    EXPECT_FALSE(w.gpbI2CRead()->isEnabled());
    EXPECT_TRUE(debug.contains("I2CScanResults, no target device selected!"));
}

TEST(I2cPanelExchange, WholeBusScanFindingNothing_ShowsNoDialog)
{
    I2cPanelRig rig;
    if (!rig.isValid())
        GTEST_SKIP() << "no pseudo-terminal";
    MainWindow &w = rig.window();
    MessageBoxRecorder boxes;
    int shown = 0;
    ScanResultsAnswer answer([&](I2CScanResultsWindow &) { ++shown; });
    rig.enterI2CMode();
    rig.fake.on("I2C0 SCAN", FakeAdapter::answer("-I2C0 SCAN OK"));
    rig.startExchange();
    I2cPanelRig::commit(w.txtI2CTargetDeviceAddress(), "");
    w.btnI2CScan()->click();
    ASSERT_TRUE(EventLoopWait::until([&] { return rig.fake.lineCount() == 1; }, 5000ms));
    EventLoopWait::until([&] { return rig.queue->size() == 0; }, 5000ms);
    EventLoopWait::run(100ms);
    EXPECT_EQ(shown, 0);
    EXPECT_TRUE(boxes.texts.isEmpty());
    EXPECT_EQ(w.btnI2CScan()->text(), "Scan Entire Bus...");
}

// The dialog runs after the reply that reported the scan has been handled, not
// inside the decoder: the call that reports the end of the scan returns first.
TEST(I2cPanelExchange, ScanComplete_DialogRunsAfterTheReplyHandlingReturns)
{
    I2cPanelRig rig;
    MainWindow &w = rig.window();
    int shown = 0;
    ScanResultsAnswer answer([&](I2CScanResultsWindow &dialog) {
        ++shown;
        dialog.btnClose()->click();
    });
    rig.adapter->scanDeviceList = QStringList{"0x20"};
    w.updateI2CPanel("SCANCOMPLETE", 1);
    EXPECT_EQ(shown, 0);
    EventLoopWait::until([&] { return shown > 0; }, 2000ms);
    EXPECT_EQ(shown, 1);

    // Two scans reported back to back each get their own dialog, one after the other.
    w.updateI2CPanel("SCANCOMPLETE", 1);
    w.updateI2CPanel("SCANCOMPLETE", 1);
    EventLoopWait::until([&] { return shown == 3; }, 2000ms);
    EventLoopWait::run(50ms);
    EXPECT_EQ(shown, 3);
}

// With the results dialog open (in its real modal loop), the replies to the
// commands queued behind the scan are decoded exactly once each, in order.
TEST(I2cPanelExchange, DialogOpen_LaterRepliesAreDecodedOnceInOrder)
{
    I2cPanelRig rig;
    if (!rig.isValid())
        GTEST_SKIP() << "no pseudo-terminal";
    MainWindow &w = rig.window();
    listBox &log = *w.lstI2CTransactionLog();
    QList<QList<QStringList>> rowsSeenOpen;
    int dialogs = 0;
    ScanResultsAnswer answer([&](I2CScanResultsWindow &dialog) {
        ++dialogs;
        QTimer poll;
        QElapsedTimer open;
        open.start();
        QObject::connect(&poll, &QTimer::timeout, &dialog, [&] {
            if (log.rowCount() < 3 && open.elapsed() < 5000)
                return;
            rowsSeenOpen << rowsWithoutTime(log);
            dialog.lstDevices()->setListIndex(0);
            dialog.btnTargetDevice()->click();
        });
        poll.start(10);
        dialog.exec();
    });
    rig.enterI2CMode();
    rig.fake.on("I2C0 SCAN", FakeAdapter::answer(wholeBusReply));
    rig.fake.on("I2C0 REQ 0x50 1", FakeAdapter::answer("-I2C0 RXD 0x11"));
    rig.fake.on("I2C0 REQ 0x50 2", FakeAdapter::answer("-I2C0 RXD 0x21 0x22"));
    rig.fake.on("I2C0 REQ 0x50 3", FakeAdapter::answer("-I2C0 RXD 0x31 0x32 0x33"));
    I2cPanelRig::commit(w.txtI2CTargetDeviceAddress(), "");
    w.btnI2CScan()->click();
    rig.adapter->requestBytesI2C("0x50", 1);
    rig.adapter->requestBytesI2C("0x50", 2);
    rig.adapter->requestBytesI2C("0x50", 3);
    rig.startExchange();

    ASSERT_TRUE(EventLoopWait::until([&] { return !rowsSeenOpen.isEmpty(); }, 8000ms));
    EventLoopWait::run(300ms); // room for any reply applied twice
    const QList<QStringList> expected = {
        {"", "R", "1", " 0x11"}, {"", "R", "2", " 0x21 0x22"}, {"", "R", "3", " 0x31 0x32 0x33"}};
    EXPECT_EQ(rowsSeenOpen.first(), expected); // all three arrived while the dialog was open
    EXPECT_EQ(rowsWithoutTime(log), expected);
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(rig.fake.lines(),
              (QStringList{"I2C0 SCAN", "I2C0 REQ 0x50 1", "I2C0 REQ 0x50 2", "I2C0 REQ 0x50 3"}));
    EXPECT_EQ(w.txtI2CTargetDeviceAddress()->text(), "0x20");
    EXPECT_EQ(rig.queue->size(), 0);
}

TEST(I2cPanelExchange, ReadWithoutBytesOrRefusedWrite_ShowsItsMessageAndLogsNothing)
{
    I2cPanelRig rig;
    MessageBoxRecorder boxes;
    MainWindow &w = rig.window();
    w.updateI2CPanel("RXDBytes", 0);
    w.updateI2CPanel("TXDBytes", 0);
    EXPECT_EQ(boxes.texts, (QStringList{"No Bytes Received!", "Failed to write bytes!"}));
    EXPECT_EQ(w.lstI2CTransactionLog()->rowCount(), 0);
    w.updateI2CPanel("FOUNDDEVICE", 1); // not a word of the page: nothing
    EXPECT_EQ(boxes.texts.size(), 2);
}

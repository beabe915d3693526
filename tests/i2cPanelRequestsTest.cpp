/*
 * Tests what the I2C page's scan, read, register read and write requests put on the serial queue,
 * read straight off it, without anything sending. Each case builds a fresh I2cPanelRig, enters I2C
 * mode, commits field values, clicks one button, then takes the queued command texts. A write
 * queues only its first line; the rest live in the writeBytesI2CSequence the page installs as the
 * adapter's activeSequence, so sequenceLines reads the whole series from there. fillQueue pads the
 * queue with unrelated queries, to show that a multi-line request goes in whole or not at all,
 * with the queue-full message otherwise.
 */
#include "protocol/commandSequence.h"
#include "protocol/serialCommand.h"
#include "protocol/writeBytesI2CSequence.h"
#include "support/DebugLogRecorder.h"
#include "support/I2cPanelRig.h"
#include "support/MessageBoxRecorder.h"

#include <gtest/gtest.h>

// The request side of the I2C page: what scan, read, register read and write
// queue, read straight off the queue (nothing sends it).

namespace {
using Z = zelvoHostAdapter;
// Compared word for word with what MessageBoxRecorder catches when a series does not fit in the
// queue.
const QString queueFull = "Command queue is full; nothing was sent.";

// The lines of the write sequence the page installed, in sending order.
QStringList sequenceLines(const Z &adapter)
{
    QStringList lines;
    // With no sequence installed the result is an empty list, so a refused write compares as empty
    // and nothing null is dereferenced.
    if (adapter.activeSequence)
        for (const auto &command : adapter.activeSequence->commands)
            lines << command->cmd;
    return lines;
}

// Fills the queue up to `size` commands with unrelated queries.
void fillQueue(I2cPanelRig &rig, int64_t size)
{
    // Each call adds one query. A queue already at or past `size` gets nothing, and a target of
    // maxSize - 4 leaves exactly four free places.
    while (rig.queue->size() < size)
        rig.adapter->getI2CFrequencyKHz();
}
} // namespace

TEST(I2cPanelRequests, Scan_OneAddressGoesOutAsItsDecimalNumber)
{
    struct Case
    {
        const char *address;
        QString line;
    };
    // Hex with either prefix case and plain decimal all go out in decimal: "0x50" becomes 80, and
    // "0X1f" becomes 1*16+15 = 31. An empty field scans the whole bus with no number.
    const Case cases[] = {
        {"0x50", "I2C0 SCAN 80"},
        {"80", "I2C0 SCAN 80"},
        {"0X1f", "I2C0 SCAN 31"},
        {"", "I2C0 SCAN"},
    };
    for (const Case &c : cases) {
        I2cPanelRig rig;
        if (!rig.isValid())
            GTEST_SKIP() << "no pseudo-terminal";
        DebugLogRecorder log;
        rig.enterI2CMode();
        // Seeded with one entry so the whole-bus case can show the list being replaced by an empty
        // one.
        rig.adapter->scanDeviceList = QStringList{"0x20"};
        I2cPanelRig::commit(rig.window().txtI2CTargetDeviceAddress(), c.address);
        rig.window().btnI2CScan()->click();
        EXPECT_EQ(rig.takeQueuedTexts(), QStringList{c.line}) << c.address;
        if (QString(c.address).isEmpty()) {
            EXPECT_TRUE(log.contains("btnI2CScan entire bus"));
            EXPECT_TRUE(rig.adapter->scanDeviceList->isEmpty()); // a fresh list for the whole bus
        } else {
            // mid(10) drops the ten characters of "I2C0 SCAN ", so the logged value is the decimal
            // number alone, e.g. "80".
            EXPECT_TRUE(log.contains("btnI2CScan: value = " + c.line.mid(10))) << c.address;
        }
    }
}

TEST(I2cPanelRequests, BytesToRead_CommitSetsTheReadCaption)
{
    struct Case
    {
        const char *typed;
        QString shown;
        QString caption;
    };
    // 0 is raised to 1, with the singular caption, and 300 is lowered to 255. Hex stays as typed
    // in both field and caption.
    const Case cases[] = {
        {"0", "1", "Read 1 Byte"},  {"300", "255", "Read 255 Bytes"}, {"0x10", "0x10", "Read 0x10 Bytes"},
        {"2", "2", "Read 2 Bytes"}, {"", "", "Read 7 Bytes"}, // an emptied field keeps the previous caption
        {"1a", "", "Read 7 Bytes"},                           // hex digits without "0x" read as no number
    };
    for (const Case &c : cases) {
        I2cPanelRig rig;
        if (!rig.isValid())
            GTEST_SKIP() << "no pseudo-terminal";
        MainWindow &w = rig.window();
        rig.enterI2CMode();
        // A first commit of "7" gives the emptied and unreadable cases a known previous caption to
        // keep.
        I2cPanelRig::commit(w.txtI2CBytesToRead(), "7");
        I2cPanelRig::commit(w.txtI2CBytesToRead(), c.typed);
        EXPECT_EQ(w.txtI2CBytesToRead()->text(), c.shown) << c.typed;
        EXPECT_EQ(w.btnI2CReadBytes()->text(), c.caption) << c.typed;
    }
}

TEST(I2cPanelRequests, Read_PassesTheAddressAsTypedAndTheCount)
{
    struct Case
    {
        const char *address;
        const char *count;
        QStringList queued;
    };
    // The address goes out as typed, so "80" is not turned into hex, while the count is sent in
    // decimal ("0x10" becomes 16). An empty address or count queues nothing.
    const Case cases[] = {
        {"0x50", "4", {"I2C0 REQ 0x50 4"}},
        {"80", "4", {"I2C0 REQ 80 4"}},
        {"0x50", "0x10", {"I2C0 REQ 0x50 16"}},
        {"", "4", {}},
        {"0x50", "", {}},
    };
    for (const Case &c : cases) {
        I2cPanelRig rig;
        if (!rig.isValid())
            GTEST_SKIP() << "no pseudo-terminal";
        MainWindow &w = rig.window();
        rig.enterI2CMode();
        I2cPanelRig::commit(w.txtI2CTargetDeviceAddress(), c.address);
        I2cPanelRig::commit(w.txtI2CBytesToRead(), c.count);
        // A disabled group would swallow the click. Enabling it shows that the handler's own check
        // stops the request.
        w.gpbI2CRead()->setEnabled(
            true); // an emptied address disables the group; the button still must not send
        w.btnI2CReadBytes()->click();
        EXPECT_EQ(rig.takeQueuedTexts(), c.queued) << c.address << " " << c.count;
    }
}

TEST(I2cPanelRequests, RegisterAddress_CommitSetsTheCaptionInsideItsRange)
{
    struct Case
    {
        const char *typed;
        QString shown;
        QString caption;
    };
    // 0 and 65535 are accepted into the field but keep the previous caption "0x20". "0x12345" is
    // clamped to 0xFFFF, "0x0" is padded to two hex digits, and binary is padded to eight digits.
    const Case cases[] = {
        {"0x10", "0x10", "Read Register 0x10"},
        {"0x0", "0x00", "Read Register 0x20"}, // 0 keeps the previous caption
        {"0", "0", "Read Register 0x20"},
        {"0x12345", "0xFFFF", "Read Register 0x20"}, // so does 65535
        {"300", "300", "Read Register 300"},
        {"0b11", "0b00000011", "Read Register 0b00000011"},
    };
    for (const Case &c : cases) {
        I2cPanelRig rig;
        if (!rig.isValid())
            GTEST_SKIP() << "no pseudo-terminal";
        MainWindow &w = rig.window();
        rig.enterI2CMode();
        I2cPanelRig::commit(w.txtI2CReadRegisterAddress(), "0x20");
        I2cPanelRig::commit(w.txtI2CReadRegisterAddress(), c.typed);
        EXPECT_EQ(w.txtI2CReadRegisterAddress()->text(), c.shown) << c.typed;
        EXPECT_EQ(w.btnI2CReadRegister()->text(), c.caption) << c.typed;
    }
}

TEST(I2cPanelRequests, RegisterRead_WritesOneOrTwoRegisterBytes)
{
    struct Case
    {
        const char *reg;
        QStringList registerLines;
    };
    // Register width follows the digits typed: "0x0012" gives two bytes although its value fits
    // one. Decimal 300 splits as 1*256 + 44 into "1" and "44", and sixteen binary digits split
    // into two eight-digit bytes.
    const Case cases[] = {
        {"0x00", {"I2C0 WRITE 0x00"}},
        {"0xFF", {"I2C0 WRITE 0xFF"}},
        {"0x0100", {"I2C0 WRITE 0x01", "I2C0 WRITE 0x00"}},
        {"0x1234", {"I2C0 WRITE 0x12", "I2C0 WRITE 0x34"}},
        {"0x0012", {"I2C0 WRITE 0x00", "I2C0 WRITE 0x12"}}, // as wide as its digits
        {"255", {"I2C0 WRITE 255"}},
        {"300", {"I2C0 WRITE 1", "I2C0 WRITE 44"}},
        {"0b00000011", {"I2C0 WRITE 0b00000011"}},
        {"0b0000000100000000", {"I2C0 WRITE 0b00000001", "I2C0 WRITE 0b00000000"}},
    };
    for (const Case &c : cases) {
        I2cPanelRig rig;
        if (!rig.isValid())
            GTEST_SKIP() << "no pseudo-terminal";
        MainWindow &w = rig.window();
        rig.enterI2CMode();
        I2cPanelRig::commit(w.txtI2CTargetDeviceAddress(), "0x50");
        I2cPanelRig::commit(w.txtI2CReadRegisterAddress(), c.reg);
        I2cPanelRig::commit(w.txtI2CReadRegBytesToRead(), "2");
        w.btnI2CReadRegister()->click();
        // The series is START to the target, the register bytes, END with "R" and a trailing
        // blank, then the read of the count.
        const QStringList expected =
            QStringList{"I2C0 START 0x50"} + c.registerLines + QStringList{"I2C0 END R ", "I2C0 REQ 0x50 2"};
        EXPECT_EQ(rig.takeQueuedTexts(), expected) << c.reg;
    }
}

TEST(I2cPanelRequests, RegisterRead_WithoutRegisterOrCountSendsNothing)
{
    I2cPanelRig rig;
    if (!rig.isValid())
        GTEST_SKIP() << "no pseudo-terminal";
    MainWindow &w = rig.window();
    rig.enterI2CMode();
    I2cPanelRig::commit(w.txtI2CTargetDeviceAddress(), "0x50");
    // The field stays empty after the commit, so the click below has no register to send.
    I2cPanelRig::commit(w.txtI2CReadRegisterAddress(), "");
    EXPECT_EQ(w.txtI2CReadRegisterAddress()->text(), "");
    w.btnI2CReadRegister()->click();
    EXPECT_TRUE(rig.takeQueuedTexts().isEmpty());

    I2cPanelRig::commit(w.txtI2CReadRegisterAddress(), "0x10");
    I2cPanelRig::commit(w.txtI2CReadRegBytesToRead(), "");
    w.btnI2CReadRegister()->click();
    EXPECT_TRUE(rig.takeQueuedTexts().isEmpty());

    // A count of 0 is a count: the request goes out with it.
    I2cPanelRig::commit(w.txtI2CReadRegBytesToRead(), "0");
    // The request goes out with a count of 0.
    w.btnI2CReadRegister()->click();
    EXPECT_EQ(rig.takeQueuedTexts(),
              (QStringList{"I2C0 START 0x50", "I2C0 WRITE 0x10", "I2C0 END R ", "I2C0 REQ 0x50 0"}));
}

TEST(I2cPanelRequests, Write_InstallsTheFiveLinesAndSendsTheFirst)
{
    struct Case
    {
        const char *bytes;
        bool repeatedStart;
        QString bufferLine;
        QString countLine;
        QString endLine;
    };
    // Runs of blanks and a trailing blank disappear from the buffer line. Mixed radix tokens pass
    // through as typed, and the token count goes on the buffer-write line.
    const Case cases[] = {
        {"0x01 0x02", false, "BUF0 WRITE 0 0x01 0x02", "I2C0 WRITE BUF0 2", "I2C0 END"},
        {"0x01 0x02", true, "BUF0 WRITE 0 0x01 0x02", "I2C0 WRITE BUF0 2", "I2C0 END R"},
        {"0x01  0x02", false, "BUF0 WRITE 0 0x01 0x02", "I2C0 WRITE BUF0 2", "I2C0 END"},
        {"0x01 0x02 ", false, "BUF0 WRITE 0 0x01 0x02", "I2C0 WRITE BUF0 2", "I2C0 END"},
        {"0x10 16 0b10000", false, "BUF0 WRITE 0 0x10 16 0b10000", "I2C0 WRITE BUF0 3", "I2C0 END"},
    };
    for (const Case &c : cases) {
        I2cPanelRig rig;
        if (!rig.isValid())
            GTEST_SKIP() << "no pseudo-terminal";
        MainWindow &w = rig.window();
        rig.enterI2CMode();
        I2cPanelRig::commit(w.txtI2CTargetDeviceAddress(), "0x50");
        w.txtI2CWriteBytes()->setPlainText(c.bytes);
        w.chkI2CSendRepeatedStart()->setChecked(c.repeatedStart);
        w.btnI2CWriteBytes()->click();
        EXPECT_EQ(sequenceLines(*rig.adapter),
                  (QStringList{"BUF0 CLEAR", c.bufferLine, "I2C0 START 0x50", c.countLine, c.endLine}))
            << c.bytes;
        // One command at a time: the rest follow the replies.
        EXPECT_EQ(rig.takeQueued(),
                  (std::vector<I2cPanelRig::QueuedLine>{{"BUF0 CLEAR", Z::stateBufferClear}}));
        // Any other sequence type makes the cast give null, which stops the case at the ASSERT.
        auto *sequence = dynamic_cast<writeBytesI2CSequence *>(rig.adapter->activeSequence.get());
        ASSERT_NE(sequence, nullptr);
        EXPECT_EQ(sequence->name, "writeBytesI2C");
        EXPECT_EQ(sequence->targetDeviceAddress, "0x50");
        // mid(16) drops the sixteen characters of "I2C0 WRITE BUF0 ", leaving the count, e.g. "2".
        EXPECT_EQ(sequence->payloadBytesCount, c.countLine.mid(16).toLongLong()) << c.bytes;
    }
}

TEST(I2cPanelRequests, Write_WithoutAddressOrBytesDoesNothing)
{
    struct Case
    {
        const char *address;
        const char *bytes;
    };
    // No address, no bytes, and bytes that are only blanks.
    const Case cases[] = {{"", "0x01"}, {"0x50", ""}, {"0x50", "   "}};
    for (const Case &c : cases) {
        I2cPanelRig rig;
        if (!rig.isValid())
            GTEST_SKIP() << "no pseudo-terminal";
        MessageBoxRecorder boxes;
        MainWindow &w = rig.window();
        rig.enterI2CMode();
        I2cPanelRig::commit(w.txtI2CTargetDeviceAddress(), c.address);
        w.gpbI2CWrite()->setEnabled(true);
        // A placeholder sequence standing as the one under way, which a refused write must not
        // replace.
        const auto running = std::make_shared<commandSequence>("earlier");
        rig.adapter->activeSequence = running;
        w.txtI2CWriteBytes()->setPlainText(c.bytes);
        w.btnI2CWriteBytes()->click();
        EXPECT_TRUE(rig.takeQueuedTexts().isEmpty()) << c.address << "|" << c.bytes;
        EXPECT_EQ(rig.adapter->activeSequence, running); // a write under way is left alone
        EXPECT_TRUE(boxes.texts.isEmpty());
    }
}

TEST(I2cPanelRequests, Write_StrayCharacterIsRefusedWithItsToken)
{
    I2cPanelRig rig;
    if (!rig.isValid())
        GTEST_SKIP() << "no pseudo-terminal";
    MessageBoxRecorder boxes;
    MainWindow &w = rig.window();
    rig.enterI2CMode();
    I2cPanelRig::commit(w.txtI2CTargetDeviceAddress(), "0x50");
    // The newline does not split tokens here, so "0x0\n2" is one token and is named whole in the
    // message.
    w.txtI2CWriteBytes()->setPlainText("0x01 0x0\n2"); // put there other than by typing
    w.btnI2CWriteBytes()->click();
    EXPECT_TRUE(rig.takeQueuedTexts().isEmpty());
    EXPECT_EQ(rig.adapter->activeSequence, nullptr);
    EXPECT_EQ(boxes.texts, QStringList{"Invalid number format: 0x0\n2"});
}

TEST(I2cPanelRequests, QueueWithoutRoomForTheWholeSeries_SendsNothing)
{
    I2cPanelRig rig;
    if (!rig.isValid())
        GTEST_SKIP() << "no pseudo-terminal";
    MessageBoxRecorder boxes;
    MainWindow &w = rig.window();
    rig.enterI2CMode();
    I2cPanelRig::commit(w.txtI2CTargetDeviceAddress(), "0x50");
    I2cPanelRig::commit(w.txtI2CReadRegisterAddress(), "0x1234");
    w.txtI2CWriteBytes()->setPlainText("0x01 0x02");

    // Room for four: the five lines of a 16-bit register read do not fit.
    fillQueue(rig, serialQueue::maxSize - 4);
    // A 16-bit register needs five lines (START, two WRITEs, END, REQ). The unchanged size shows
    // that none of them went in.
    w.btnI2CReadRegister()->click();
    EXPECT_EQ(rig.queue->size(), serialQueue::maxSize - 4);
    // Neither does a write's series.
    w.btnI2CWriteBytes()->click();
    // A write queues just one line, yet it is refused with four free places, so its whole
    // five-line series has to fit.
    EXPECT_EQ(rig.queue->size(), serialQueue::maxSize - 4);
    EXPECT_EQ(rig.adapter->activeSequence, nullptr);
    EXPECT_EQ(boxes.texts, (QStringList{queueFull, queueFull}));

    // Room for exactly five: both go.
    rig.takeQueued();
    // Refilled so that exactly five places are free for the next request.
    fillQueue(rig, serialQueue::maxSize - 5);
    w.btnI2CReadRegister()->click();
    // The five lines bring the queue to exactly maxSize.
    EXPECT_EQ(rig.queue->size(), serialQueue::maxSize);
    rig.takeQueued();
    fillQueue(rig, serialQueue::maxSize - 5);
    w.btnI2CWriteBytes()->click();
    // With five free places the write installs its sequence, and no third message appears.
    EXPECT_NE(rig.adapter->activeSequence, nullptr);
    EXPECT_EQ(boxes.texts.size(), 2);
}

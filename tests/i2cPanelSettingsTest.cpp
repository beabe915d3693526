/*
 * Tests that drive the I2C page of the MainWindow held by an I2cPanelRig. Almost every test builds
 * a fresh rig and skips when isValid reports no pseudo-terminal. It then enters I2C mode, clicks,
 * types or commits text, and compares captions, field texts and the command texts that
 * takeQueuedTexts hands back. An adapter report is imitated by setting a field on rig.adapter and
 * then calling updateI2CPanel with the matching key. MessageBoxRecorder's texts hold the refusals
 * that are expected from Write.
 */
#include "support/I2cPanelRig.h"
#include "support/MessageBoxRecorder.h"

#include "protocol/commandSequence.h"
#include "protocol/serialCommand.h"

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

// The upper half of the I2C page and the byte box, driven key by key and click
// by click on the real window; nothing takes commands off the queue, so each
// test reads what the page queued.

TEST(I2cPanelSettings, ActivateButton_AsksForTheModeItsCaptionNames)
{
    // One row per caption: the text put on the button and the command texts the click must queue.
    struct Case
    {
        const char *caption;
        QStringList queued;
    };
    const Case cases[] = {
        {"Activate I2C Mode", {"+MODE 0 I2C"}},
        {"Deactivate I2C Mode", {"+MODE 0 IO"}},
        {"Something Else", {}},
    };
    for (const Case &c : cases) {
        // A fresh rig for each case, so nothing queued or stored by one caption leaks into the
        // next.
        I2cPanelRig rig;
        // GTEST_SKIP inside the loop ends the whole test, not just this case.
        if (!rig.isValid())
            GTEST_SKIP() << "no pseudo-terminal";
        rig.window().btnActivateI2C()->setText(c.caption);
        // Only the two exact captions lead to a mode command; "Something Else" queues nothing.
        rig.window().btnActivateI2C()->click();
        EXPECT_EQ(rig.takeQueuedTexts(), c.queued) << c.caption;
        // The caption waits for the adapter's report of its mode.
        EXPECT_EQ(rig.window().btnActivateI2C()->text(), c.caption);
    }
}

TEST(I2cPanelSettings, NoAdapter_NothingIsSent)
{
    // Built with false, so the rig has no adapter; isValid is not checked because nothing here
    // needs a port.
    I2cPanelRig rig(false);
    MessageBoxRecorder boxes;
    MainWindow &w = rig.window();
    rig.enterI2CMode();
    w.btnActivateI2C()->click();
    w.rdoI2CPullUpsEnabled()->click();
    // 50 is below the 100 kHz floor, so the field shows 100 even though nothing is sent.
    I2cPanelRig::commit(w.txtI2CClockFreqKHz(), "50");
    EXPECT_EQ(w.txtI2CClockFreqKHz()->text(), "100"); // the commit still clamps
    I2cPanelRig::commit(w.txtI2CTargetDeviceAddress(), "0x50");
    w.btnI2CScan()->click();
    w.btnI2CReadBytes()->click();
    w.btnI2CReadRegister()->click();
    w.btnI2CWriteBytes()->click();
    // Every control on the page was used, yet the queue stays empty and no message box appeared.
    EXPECT_TRUE(rig.takeQueuedTexts().isEmpty());
    EXPECT_TRUE(boxes.texts.isEmpty());
}

TEST(I2cPanelSettings, PullUpRadios_SendOnlyAChange)
{
    I2cPanelRig rig;
    if (!rig.isValid())
        GTEST_SKIP() << "no pseudo-terminal";
    MainWindow &w = rig.window();
    rig.enterI2CMode();
    // Nothing reported yet: the stored state is "off".
    w.rdoI2CPullUpsDisabled()->click();
    EXPECT_TRUE(rig.takeQueuedTexts().isEmpty());
    w.rdoI2CPullUpsEnabled()->click();
    w.rdoI2CPullUpsEnabled()->click(); // again before any report: sent again
    EXPECT_EQ(rig.takeQueuedTexts(), (QStringList{"I2C0 PULL EN", "I2C0 PULL EN"}));

    // The report selects the radio and sends nothing.
    rig.adapter->i2c0PullEnabled = 1;
    w.updateI2CPanel("PULL", 1);
    EXPECT_TRUE(w.rdoI2CPullUpsEnabled()->isChecked());
    // The stored state is now on, so a click on Enabled matches it and queues nothing, while
    // Disabled differs and queues I2C0 PULL DIS.
    w.rdoI2CPullUpsEnabled()->click();
    EXPECT_TRUE(rig.takeQueuedTexts().isEmpty());
    w.rdoI2CPullUpsDisabled()->click();
    EXPECT_EQ(rig.takeQueuedTexts(), QStringList{"I2C0 PULL DIS"});
    w.updateI2CPanel("PULL", 2); // no such state: nothing changes
    EXPECT_TRUE(w.rdoI2CPullUpsDisabled()->isChecked());
}

TEST(I2cPanelSettings, ClockCommit_IsClampedAndSentInHertz)
{
    struct Case
    {
        const char *typed;
        QString shown;
        QStringList queued;
    };
    // Typed text is kHz, clamped to 100..3400 and sent as hertz: "5000" shows 3400 and queues 3400
    // × 1000 = 3400000. "0400" reads 400, the start value, so nothing goes out and the leading
    // zero is dropped. "4a0x0" keeps only 4, 0 and 0.
    const Case cases[] = {
        {"5000", "3400", {"I2C0 CLK 3400000"}},
        {"9999", "3400", {"I2C0 CLK 3400000"}},
        {"50", "100", {"I2C0 CLK 100000"}},
        {"1000", "1000", {"I2C0 CLK 1000000"}},
        {"0400", "400", {}},  // equal to the stored start value: nothing sent
        {"4a0x0", "400", {}}, // letters are swallowed as they are typed
    };
    for (const Case &c : cases) {
        // A new rig per case, so each commit is compared against the start value 400 and not
        // against the case before.
        I2cPanelRig rig;
        if (!rig.isValid())
            GTEST_SKIP() << "no pseudo-terminal";
        rig.enterI2CMode();
        I2cPanelRig::commit(rig.window().txtI2CClockFreqKHz(), c.typed);
        EXPECT_EQ(rig.window().txtI2CClockFreqKHz()->text(), c.shown) << c.typed;
        EXPECT_EQ(rig.takeQueuedTexts(), c.queued) << c.typed;
    }
}

TEST(I2cPanelSettings, ClockReported_EveryCommitSendsAgain)
{
    I2cPanelRig rig;
    if (!rig.isValid())
        GTEST_SKIP() << "no pseudo-terminal";
    MainWindow &w = rig.window();
    rig.enterI2CMode();
    rig.adapter->i2c0FreqKHz = 400999; // the adapter reports hertz
    w.updateI2CPanel("CLK", 400999);
    EXPECT_EQ(w.txtI2CClockFreqKHz()->text(), "400"); // truncated, not rounded
    EXPECT_TRUE(rig.takeQueuedTexts().isEmpty());     // a report sends nothing
    // Return commits the untouched text: the field's 400 kHz goes out as 400000 Hz, although the
    // report said 400999.
    I2cPanelRig::press(w.txtI2CClockFreqKHz(), Qt::Key_Return);
    EXPECT_EQ(rig.takeQueuedTexts(), QStringList{"I2C0 CLK 400000"});
    // 999 Hz truncates to 0 kHz. A report is not clamped to the 100 kHz floor the way a commit is.
    w.updateI2CPanel("CLK", 999);
    EXPECT_EQ(w.txtI2CClockFreqKHz()->text(), "0");
}

TEST(I2cPanelSettings, ClockLeftEmptyOrUnreadable_RestoresTheLastValueAndSendsNothing)
{
    I2cPanelRig rig;
    if (!rig.isValid())
        GTEST_SKIP() << "no pseudo-terminal";
    MainWindow &w = rig.window();
    rig.enterI2CMode();
    // An empty commit brings back the start value 400 and sends nothing.
    I2cPanelRig::commit(w.txtI2CClockFreqKHz(), "");
    EXPECT_EQ(w.txtI2CClockFreqKHz()->text(), "400");
    EXPECT_TRUE(rig.takeQueuedTexts().isEmpty());

    // A sent value becomes the one to fall back on, so the next empty commit shows 1000.
    I2cPanelRig::commit(w.txtI2CClockFreqKHz(), "1000");
    EXPECT_EQ(rig.takeQueuedTexts(), QStringList{"I2C0 CLK 1000000"});
    I2cPanelRig::commit(w.txtI2CClockFreqKHz(), "");
    EXPECT_EQ(w.txtI2CClockFreqKHz()->text(), "1000");
    // Text that reaches the field other than by typing and reads as no number.
    w.txtI2CClockFreqKHz()->setText("12ab");
    // Return commits "12ab", which reads as no number, so the field reverts to 1000 and nothing is
    // queued.
    I2cPanelRig::press(w.txtI2CClockFreqKHz(), Qt::Key_Return);
    EXPECT_EQ(w.txtI2CClockFreqKHz()->text(), "1000");
    EXPECT_TRUE(rig.takeQueuedTexts().isEmpty());

    // A reported clock becomes the value to fall back on.
    w.updateI2CPanel("CLK", 100000);
    I2cPanelRig::commit(w.txtI2CClockFreqKHz(), "");
    EXPECT_EQ(w.txtI2CClockFreqKHz()->text(), "100");
    EXPECT_TRUE(rig.takeQueuedTexts().isEmpty());
}

TEST(I2cPanelSettings, TargetAddress_IsCheckedOnCommit)
{
    struct Case
    {
        const char *typed;
        QString shown;
        QString scanCaption;
        bool groupsEnabled;
    };
    // The scan caption left by committing 0x20 first, expected wherever the new address reads as
    // 0.
    const QString before = "Scan Bus For Device at 0x20";
    // Decimal and 0x forms are both kept as typed, and over-large values are clamped into the same
    // form. "300" becomes 255 and "0x1FF" becomes 0xFF. "A0" has no prefix and reads as 0, so the
    // caption stays. An empty address switches the caption to a whole-bus scan and disables the
    // read, write and register groups.
    const Case cases[] = {
        {"0x50", "0x50", "Scan Bus For Device at 0x50", true},
        {"80", "80", "Scan Bus For Device at 80", true},
        {"0x050", "0x050", "Scan Bus For Device at 0x050", true},
        {"300", "255", "Scan Bus For Device at 255", true},
        {"0x1FF", "0xFF", "Scan Bus For Device at 0xFF", true},
        {"0", "0", before, true}, // 0 leaves the caption as it was
        {"0x00", "0x00", before, true},
        {"A0", "A0", before, true}, // reads as 0
        {"", "", "Scan Entire Bus...", false},
    };
    for (const Case &c : cases) {
        I2cPanelRig rig;
        if (!rig.isValid())
            GTEST_SKIP() << "no pseudo-terminal";
        MainWindow &w = rig.window();
        rig.enterI2CMode();
        // The 0x20 commit first gives each case a known caption to compare against.
        I2cPanelRig::commit(w.txtI2CTargetDeviceAddress(), "0x20");
        I2cPanelRig::commit(w.txtI2CTargetDeviceAddress(), c.typed);
        EXPECT_EQ(w.txtI2CTargetDeviceAddress()->text(), c.shown) << c.typed;
        EXPECT_EQ(w.btnI2CScan()->text(), c.scanCaption) << c.typed;
        EXPECT_EQ(w.gpbI2CRead()->isEnabled(), c.groupsEnabled) << c.typed;
        EXPECT_EQ(w.gpbI2CWrite()->isEnabled(), c.groupsEnabled) << c.typed;
        EXPECT_EQ(w.gpbI2CReadRegister()->isEnabled(), c.groupsEnabled) << c.typed;
        // Committing an address never queues a command, whatever it reads as.
        EXPECT_TRUE(rig.takeQueuedTexts().isEmpty()) << c.typed;
    }
}

TEST(I2cPanelSettings, NumberFields_SwallowKeysOutsideTheirFilter)
{
    I2cPanelRig rig;
    if (!rig.isValid())
        GTEST_SKIP() << "no pseudo-terminal";
    MainWindow &w = rig.window();
    rig.enterI2CMode();
    // The four address and count fields keep 0, x, 5, a and F from "0x 5-g,aF.". The blank, minus,
    // g, comma and dot are swallowed.
    for (enhanceTextField *field : {w.txtI2CTargetDeviceAddress(), w.txtI2CBytesToRead(),
                                    w.txtI2CReadRegisterAddress(), w.txtI2CReadRegBytesToRead()}) {
        field->clear();
        I2cPanelRig::type(field, "0x 5-g,aF.");
        EXPECT_EQ(field->text(), "0x5aF") << field->objectName().toStdString();
    }
    w.txtI2CClockFreqKHz()->clear();
    // The clock field takes digits only: "1x2 0" leaves "120".
    I2cPanelRig::type(w.txtI2CClockFreqKHz(), "1x2 0");
    EXPECT_EQ(w.txtI2CClockFreqKHz()->text(), "120");
}

TEST(I2cPanelSettings, ByteBox_TakesOnlyBytesAndBlanks)
{
    I2cPanelRig rig;
    if (!rig.isValid())
        GTEST_SKIP() << "no pseudo-terminal";
    MainWindow &w = rig.window();
    rig.enterI2CMode();
    textArea *box = w.txtI2CWriteBytes();
    box->clear();
    // The comma, minus and g are swallowed as they are typed, leaving "0x01 0x02".
    I2cPanelRig::type(box, "0x01,-g 0x02");
    I2cPanelRig::press(box, Qt::Key_Return);
    // Neither Return nor Up adds anything to the text.
    I2cPanelRig::press(box, Qt::Key_Up);
    EXPECT_EQ(box->toPlainText(), "0x01 0x02");
    // Backspace drops the final 2, Left steps back over the 0, and Delete removes that 0, leaving
    // "0x01 0x".
    I2cPanelRig::press(box, Qt::Key_Backspace);
    I2cPanelRig::press(box, Qt::Key_Left);
    I2cPanelRig::press(box, Qt::Key_Delete);
    EXPECT_EQ(box->toPlainText(), "0x01 0x");
}

namespace {
// The three ways text can enter the byte box other than typing, each tried for every paste case.
enum class bringIn
{
    CtrlV,
    ShiftInsert,
    Drop
};

// Drop path: a drag-enter is sent before the drop, because Qt hands a drop only to a widget that
// accepted the drag's enter event. Both events go to the viewport, which is the widget that
// receives drag and drop events for a scroll area. The mime data lives on the stack, which is
// enough because sendEvent delivers synchronously.
void bringTextIn(textArea *box, const QString &text, bringIn how)
{
    if (how == bringIn::Drop) {
        QMimeData dropped;
        dropped.setText(text);
        const QPoint at = box->viewport()->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box->viewport(), &enter);
        QDropEvent drop(at, Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box->viewport(), &drop);
        return;
    }
    // The clipboard is filled first so that Ctrl+V or Shift+Insert, the two standard paste keys,
    // has something to paste.
    QApplication::clipboard()->setText(text);
    if (how == bringIn::CtrlV)
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    else
        QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier);
}
} // namespace

// Pasted or dropped bytes are taken as they are, only line breaks and tabs
// becoming blanks; Write then refuses what is not a byte and sends nothing.
TEST(I2cPanelSettings, PastedOrDroppedBytes_ArriveAsTheyAreAndWriteChecksThem)
{
    // One pasted text, what the box must show, the refusal Write must raise, and the caption
    // expected before Write is pressed.
    struct Case
    {
        const char *name;
        QString pasted;
        QString shown;
        QString refusal; // empty: Write sends the text's bytes
        const char *caption;
    };
    // The bell and escape characters also turn into blanks; the octal escape stops after three
    // digits, so 0x03 stays whole. The caption counts blank-separated tokens before any check, so
    // "0x1G" still reads "Write 1 Byte". "0x01,0x02" is refused as one token.
    const Case cases[] = {
        {"LineBreaksAndTabs", "0x01\r\n0x02\t0x03\n0x04\r0x05\u20280x06\u20290x07",
         "0x01 0x02 0x03 0x04 0x05 0x06 0x07", "", "Write 7 Bytes"},
        {"OtherControlCharacters", "0x01\a0x02\0330x03", "0x01 0x02 0x03", "", "Write 3 Bytes"},
        {"NotAHexDigit", "0x1G", "0x1G", "Invalid number format: 0x1G", "Write 1 Byte"},
        {"Fraction", "1.5", "1.5", "Invalid number format: 1.5", "Write 1 Byte"},
        {"Minus", "0x01 -1", "0x01 -1", "Invalid number format: -1", "Write 2 Bytes"},
        {"Commas", "0x01,0x02 0x03", "0x01,0x02 0x03", "Invalid number format: 0x01,0x02", "Write 2 Bytes"},
    };
    for (const Case &c : cases) {
        // Each case goes through all three routes, each in a fresh rig.
        for (bringIn how : {bringIn::CtrlV, bringIn::ShiftInsert, bringIn::Drop}) {
            I2cPanelRig rig;
            if (!rig.isValid())
                GTEST_SKIP() << "no pseudo-terminal";
            MessageBoxRecorder boxes;
            MainWindow &w = rig.window();
            rig.enterI2CMode();
            // A committed address keeps the write group enabled; an empty one disables it.
            I2cPanelRig::commit(w.txtI2CTargetDeviceAddress(), "0x50");
            // Shown and processed first, so the viewport has a real size and the drop point lies
            // inside it.
            w.show();
            QApplication::processEvents();
            textArea *box = w.txtI2CWriteBytes();
            box->clear();
            bringTextIn(box, c.pasted, how);
            // The route's enum value (0, 1 or 2) is added to the case name to tell failing rows
            // apart.
            const std::string row = std::string(c.name) + " #" + std::to_string(int(how));
            EXPECT_EQ(box->toPlainText(), c.shown) << row;
            EXPECT_EQ(w.btnI2CWriteBytes()->text(), c.caption) << row;

            w.btnI2CWriteBytes()->click();
            if (c.refusal.isEmpty()) {
                EXPECT_TRUE(boxes.texts.isEmpty()) << row;
                // On success only "BUF0 CLEAR" reaches the queue. The write itself sits in the
                // adapter's activeSequence, whose command at index 1 must carry the shown text
                // after "BUF0 WRITE 0 ".
                EXPECT_EQ(rig.takeQueuedTexts(), QStringList{"BUF0 CLEAR"}) << row;
                const auto &sequence = rig.adapter->activeSequence;
                EXPECT_TRUE(sequence && sequence->commands.at(1)->cmd == "BUF0 WRITE 0 " + c.shown) << row;
            } else {
                // On refusal exactly one box names the offending token, nothing is queued and no
                // sequence is started.
                EXPECT_EQ(boxes.texts, QStringList{c.refusal}) << row;
                EXPECT_TRUE(rig.takeQueuedTexts().isEmpty()) << row;
                EXPECT_EQ(rig.adapter->activeSequence, nullptr) << row;
            }
        }
    }
}

TEST(I2cPanelSettings, WriteCaption_CountsTheBytesAsTheyWillBeSent)
{
    struct Case
    {
        const char *text;
        const char *caption;
    };
    // Repeated blanks count once and a trailing blank adds nothing. Empty text gives "Write 0
    // Byte", with the singular word.
    const Case cases[] = {
        {"0x00", "Write 1 Byte"},
        {"0x01 0x02 0x03", "Write 3 Bytes"},
        {"0x01  0x02", "Write 2 Bytes"},
        {"0x01 0x02 ", "Write 2 Bytes"},
        {"", "Write 0 Byte"},
    };
    // isValid is not checked, since this test only sets text and reads the caption.
    I2cPanelRig rig;
    MainWindow &w = rig.window();
    EXPECT_EQ(w.btnI2CWriteBytes()->text(), "Write 1 Byte"); // the start text "0x00"
    for (const Case &c : cases) {
        w.txtI2CWriteBytes()->setPlainText(c.text);
        EXPECT_EQ(w.btnI2CWriteBytes()->text(), c.caption) << c.text;
    }
}

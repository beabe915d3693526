/*
 * Tests the SPI settings controls: activating and deactivating SPI mode, the clock field, bit
 * order, bits per transfer, mode, and the chip-select pin and polarity. Most tests work a control
 * and then read rig.takeQueued(), which yields the lines queued for the adapter, each with the
 * reply state it waits for; every call takes only what was queued since the last one. Tests that
 * need answers script the fake adapter with fake.on, start the exchange, wait for it to settle and
 * compare the lines the fake received. A rig built with false has no adapter, and the same
 * controls must then queue nothing.
 */
#include "support/EventLoopWait.h"
#include "support/MessageBoxRecorder.h"
#include "support/SpiPanelRig.h"

#include <QRadioButton>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using userInput::press;
using userInput::type;

namespace {

using S = zelvoHostAdapter::zelvoSerialCommManagerState;
using Line = SpiPanelRig::QueuedLine;

// The status texts the IO page shows for a free channel and for the channel used as chip select.
const QString unassignedStatus = QStringLiteral("[This channel is currently unassigned.]");
const QString chipSelectStatus = QStringLiteral("[This channel is currently assigned to SPI (CS).]");

} // namespace

// --- Activation ---

TEST(SpiSettings, ActivateInIOMode_QueuesTheSevenLinesInOrder)
{
    SpiPanelRig rig;
    if (!rig.isValid())
        GTEST_SKIP() << "no pseudo-terminal";
    // In IO mode the caption asks to activate, so the click queues the mode change, then the four
    // SPI queries, then the chip-select pin set-up.
    rig.window().btnActivateSPI()->click();
    EXPECT_EQ(rig.takeQueued(), (std::vector<Line>{
                                    {"+MODE 0 SPI", S::stateSetOperationMode},
                                    {"SPI0 CLK ?", S::stateGetSPIFrequency},
                                    {"SPI0 ORDER ?", S::stateGetSPIBitOrder},
                                    {"SPI0 MODE ?", S::stateGetSPIMode},
                                    {"SPI0 TXBITS ?", S::stateGetSPITXBits},
                                    {"IO0 MODE DOUT", S::stateSetIOpinOpMode0},
                                    {"IO0 VALUE HIGH", S::stateSetIOpinValue0},
                                }));
    // The handler changes no caption; the adapter's report does.
    EXPECT_EQ(rig.window().btnActivateSPI()->text(), "Activate SPI Mode");
}

// The whole road: the seven lines, the mode report that lays the page out for
// SPI, the same queries and chip-select set-up once more, and the pin-mode
// queries the set-up's "-OK" brings; the page then shows what was reported.
TEST(SpiSettings, Activate_AdapterReportsSpi_PageIsLaidOutAndShowsTheReports)
{
    SpiPanelRig rig;
    if (!rig.isValid())
        GTEST_SKIP() << "no pseudo-terminal";
    MainWindow &w = rig.window();
    // The fake answers the mode commands as an SPI adapter would; the four queries get the answers
    // set below.
    rig.answerAsSpiAdapter();
    rig.fake.on(QStringLiteral("SPI0 ORDER ?"), FakeAdapter::answer(QStringLiteral("-SPI0 ORDER LSBFIRST")));
    rig.fake.on(QStringLiteral("SPI0 MODE ?"), FakeAdapter::answer(QStringLiteral("-SPI0 MODE 3")));
    rig.fake.on(QStringLiteral("SPI0 TXBITS ?"), FakeAdapter::answer(QStringLiteral("-SPI0 TXBITS 16")));
    rig.fake.on(QStringLiteral("SPI0 CLK ?"), FakeAdapter::answer(QStringLiteral("-SPI0 CLK 4000000")));
    MessageBoxRecorder boxes;
    rig.startExchange();

    w.btnActivateSPI()->click();

    ASSERT_TRUE(
        EventLoopWait::until([&] { return w.btnActivateSPI()->text() == "Deactivate SPI Mode"; }, 8s));
    ASSERT_TRUE(rig.settle());
    // The queries and chip-select lines that appear twice in the expected sequence.
    const QStringList setUp{"SPI0 CLK ?",    "SPI0 ORDER ?",  "SPI0 MODE ?",
                            "SPI0 TXBITS ?", "IO0 MODE DOUT", "IO0 VALUE HIGH"};
    QStringList expected = QStringList{"+MODE 0 SPI"} + setUp;
    expected << "+MODE 0 ?"
             << "IO0 MODE ?";
    expected += setUp;
    expected << "IO0 MODE ?";
    EXPECT_EQ(rig.fake.lines(), expected);

    EXPECT_TRUE(w.gpbSPISettings()->isEnabled());
    EXPECT_TRUE(w.gpbSPITargetDevice()->isEnabled());
    EXPECT_TRUE(w.gpbSPITransfer()->isEnabled());
    // The reported 4000000 is kept as 4000, the kHz unit of the clock field.
    EXPECT_EQ(rig.adapter->spi0FreqKHz, 4000);
    EXPECT_EQ(rig.adapter->spi0LSBFirst, 1);
    EXPECT_TRUE(w.rdoSPILSBFirst()->isChecked());
    EXPECT_FALSE(w.rdoSPIMSBFirst()->isChecked());
    // The adapter's own mode and bits are shown; showing them sent nothing.
    EXPECT_EQ(w.cboSPIMode()->currentIndex(), 3);
    EXPECT_EQ(w.cboSPIBitsPerTransfer()->text(), "16");
    EXPECT_EQ(w.lblIOCtrlStatus(0)->text(), chipSelectStatus);
    EXPECT_FALSE(w.gpbIOCtrl(0)->isEnabled());
    EXPECT_EQ(w.lblModeFooter()->text(), "Mode: SPI");
    EXPECT_TRUE(boxes.texts.isEmpty());
}

TEST(SpiSettings, Deactivate_QueuesOnlyTheModeCommand)
{
    SpiPanelRig rig;
    if (!rig.isValid())
        GTEST_SKIP() << "no pseudo-terminal";
    MainWindow &w = rig.window();
    // Putting the page into SPI mode changes the caption to the deactivate text; the lines this
    // queues are drained, so only the click's lines are checked.
    w.updateTabsBasedOnMode(QStringLiteral("SPI"));
    rig.takeQueued();
    w.btnActivateSPI()->click();
    EXPECT_EQ(rig.takeQueued(), (std::vector<Line>{{"+MODE 0 IO", S::stateSetOperationMode}}));
}

TEST(SpiSettings, OtherCaption_SendsNothing)
{
    SpiPanelRig rig;
    if (!rig.isValid())
        GTEST_SKIP() << "no pseudo-terminal";
    // A caption other than the activate and deactivate texts makes the click queue nothing.
    rig.window().btnActivateSPI()->setText(QStringLiteral("Activate SPI"));
    rig.window().btnActivateSPI()->click();
    EXPECT_TRUE(rig.takeQueued().empty());
}

TEST(SpiSettings, NoAdapter_EveryControlSendsNothingAndChangesNothing)
{
    SpiPanelRig rig(false);
    if (!rig.isValid())
        GTEST_SKIP() << "no pseudo-terminal";
    MainWindow &w = rig.window();
    // The groups as SPI mode enables them, so every control can be used.
    for (QGroupBox *group : {w.gpbSPISettings(), w.gpbSPITargetDevice(), w.gpbSPITransfer()})
        group->setEnabled(true);
    const QString status = w.lblIOCtrlStatus(1)->text();
    w.btnActivateSPI()->click();
    w.rdoSPILSBFirst()->click();
    w.rdoSPIMSBFirst()->click();
    press(w.cboSPIBitsPerTransfer(), Qt::Key_Down);
    press(w.cboSPIMode(), Qt::Key_Down);
    press(w.cboSPITargetDevicePin(), Qt::Key_Down);
    press(w.cboSPITargetDevicePolarity(), Qt::Key_Down);
    w.txtSPITransfer()->setPlainText(QStringLiteral("0x01"));
    w.btnSPITransfer()->click();
    EXPECT_EQ(w.btnActivateSPI()->text(), "Activate SPI Mode");
    EXPECT_EQ(w.lblIOCtrlStatus(1)->text(), status);
    // The pin list still moves down a row under the key, yet the IO page status and the queue stay
    // as they were.
    EXPECT_EQ(w.cboSPITargetDevicePin()->currentIndex(), 1);
    EXPECT_TRUE(rig.takeQueued().empty());
}

// --- Clock ---

namespace {

struct clockCase
{
    const char *name;
    const char *typed;
    const char *shown; // the field afterwards
    const char *sent;  // the command; null: nothing
};

// Lets gtest print a case by its name in failure messages.
void PrintTo(const clockCase &c, std::ostream *os)
{
    *os << c.name;
}

// The adapter reports 2000 kHz.
const clockCase clockCases[] = {
    {"SameAsReported", "2000", "2000", nullptr},
    {"Lower", "1000", "1000", "SPI0 CLK 1000000"},
    {"OneAboveTheMaximum", "12001", "12000", "SPI0 CLK 12000000"},
    {"LargestFiveDigits", "99999", "12000", "SPI0 CLK 12000000"},
    {"BelowTheMinimum", "100", "500", "SPI0 CLK 500000"},
    {"Zero", "0", "500", "SPI0 CLK 500000"},
    {"LeadingZeros", "01500", "1500", "SPI0 CLK 1500000"},
    {"Minimum", "500", "500", "SPI0 CLK 500000"},
    {"Maximum", "12000", "12000", "SPI0 CLK 12000000"},
    // Left empty: the last valid value (here the field's start value) comes back.
    {"Empty", "", "2000", nullptr},
};

class SpiClock : public ::testing::TestWithParam<clockCase>
{
};

} // namespace

TEST_P(SpiClock, TypedAndCommitted_IsClampedAndSentWhenItDiffers)
{
    const clockCase &c = GetParam();
    SpiPanelRig rig;
    if (!rig.isValid())
        GTEST_SKIP() << "no pseudo-terminal";
    rig.layOutForSpi();
    MainWindow &w = rig.window();
    // The cases clamp to 500..12000 kHz and send the value in Hz: 12001 becomes 12000 and "SPI0
    // CLK 12000000". A value equal to this reported 2000 sends nothing.
    rig.adapter->spi0FreqKHz = 2000;
    enhanceTextField *field = w.txtSPIClockFreqKHz();
    // Emptied first so that the typed keys make up the whole text.
    field->clear();
    type(field, QString::fromLatin1(c.typed));
    press(field, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(field->text(), QString::fromLatin1(c.shown));
    const std::vector<Line> expected =
        c.sent ? std::vector<Line>{{c.sent, S::stateSetSPIFrequency}} : std::vector<Line>{};
    EXPECT_EQ(rig.takeQueued(), expected);
}

// The case names become the test names, so each must be a valid identifier.
INSTANTIATE_TEST_SUITE_P(Commits, SpiClock, ::testing::ValuesIn(clockCases),
                         [](const ::testing::TestParamInfo<clockCase> &info) { return info.param.name; });

TEST(SpiSettings, ClockKeys_OnlyDigitsReachTheField)
{
    SpiPanelRig rig;
    if (!rig.isValid())
        GTEST_SKIP() << "no pseudo-terminal";
    rig.layOutForSpi();
    enhanceTextField *field = rig.window().txtSPIClockFreqKHz();
    field->clear();
    // Only the digits 1, 0, 0 and 0 get past the key filter, leaving "1000".
    type(field, QStringLiteral("1a x0 0,0"));
    EXPECT_EQ(field->text(), "1000");
}

TEST(SpiSettings, ClockLeftEmpty_RestoresTheLastValidCommitAndSendsNothing)
{
    SpiPanelRig rig;
    if (!rig.isValid())
        GTEST_SKIP() << "no pseudo-terminal";
    rig.layOutForSpi();
    enhanceTextField *field = rig.window().txtSPIClockFreqKHz();
    rig.adapter->spi0FreqKHz = 2000;
    field->setText(QStringLiteral("3000"));
    press(field, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(rig.takeQueuedTexts(), QStringList{"SPI0 CLK 3000000"});
    // Mirrors the adapter reporting the new clock, as the exchange would.
    rig.adapter->spi0FreqKHz = 3000;

    // None of these parses as a number. Each restores the last valid value, 3000, and queues
    // nothing, and Enter from the keypad commits just as Return does.
    for (const char *text : {"", "   ", "abc", "-", "."}) {
        field->setText(QString::fromLatin1(text));
        press(field, Qt::Key_Enter, QStringLiteral("\r"));
        EXPECT_EQ(field->text(), "3000") << text;
        EXPECT_TRUE(rig.takeQueued().empty()) << text;
    }
}

// The key filter lets only digits in; a value that reaches the field in another
// base all the same is clamped, shown in decimal and sent in kHz.
TEST(SpiSettings, ClockInAnotherBase_IsShownInDecimalAndSentInKHz)
{
    SpiPanelRig rig;
    if (!rig.isValid())
        GTEST_SKIP() << "no pseudo-terminal";
    rig.layOutForSpi();
    enhanceTextField *field = rig.window().txtSPIClockFreqKHz();
    const struct
    {
        const char *text;
        const char *shown;
        const char *sent;
    } cases[] = {
        {"0x10", "500", "SPI0 CLK 500000"},
        {"0xFFF", "4095", "SPI0 CLK 4095000"},
        {"0xBB8", "3000", "SPI0 CLK 3000000"},
        {"0b1", "500", "SPI0 CLK 500000"},
    };
    // 0x10 is 16 and 0b1 is 1, both clamped up to 500; 0xFFF is 4095 and 0xBB8 is 3000, both in
    // range and sent in Hz.
    for (const auto &c : cases) {
        field->setText(QString::fromLatin1(c.text));
        press(field, Qt::Key_Return, QStringLiteral("\r"));
        EXPECT_EQ(field->text(), QString::fromLatin1(c.shown)) << c.text;
        EXPECT_EQ(rig.takeQueuedTexts(), QStringList{c.sent}) << c.text;
    }
}

TEST(SpiSettings, ClockWithoutAdapter_IsClampedOnly)
{
    SpiPanelRig rig(false);
    if (!rig.isValid())
        GTEST_SKIP() << "no pseudo-terminal";
    rig.window().gpbSPISettings()->setEnabled(true);
    enhanceTextField *field = rig.window().txtSPIClockFreqKHz();
    field->setText(QStringLiteral("20000"));
    press(field, Qt::Key_Return, QStringLiteral("\r"));
    // 20000 clamps to the maximum, and clearing and committing then brings back that 12000 as the
    // last valid value.
    EXPECT_EQ(field->text(), "12000");
    field->clear();
    press(field, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(field->text(), "12000");
    EXPECT_TRUE(rig.takeQueued().empty());
}

// --- Bit order ---

TEST(SpiSettings, BitOrder_FollowsTheAdapterReports)
{
    SpiPanelRig rig;
    if (!rig.isValid())
        GTEST_SKIP() << "no pseudo-terminal";
    rig.layOutForSpi();
    MainWindow &w = rig.window();
    rig.fake.on(QStringLiteral("SPI0 ORDER ?"), FakeAdapter::answer(QStringLiteral("-SPI0 ORDER LSBFIRST")));
    rig.startExchange();

    w.rdoSPILSBFirst()->click();
    ASSERT_TRUE(rig.settle());
    // The click sends the order and then asks for it back; the stored value and the radio follow
    // the answer.
    EXPECT_EQ(rig.fake.lines(), (QStringList{"SPI0 ORDER LSB", "SPI0 ORDER ?"}));
    EXPECT_EQ(rig.adapter->spi0LSBFirst, 1);
    EXPECT_TRUE(w.rdoSPILSBFirst()->isChecked());

    // The adapter already reports LSB-first.
    rig.fake.clearReceived();
    // Because the stored order already matches, this click queues nothing.
    w.rdoSPILSBFirst()->click();
    ASSERT_TRUE(rig.settle());
    EXPECT_TRUE(rig.fake.lines().isEmpty());

    rig.fake.on(QStringLiteral("SPI0 ORDER ?"), FakeAdapter::answer(QStringLiteral("-SPI0 ORDER MSBFIRST")));
    w.rdoSPIMSBFirst()->click();
    ASSERT_TRUE(rig.settle());
    EXPECT_EQ(rig.fake.lines(), (QStringList{"SPI0 ORDER MSB", "SPI0 ORDER ?"}));
    EXPECT_TRUE(w.rdoSPIMSBFirst()->isChecked());
    EXPECT_FALSE(w.rdoSPILSBFirst()->isChecked());
}

TEST(SpiSettings, BitOrderQueryRefused_TellsTheUserAndKeepsTheRadios)
{
    SpiPanelRig rig;
    if (!rig.isValid())
        GTEST_SKIP() << "no pseudo-terminal";
    rig.layOutForSpi();
    MainWindow &w = rig.window();
    rig.fake.on(QStringLiteral("SPI0 ORDER ?"), FakeAdapter::answer(QStringLiteral("-NG")));
    MessageBoxRecorder boxes;
    rig.startExchange();
    w.rdoSPILSBFirst()->click(); // the user's click selects the radio
    ASSERT_TRUE(rig.settle());
    EXPECT_EQ(boxes.texts, QStringList{"Error setting SPI Bitorder"});
    EXPECT_TRUE(w.rdoSPILSBFirst()->isChecked());
    // The refused query leaves the stored order at 0, while the radio keeps the user's choice.
    EXPECT_EQ(rig.adapter->spi0LSBFirst, 0);
}

// --- Bits per transfer and mode ---

TEST(SpiSettings, BitsAndModeChosenByKeyboard_SendTheirCommands)
{
    SpiPanelRig rig;
    if (!rig.isValid())
        GTEST_SKIP() << "no pseudo-terminal";
    rig.layOutForSpi();
    MainWindow &w = rig.window();
    // One row down from 8 bits gives 16 and one row up returns to 8, each move queuing its own
    // command.
    press(w.cboSPIBitsPerTransfer(), Qt::Key_Down);
    EXPECT_EQ(rig.takeQueued(), (std::vector<Line>{{"SPI0 TXBITS 16", S::stateSetSPITXBits}}));
    press(w.cboSPIBitsPerTransfer(), Qt::Key_Up);
    EXPECT_EQ(rig.takeQueued(), (std::vector<Line>{{"SPI0 TXBITS 8", S::stateSetSPITXBits}}));

    press(w.cboSPIMode(), Qt::Key_Down);
    press(w.cboSPIMode(), Qt::Key_Down);
    EXPECT_EQ(w.cboSPIMode()->text(), "Mode 2 (CPOL=1, CPHA=0)");
    EXPECT_EQ(rig.takeQueued(),
              (std::vector<Line>{{"SPI0 MODE 1", S::stateSetSPIMode}, {"SPI0 MODE 2", S::stateSetSPIMode}}));
    // End jumps to the last mode row and sends only mode 3, not the rows in between.
    press(w.cboSPIMode(), Qt::Key_End);
    EXPECT_EQ(rig.takeQueuedTexts(), QStringList{"SPI0 MODE 3"});
}

TEST(SpiSettings, ReportedModeAndBits_AreShownWithoutSendingAnything)
{
    SpiPanelRig rig;
    if (!rig.isValid())
        GTEST_SKIP() << "no pseudo-terminal";
    rig.layOutForSpi();
    MainWindow &w = rig.window();
    // Applied in turn: MODE 7 and BITSPERTRANSFER 12 have no matching row and leave both combos
    // alone, as does the CLK report.
    const struct
    {
        const char *word;
        int64_t value;
        int modeRow;
        int bitsRow;
    } reports[] = {
        {"MODE", 2, 2, 0},
        {"BITSPERTRANSFER", 16, 2, 1},
        {"MODE", 7, 2, 1},             // no such mode: unchanged
        {"BITSPERTRANSFER", 12, 2, 1}, // no such row: unchanged
        {"MODE", 0, 0, 1},
        {"BITSPERTRANSFER", 8, 0, 0},
        {"CLK", 1000, 0, 0},
    };
    for (const auto &r : reports) {
        w.updateSPIPanel(QString::fromLatin1(r.word), r.value);
        EXPECT_EQ(w.cboSPIMode()->currentIndex(), r.modeRow) << r.word << r.value;
        EXPECT_EQ(w.cboSPIBitsPerTransfer()->currentIndex(), r.bitsRow) << r.word << r.value;
    }
    EXPECT_EQ(w.txtSPIClockFreqKHz()->text(), "2000");
    EXPECT_TRUE(rig.takeQueued().empty());
}

// --- Chip select ---

TEST(SpiSettings, ChipSelectToIO1ActiveHigh_DrivesThePinAndTheIOPageFollows)
{
    SpiPanelRig rig;
    if (!rig.isValid())
        GTEST_SKIP() << "no pseudo-terminal";
    MainWindow &w = rig.window();
    rig.layOutForSpi();
    EXPECT_EQ(w.lblIOCtrlStatus(0)->text(), chipSelectStatus);

    // Moving to IO1 sets that pin to output and drives it HIGH under the current polarity; IO1's
    // controls on the IO page are disabled and IO0 is freed.
    press(w.cboSPITargetDevicePin(), Qt::Key_Down);
    EXPECT_EQ(rig.takeQueued(), (std::vector<Line>{{"IO1 MODE DOUT", S::stateSetIOpinOpMode1},
                                                   {"IO1 VALUE HIGH", S::stateSetIOpinValue1}}));
    EXPECT_EQ(w.lblIOCtrlStatus(1)->text(), chipSelectStatus);
    EXPECT_FALSE(w.gpbIOCtrl(1)->isEnabled());
    EXPECT_FALSE(w.cboModeIO(1)->isEnabled());
    EXPECT_EQ(w.lblIOCtrlStatus(0)->text(), unassignedStatus);
    EXPECT_TRUE(w.gpbIOCtrl(0)->isEnabled());
    EXPECT_TRUE(w.cboModeIO(0)->isEnabled());

    // With Active High chosen, the pin is driven LOW instead.
    press(w.cboSPITargetDevicePolarity(), Qt::Key_Down);
    EXPECT_EQ(w.cboSPITargetDevicePolarity()->text(), "Active High");
    EXPECT_EQ(rig.takeQueued(), (std::vector<Line>{{"IO1 MODE DOUT", S::stateSetIOpinOpMode1},
                                                   {"IO1 VALUE LOW", S::stateSetIOpinValue1}}));
    EXPECT_EQ(w.lblIOCtrlStatus(1)->text(), chipSelectStatus);

    // Moving back to IO0 keeps Active High, so IO0 is driven LOW and IO1 returns to unassigned.
    press(w.cboSPITargetDevicePin(), Qt::Key_Up);
    EXPECT_EQ(rig.takeQueuedTexts(), (QStringList{"IO0 MODE DOUT", "IO0 VALUE LOW"}));
    EXPECT_EQ(w.lblIOCtrlStatus(0)->text(), chipSelectStatus);
    EXPECT_EQ(w.lblIOCtrlStatus(1)->text(), unassignedStatus);
}

// The chip-select set-up selects the first pin row itself when none is
// selected; that selection is the program's, so the pair goes out once.
TEST(SpiSettings, ChipSelectWithoutPinRow_QueuesThePairOnce)
{
    SpiPanelRig rig;
    if (!rig.isValid())
        GTEST_SKIP() << "no pseudo-terminal";
    MainWindow &w = rig.window();
    w.gpbSPITargetDevice()->setEnabled(true);
    {
        // Signals are blocked so that clearing the pin row queues nothing; the polarity change is
        // then the only trigger.
        const QSignalBlocker quiet(w.cboSPITargetDevicePin());
        w.cboSPITargetDevicePin()->setListIndex(-1);
    }
    press(w.cboSPITargetDevicePolarity(), Qt::Key_Down);
    EXPECT_EQ(rig.takeQueuedTexts(), (QStringList{"IO0 MODE DOUT", "IO0 VALUE LOW"}));
    EXPECT_EQ(w.cboSPITargetDevicePin()->currentIndex(), 0);

    {
        const QSignalBlocker quiet(w.cboSPITargetDevicePin());
        w.cboSPITargetDevicePin()->setListIndex(-1);
    }
    // Activating with no pin row selects IO0 again and sends the pair once, LOW because the
    // polarity is still Active High.
    w.btnActivateSPI()->click();
    EXPECT_EQ(rig.takeQueuedTexts(), (QStringList{"+MODE 0 SPI", "SPI0 CLK ?", "SPI0 ORDER ?", "SPI0 MODE ?",
                                                  "SPI0 TXBITS ?", "IO0 MODE DOUT", "IO0 VALUE LOW"}));
}

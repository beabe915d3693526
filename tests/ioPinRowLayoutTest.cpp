/*
 * Tests how MainWindow lays out one I/O pin row from a reported mode word, how it reserves a row
 * for SPI chip select, and how adapter replies redraw a row and show a value. Each test builds an
 * IoPanelRig, reads the row back through viewOf into a rowView, and compares it with the expected
 * case. It also checks what the window put on the command queue, through takeQueued or
 * takeQueuedTexts. Parameterised suites take their cases from the tables layoutCases,
 * chipSelectCases and valueCases, and a PrintTo and a name generator let each case report under
 * its own name. Tests that need a pseudo-terminal skip when the rig is not valid.
 */
#include "support/DebugLogRecorder.h"
#include "support/IoPanelRig.h"

#include "protocol/serialCommand.h"

#include <gtest/gtest.h>

namespace {

// These are the exact status texts a row must show: the first when it is free, the second when it
// is held for SPI chip select.
const QString unassigned = QStringLiteral("[This channel is currently unassigned.]");
const QString chipSelect = QStringLiteral("[This channel is currently assigned to SPI (CS).]");
// Written into the status label before a layout runs, so that a case with a null statusText can
// prove the layout left that text untouched.
const QString marker = QStringLiteral("status before the report");

bool shown(const QWidget *widget)
{
    // The control's own flag: the window is never shown in these tests.
    return !widget->isHidden();
}

// What one row shows, read from its controls.
struct rowView
{
    // entry is the combo's current index. The booleans are visibility as shown() reports it. The
    // units label, Set Low and the other PWM controls have no field, because viewOf checks each of
    // them against the control it must follow.
    int entry;
    QString comboText;
    bool status;
    QString statusText;
    bool valueTitle;
    QString valueTitleText;
    bool valueField;
    bool outputButtons;
    bool update;
    bool outputSlider;
    bool pwm;
};

// Because viewOf checks the companion controls with EXPECT_EQ, a mismatch fails the calling test
// but does not stop it, and the row is still returned for the caller's own checks.
rowView viewOf(MainWindow &w, int64_t pin)
{
    // Value-initialised, so any field not assigned below reads as zero, false or empty.
    rowView view{};
    view.entry = w.cboModeIO(pin)->currentIndex();
    view.comboText = w.cboModeIO(pin)->text();
    view.status = shown(w.lblIOCtrlStatus(pin));
    view.statusText = w.lblIOCtrlStatus(pin)->text();
    view.valueTitle = shown(w.lblValueTitleIO(pin));
    view.valueTitleText = w.lblValueTitleIO(pin)->text();
    view.valueField = shown(w.txtValueIO(pin));
    EXPECT_EQ(shown(w.lblValueUnitsIO(pin)), view.valueField) << "units follow the value field";
    view.outputButtons = shown(w.btnSetHighIO(pin));
    EXPECT_EQ(shown(w.btnSetLowIO(pin)), view.outputButtons) << "Set Low follows Set High";
    view.update = shown(w.btnUpdateValueIO(pin));
    view.outputSlider = shown(w.sldOutValueIO(pin));
    view.pwm = shown(w.sldPWMFreqIO(pin));
    // The casts give the braced list a single element type, which range-for needs in order to
    // deduce an initializer_list. These seven PWM controls must each match the frequency slider's
    // flag.
    for (QWidget *control :
         {static_cast<QWidget *>(w.lblFreqTitleIO(pin)), static_cast<QWidget *>(w.txtPWMFreqIO(pin)),
          static_cast<QWidget *>(w.lblPWMFreqUnitsIO(pin)), static_cast<QWidget *>(w.lblDutyTitleIO(pin)),
          static_cast<QWidget *>(w.sldPWMDutyIO(pin)), static_cast<QWidget *>(w.txtPWMDutyIO(pin)),
          static_cast<QWidget *>(w.lblPWMDutyUnitsIO(pin))})
        EXPECT_EQ(shown(control), view.pwm)
            << control->objectName().toStdString() << " follows the PWM group";
    return view;
}

// pin is the row number and startEntry is the combo index set before the report. word is passed to
// updateIOpinMode. The remaining fields are the expected state afterwards, and queued holds the
// command texts the layout must have queued, in order.
struct layoutCase
{
    const char *name;
    int64_t pin;
    int startEntry;
    const char *word;
    int entry;
    const char *comboText;
    bool status;
    const char *statusText; // null: the text it had before
    const char *valueTitle; // null: hidden
    bool valueField;
    bool outputButtons;
    bool update;
    bool outputSlider;
    bool pwm;
    QStringList queued;
};

// The entry index depends on the pin: index 3 reads AOUT on IO1, PWM on IO2 and PWM on IO3. In
// these cases only DIN, DOUT and AIN queue a VALUE query. DIN sent while the combo is still on
// entry 0 leaves the combo on 0, keeps the status visible with the marker text, and queues
// nothing. DIN sent from entry 2 moves the combo to 1. "dout" lays out the same way as "DOUT".
const layoutCase layoutCases[] = {
    {"UnassignedOnFirstEntry",
     3,
     0,
     "Unassigned",
     0,
     "----",
     true,
     "[This channel is currently unassigned.]",
     nullptr,
     false,
     false,
     false,
     false,
     false,
     {}},
    {"UnassignedFromDOUT_SendsNoModeCommand",
     3,
     2,
     "Unassigned",
     0,
     "----",
     true,
     "[This channel is currently unassigned.]",
     nullptr,
     false,
     false,
     false,
     false,
     false,
     {}},
    {"DINOnFirstEntry_IsHeld",
     3,
     0,
     "DIN",
     0,
     "----",
     true,
     nullptr,
     nullptr,
     false,
     false,
     false,
     false,
     false,
     {}},
    {"DINFromDOUT",
     3,
     2,
     "DIN",
     1,
     "DIN",
     false,
     nullptr,
     "Value",
     true,
     false,
     true,
     false,
     false,
     {"IO3 VALUE ?"}},
    {"DOUT",
     3,
     0,
     "DOUT",
     2,
     "DOUT",
     false,
     nullptr,
     "Output",
     true,
     true,
     false,
     false,
     false,
     {"IO3 VALUE ?"}},
    {"DOUTInLowerCase",
     3,
     0,
     "dout",
     2,
     "DOUT",
     false,
     nullptr,
     "Output",
     true,
     true,
     false,
     false,
     false,
     {"IO3 VALUE ?"}},
    {"PWM", 3, 0, "PWM", 3, "PWM", false, nullptr, nullptr, false, false, false, false, true, {}},
    {"AIN", 0, 0, "AIN", 4, "AIN", false, nullptr, "Value", true, false, true, false, false, {"IO0 VALUE ?"}},
    {"AOUTOnIO1", 1, 0, "AOUT", 3, "AOUT", false, nullptr, "Value", true, false, false, true, false, {}},
    {"PWMOnIO1_SelectsAOUTEntry",
     1,
     0,
     "PWM",
     3,
     "AOUT",
     false,
     nullptr,
     nullptr,
     false,
     false,
     false,
     false,
     true,
     {}},
    {"AOUTOnIO2_SelectsPWMEntry",
     2,
     0,
     "AOUT",
     3,
     "PWM",
     false,
     nullptr,
     "Value",
     true,
     false,
     false,
     true,
     false,
     {}},
    {"DOUTOnItsOwnEntry",
     4,
     2,
     "DOUT",
     2,
     "DOUT",
     false,
     nullptr,
     "Output",
     true,
     true,
     false,
     false,
     false,
     {"IO4 VALUE ?"}},
};

// googletest calls this when it prints a parameter in a failure message, so it shows the case name
// instead of the struct's raw bytes.
void PrintTo(const layoutCase &c, std::ostream *os)
{
    *os << c.name;
}

// The fixture is empty; it only binds the parameter type to TEST_P.
class IoPinRowLayout : public ::testing::TestWithParam<layoutCase>
{
};

} // namespace

TEST_P(IoPinRowLayout, ReportedMode_ShowsTheModesControls)
{
    const layoutCase &c = GetParam();
    IoPanelRig rig;
    if (!rig.isValid())
        GTEST_SKIP() << "no pseudo-terminal";
    MainWindow &w = rig.window();
    rig.enableRows();
    w.updateIOpinMode(c.pin, QStringLiteral("DOUT")); // every mode control gets an explicit flag
    // Sets the combo to the case's starting entry before the report under test.
    w.cboModeIO(c.pin)->setListIndex(c.startEntry);
    w.lblIOCtrlStatus(c.pin)->setText(marker);
    // Discards what the setup queued; the DOUT layout above queues a VALUE query. Only commands
    // from the layout under test are then compared.
    rig.takeQueued();
    // A baseline, so the check at the end can show that the layout ran no bound handler.
    const int64_t handlersBefore = w.handlerCallCount();

    // This is the single call under test. Every check below reads the state it left.
    w.updateIOpinMode(c.pin, QString::fromLatin1(c.word));

    const rowView view = viewOf(w, c.pin);
    EXPECT_EQ(view.entry, c.entry);
    EXPECT_EQ(view.comboText, QString::fromLatin1(c.comboText));
    EXPECT_EQ(view.status, c.status);
    // A null statusText means the marker written above must still be the text.
    EXPECT_EQ(view.statusText, c.statusText ? QString::fromLatin1(c.statusText) : marker);
    // The value title must be shown exactly when the case names a title.
    EXPECT_EQ(view.valueTitle, c.valueTitle != nullptr);
    if (c.valueTitle) {
        EXPECT_EQ(view.valueTitleText, QString::fromLatin1(c.valueTitle));
    }
    EXPECT_EQ(view.valueField, c.valueField);
    EXPECT_EQ(view.outputButtons, c.outputButtons);
    EXPECT_EQ(view.update, c.update);
    EXPECT_EQ(view.outputSlider, c.outputSlider);
    EXPECT_EQ(view.pwm, c.pwm);
    // A layout applied in code never sends a mode command; only the value query of
    // DIN, DOUT and AIN goes out.
    EXPECT_EQ(rig.takeQueuedTexts(), c.queued);
    // No bound event was raised: the combo's change handler did not run.
    EXPECT_EQ(w.handlerCallCount(), handlersBefore);
    // No layout enables or disables anything.
    EXPECT_TRUE(w.gpbIOCtrl(c.pin)->isEnabled());
    // Both controls must be enabled after every layout case.
    EXPECT_TRUE(w.cboModeIO(c.pin)->isEnabled());
}

// The generator names each instance after its case, so a failure reads as
// Words/IoPinRowLayout.ReportedMode_ShowsTheModesControls/DOUT. Case names therefore must stay
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Words, IoPinRowLayout, ::testing::ValuesIn(layoutCases),
                         [](const ::testing::TestParamInfo<layoutCase> &info) { return info.param.name; });

TEST(IoPinRowLayoutMore, Unassigned_ShowsTheStatusInItalics)
{
    // There is no validity check, so this test also runs when there is no pseudo-terminal.
    IoPanelRig rig;
    MainWindow &w = rig.window();
    // The italic flag is cleared first, so the check below proves the Unassigned layout sets
    // italics and does not merely inherit them.
    QFont plain = w.lblIOCtrlStatus(2)->font();
    plain.setItalic(false);
    w.lblIOCtrlStatus(2)->setFont(plain);
    w.updateIOpinMode(2, QStringLiteral("Unassigned"));
    EXPECT_TRUE(w.lblIOCtrlStatus(2)->font().italic());
    EXPECT_EQ(w.lblIOCtrlStatus(2)->text(), unassigned);
}

TEST(IoPinRowLayoutMore, PWM_FieldsShowTheSliderPositions)
{
    IoPanelRig rig;
    if (!rig.isValid())
        GTEST_SKIP() << "no pseudo-terminal";
    MainWindow &w = rig.window();
    // Moved while hidden, from the first layout's point of view.
    w.sldPWMDutyIO(0)->setValue(300);
    // Drops whatever moving the duty slider queued, so the empty-queue check below covers only the
    // layout.
    rig.takeQueued();
    w.updateIOpinMode(0, QStringLiteral("PWM"));
    // The frequency text must equal the slider's untouched position, which the check further down
    // reads as 10000.
    EXPECT_EQ(w.txtPWMFreqIO(0)->text(), QStringLiteral("10000"));
    EXPECT_EQ(w.txtPWMDutyIO(0)->text(), QStringLiteral("300"));
    EXPECT_TRUE(rig.takeQueued().empty());
    // A layout never moves a slider.
    EXPECT_EQ(w.sldPWMFreqIO(0)->value(), 10000);
    EXPECT_EQ(w.sldPWMDutyIO(0)->value(), 300);
}

TEST(IoPinRowLayoutMore, AOUT_ValueFieldShowsTheOutputSlider)
{
    IoPanelRig rig;
    MainWindow &w = rig.window();
    w.updateIOpinMode(1, QStringLiteral("AOUT"));
    // After the AOUT layout, the value field must read "0".
    EXPECT_EQ(w.txtValueIO(1)->text(), QStringLiteral("0"));
}

TEST(IoPinRowLayoutMore, DINOrDOUT_KeepTheFormerValueText)
{
    IoPanelRig rig;
    if (!rig.isValid())
        GTEST_SKIP() << "no pseudo-terminal";
    MainWindow &w = rig.window();
    // A marker value set by hand. The DOUT and DIN layouts below must leave it in place.
    w.txtValueIO(3)->setText(QStringLiteral("742"));
    w.updateIOpinMode(3, QStringLiteral("DOUT"));
    EXPECT_EQ(w.txtValueIO(3)->text(), QStringLiteral("742"));
    w.updateIOpinMode(3, QStringLiteral("DIN"));
    EXPECT_EQ(w.txtValueIO(3)->text(), QStringLiteral("742"));
}

// Two identical reports are not collapsed into one: each queues its own value query.
TEST(IoPinRowLayoutMore, DOUTReportedTwice_SetsTheComboOnceAndQueriesTwice)
{
    IoPanelRig rig;
    if (!rig.isValid())
        GTEST_SKIP() << "no pseudo-terminal";
    MainWindow &w = rig.window();
    // Counts currentIndexChanged emissions from IO4's combo.
    int selected = 0;
    const auto counting =
        QObject::connect(w.cboModeIO(4), &QComboBox::currentIndexChanged, [&selected] { ++selected; });
    w.updateIOpinMode(4, QStringLiteral("DOUT"));
    w.updateIOpinMode(4, QStringLiteral("DOUT"));
    EXPECT_EQ(w.cboModeIO(4)->currentIndex(), 2);
    // The combo is set quietly (no signal at all) and only once.
    EXPECT_EQ(selected, 0);
    QObject::disconnect(counting);
    EXPECT_EQ(rig.takeQueuedTexts(), (QStringList{"IO4 VALUE ?", "IO4 VALUE ?"}));
}

TEST(IoPinRowLayoutMore, UnknownWord_LeavesTheRowAsItWas)
{
    IoPanelRig rig;
    if (!rig.isValid())
        GTEST_SKIP() << "no pseudo-terminal";
    MainWindow &w = rig.window();
    w.updateIOpinMode(2, QStringLiteral("DOUT"));
    rig.takeQueued();
    // None of these words may match a mode. " DIN" shows that the word is not trimmed, and "DOUTX"
    // shows that a prefix match is not enough.
    for (const char *word : {"", "DOUTX", " DIN", "---", "OK"}) {
        w.updateIOpinMode(2, QString::fromLatin1(word));
        const rowView view = viewOf(w, 2);
        EXPECT_EQ(view.entry, 2) << word;
        EXPECT_TRUE(view.outputButtons) << word;
        EXPECT_TRUE(view.valueField) << word;
        EXPECT_FALSE(view.status) << word;
    }
    EXPECT_TRUE(rig.takeQueued().empty());
}

TEST(IoPinRowLayoutMore, PinOutsideTheRows_IsIgnoredWithADebugLine)
{
    // There is no validity check here either, so this test also runs without a pseudo-terminal.
    IoPanelRig rig;
    DebugLogRecorder log;
    MainWindow &w = rig.window();
    // Rows 0 to 4 exist, and these pins fall outside them. The chip-select calls use 9, 15 and
    // 109. Only pin 5's debug line is checked.
    for (int64_t pin : {-1, 5, 99}) {
        EXPECT_NO_THROW(w.updateIOpinMode(pin, QStringLiteral("DOUT")));
        EXPECT_NO_THROW(w.updateIOPinValue(pin, QStringLiteral("1")));
        EXPECT_NO_THROW(w.updateIOPinChipSelect(pin + 10));
    }
    EXPECT_TRUE(rig.takeQueued().empty());
    EXPECT_TRUE(log.contains(QStringLiteral("updateIOpinMode: pinNumber = 5, mode = DOUT")));
}

TEST(IoPinRowLayoutMore, DebugLine_NamesPinAndWord)
{
    IoPanelRig rig;
    DebugLogRecorder log;
    rig.window().updateIOpinMode(3, QStringLiteral("PWM"));
    // The debug line must carry the pin number and the word exactly as they were passed.
    EXPECT_TRUE(log.contains(QStringLiteral("updateIOpinMode: pinNumber = 3, mode = PWM")));
}

// --- The SPI chip-select row ---

namespace {
// pin is the argument passed to updateIOPinChipSelect. chipSelectRow is the row expected to be
// held and disabled, and freedRow is the other row of 0 and 1, expected unassigned and enabled.
struct chipSelectCase
{
    const char *name;
    int64_t pin;
    int64_t chipSelectRow;
    int64_t freedRow;
};

// Passing -1 must make row 0 the chip-select row and free row 1.
const chipSelectCase chipSelectCases[] = {
    {"Row1_IO1IsChipSelect", 1, 1, 0},
    {"Row0_IO0IsChipSelect", 0, 0, 1},
    {"NoRow_IO0IsChipSelect", -1, 0, 1},
};

void PrintTo(const chipSelectCase &c, std::ostream *os)
{
    *os << c.name;
}

class IoPinChipSelect : public ::testing::TestWithParam<chipSelectCase>
{
};
} // namespace

TEST_P(IoPinChipSelect, ChipSelectRow_IsDisabledAndTheOtherFreed)
{
    const chipSelectCase &c = GetParam();
    IoPanelRig rig;
    if (!rig.isValid())
        GTEST_SKIP() << "no pseudo-terminal";
    MainWindow &w = rig.window();
    // Both rows in use before: the reset must send nothing.
    w.updateIOpinMode(0, QStringLiteral("DOUT"));
    w.updateIOpinMode(1, QStringLiteral("AOUT"));
    // The freed row is disabled by hand, so the test proves that the chip-select call enables it
    // again.
    w.gpbIOCtrl(c.freedRow)->setEnabled(false);
    w.cboModeIO(c.freedRow)->setEnabled(false);
    w.lblNameIO(c.freedRow)->setEnabled(false);
    // Drops the value query from the DOUT layout above, so the empty-queue check at the end covers
    // only the chip-select calls.
    rig.takeQueued();
    const int64_t handlersBefore = w.handlerCallCount();

    for (int round = 0; round < 2; ++round) { // twice gives the same result
        w.updateIOPinChipSelect(c.pin);

        const rowView cs = viewOf(w, c.chipSelectRow);
        EXPECT_EQ(cs.entry, 0);
        EXPECT_EQ(cs.comboText, QStringLiteral("----"));
        EXPECT_TRUE(cs.status);
        EXPECT_EQ(cs.statusText, chipSelect);
        // The status label of the chip-select row must be in italics.
        EXPECT_TRUE(w.lblIOCtrlStatus(c.chipSelectRow)->font().italic());
        EXPECT_FALSE(cs.valueField || cs.outputButtons || cs.update || cs.outputSlider || cs.pwm ||
                     cs.valueTitle);
        EXPECT_FALSE(w.gpbIOCtrl(c.chipSelectRow)->isEnabled());
        EXPECT_FALSE(w.cboModeIO(c.chipSelectRow)->isEnabled());
        EXPECT_FALSE(w.lblNameIO(c.chipSelectRow)->isEnabled());

        const rowView freed = viewOf(w, c.freedRow);
        EXPECT_EQ(freed.entry, 0);
        EXPECT_TRUE(freed.status);
        EXPECT_EQ(freed.statusText, unassigned);
        EXPECT_FALSE(freed.valueField || freed.outputButtons || freed.update || freed.outputSlider ||
                     freed.pwm);
        EXPECT_TRUE(w.gpbIOCtrl(c.freedRow)->isEnabled());
        EXPECT_TRUE(w.cboModeIO(c.freedRow)->isEnabled());
        EXPECT_TRUE(w.lblNameIO(c.freedRow)->isEnabled());
    }
    // Freeing a row that was in use queues nothing and runs no handler, so no mode command goes
    // out for it.
    EXPECT_TRUE(rig.takeQueued().empty());
    EXPECT_EQ(w.handlerCallCount(), handlersBefore);
}

INSTANTIATE_TEST_SUITE_P(Pins, IoPinChipSelect, ::testing::ValuesIn(chipSelectCases),
                         [](const ::testing::TestParamInfo<chipSelectCase> &info) {
                             return info.param.name;
                         });

// --- Replies redraw a row ---

namespace {
// Puts a sent command at the queue head, as the sender task would leave it.
void sentHead(IoPanelRig &rig, const QString &line, zelvoHostAdapter::zelvoSerialCommManagerState state)
{
    // The state tags the command, and the reply that follows is handled under that state.
    rig.queue->add(std::make_shared<serialCommand>(line, state, false));
    // A fatal assertion in a helper returns from the helper only. The calling test goes on even
    // when marking the head as sent fails.
    ASSERT_TRUE(rig.queue->markHeadSent());
}
} // namespace

TEST(IoPinRowReplies, ModeReply_LaysTheRowOutAndQueriesItsValue)
{
    IoPanelRig rig;
    if (!rig.isValid())
        GTEST_SKIP() << "no pseudo-terminal";
    MainWindow &w = rig.window();
    // The reply below is handled as the answer to a mode query for pin 3.
    sentHead(rig, QStringLiteral("IO3 MODE ?"), zelvoHostAdapter::stateGetIOpinOpMode3);
    rig.adapter->receiveSerial(QStringLiteral("-IO3 MODE DOUT"), w);
    EXPECT_EQ(w.cboModeIO(3)->currentIndex(), 2);
    EXPECT_TRUE(shown(w.btnSetHighIO(3)));
    EXPECT_EQ(w.lblValueTitleIO(3)->text(), QStringLiteral("Output"));
    // The mode reply must queue exactly one command: IO3's value query, tagged with
    // stateGetIOpinValue3. The next sentHead reuses that state for the reply.
    const auto queued = rig.takeQueued();
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0].first, QStringLiteral("IO3 VALUE ?"));
    EXPECT_EQ(queued[0].second, zelvoHostAdapter::stateGetIOpinValue3);

    sentHead(rig, QStringLiteral("IO3 VALUE ?"), zelvoHostAdapter::stateGetIOpinValue3);
    rig.adapter->receiveSerial(QStringLiteral("-IO3 VALUE 1"), w);
    EXPECT_EQ(w.txtValueIO(3)->text(), QStringLiteral("1"));
    // A value reply only fills the field; it queues no further command.
    EXPECT_TRUE(rig.takeQueued().empty());
}

TEST(IoPinRowReplies, RefusedModeQuery_ClearsTheRow)
{
    IoPanelRig rig;
    if (!rig.isValid())
        GTEST_SKIP() << "no pseudo-terminal";
    MainWindow &w = rig.window();
    // The row is laid out as PWM first, so that clearing it shows up as the PWM group being
    // hidden.
    w.updateIOpinMode(4, QStringLiteral("PWM"));
    sentHead(rig, QStringLiteral("IO4 MODE ?"), zelvoHostAdapter::stateGetIOpinOpMode4);
    // A refused mode query for pin 4 must return the row to entry 0 with the status shown.
    rig.adapter->receiveSerial(QStringLiteral("-NG"), w);
    const rowView view = viewOf(w, 4);
    EXPECT_EQ(view.entry, 0);
    EXPECT_TRUE(view.status);
    EXPECT_FALSE(view.pwm);
    // Only redrawn: no "IO4 MODE DIN" goes out for the combo's reset.
    EXPECT_TRUE(rig.takeQueued().empty());
}

TEST(IoPinRowReplies, RefusedValueQuery_LeavesTheField)
{
    IoPanelRig rig;
    if (!rig.isValid())
        GTEST_SKIP() << "no pseudo-terminal";
    MainWindow &w = rig.window();
    w.txtValueIO(1)->setText(QStringLiteral("77"));
    sentHead(rig, QStringLiteral("IO1 VALUE ?"), zelvoHostAdapter::stateGetIOpinValue1);
    // A refused value query must leave "77" in the field.
    rig.adapter->receiveSerial(QStringLiteral("-NG"), w);
    EXPECT_EQ(w.txtValueIO(1)->text(), QStringLiteral("77"));
    // A reply shorter than the prefix empties it.
    sentHead(rig, QStringLiteral("IO1 VALUE ?"), zelvoHostAdapter::stateGetIOpinValue1);
    // "-OK" also arrives as the answer to a value query.
    rig.adapter->receiveSerial(QStringLiteral("-OK"), w);
    EXPECT_EQ(w.txtValueIO(1)->text(), QString());
}

// --- Values shown ---

namespace {
// value is the text passed to updateIOPinValue, and shown is the text the field must hold
// afterwards.
struct valueCase
{
    const char *name;
    const char *value;
    const char *shown;
};

// The expected texts match splitting at every single space and showing the second piece, or the
// whole text when there is no space. " 5 6" splits into "", "5", "6" and shows "5". "x  y" splits
// into "x", "", "y" and shows "".
const valueCase valueCases[] = {
    {"OneWord_Whole", "1", "1"},
    {"TwoWords_Second", "= 512", "512"},
    {"ThreeWords_Second", "a b c", "b"},
    {"Empty_Empty", "", ""},
    {"LeadingBlank_FirstWord", " 5 6", "5"},
    {"TwoBlanksAfterFirstWord_Empty", "x  y", ""},
};

void PrintTo(const valueCase &c, std::ostream *os)
{
    *os << c.name;
}

class IoPinValue : public ::testing::TestWithParam<valueCase>
{
};
} // namespace

TEST_P(IoPinValue, ReportedValue_ShowsThePickedWord)
{
    const valueCase &c = GetParam();
    IoPanelRig rig;
    DebugLogRecorder log;
    MainWindow &w = rig.window();
    // Preset to "old", so an empty result proves the field was actually emptied.
    w.txtValueIO(2)->setText(QStringLiteral("old"));
    w.updateIOPinValue(2, QString::fromLatin1(c.value));
    EXPECT_EQ(w.txtValueIO(2)->text(), QString::fromLatin1(c.shown));
    // The debug line must carry the raw value as passed, not the word that is shown.
    EXPECT_TRUE(log.contains(QStringLiteral("MainWindow.updateIOPinValue: pinNumber = 2, value = ") +
                             QString::fromLatin1(c.value)));
}

INSTANTIATE_TEST_SUITE_P(Values, IoPinValue, ::testing::ValuesIn(valueCases),
                         [](const ::testing::TestParamInfo<valueCase> &info) { return info.param.name; });

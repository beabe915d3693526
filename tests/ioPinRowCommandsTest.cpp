/*
 * Tests of how each IO pin row turns user input into queued commands: the Set High, Set Low and
 * Update buttons, the sliders, the paired PWM frequencies, the mode combo and the wheel. Each test
 * builds an IoPanelRig, usually skipping when isValid reports no pseudo-terminal, and acts on a
 * row's control by pin. It then compares takeQueued's lines, each a text with the comm-manager
 * state it is tagged with, or just takeQueuedTexts' texts. Adapter reports are imitated by calling
 * updateIOpinMode. The parameterised suites take their test names from each case's name.
 */
#include "support/DebugLogRecorder.h"
#include "support/IoPanelRig.h"
#include "support/MessageBoxRecorder.h"

#include "ui/io_panel/ioPinPanel.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <ostream>

namespace {

using S = zelvoHostAdapter::zelvoSerialCommManagerState;
using Line = IoPanelRig::QueuedLine;

// A key as the user presses it on a focused control.
void press(QWidget *widget, int key, const QString &text = QString())
{
    // Press and release go straight to the widget, so no focus or shown window is needed. The text
    // is passed along for handlers that read it.
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(widget, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(widget, &up);
}

// --- Set High, Set Low, Update ---

struct buttonCase
{
    const char *name;
    int64_t pin;
    // A pointer to one of MainWindow's per-pin accessors, called as (w.*c.button)(c.pin).
    QPushButton *(MainWindow::*button)(int64_t) const;
    // The queued text and the state it must be tagged with; the state's suffix is the same pin.
    Line line;
    const char *field; // the value field afterwards; null: unchanged
};

// Lets gtest print a failing case by its name.
void PrintTo(const buttonCase &c, std::ostream *os)
{
    *os << c.name;
}

const buttonCase buttonCases[] = {
    {"SetHighIO3", 3, &MainWindow::btnSetHighIO, {"IO3 VALUE HIGH", S::stateSetIOpinValue3}, "1"},
    {"SetLowIO3", 3, &MainWindow::btnSetLowIO, {"IO3 VALUE LOW", S::stateSetIOpinValue3}, "0"},
    {"SetHighIO0", 0, &MainWindow::btnSetHighIO, {"IO0 VALUE HIGH", S::stateSetIOpinValue0}, "1"},
    {"SetLowIO4", 4, &MainWindow::btnSetLowIO, {"IO4 VALUE LOW", S::stateSetIOpinValue4}, "0"},
    {"UpdateIO2", 2, &MainWindow::btnUpdateValueIO, {"IO2 VALUE ?", S::stateGetIOpinValue2}, nullptr},
    {"UpdateIO1", 1, &MainWindow::btnUpdateValueIO, {"IO1 VALUE ?", S::stateGetIOpinValue1}, nullptr},
};

class IoPinButtons : public ::testing::TestWithParam<buttonCase>
{
};

} // namespace

TEST_P(IoPinButtons, Press_QueuesItsCommandAndShowsTheLevel)
{
    const buttonCase &c = GetParam();
    IoPanelRig rig;
    if (!rig.isValid())
        GTEST_SKIP() << "no pseudo-terminal";
    MainWindow &w = rig.window();
    // "before" lets Update, which only queries, be seen leaving the field as it was.
    w.txtValueIO(c.pin)->setText(QStringLiteral("before"));
    (w.*c.button)(c.pin)->click();
    EXPECT_EQ(rig.takeQueued(), std::vector<Line>{c.line});
    EXPECT_EQ(w.txtValueIO(c.pin)->text(), c.field ? QString::fromLatin1(c.field) : QStringLiteral("before"));
    // No other row is touched.
    for (int64_t other = 0; other < zelvoHostAdapter::pinCount; ++other) {
        if (other != c.pin) {
            EXPECT_TRUE(w.txtValueIO(other)->text().isEmpty());
        }
    }
}

// gtest needs each generated name to be unique and made of letters, digits and underscores, which
// the case names are.
INSTANTIATE_TEST_SUITE_P(Buttons, IoPinButtons, ::testing::ValuesIn(buttonCases),
                         [](const ::testing::TestParamInfo<buttonCase> &info) { return info.param.name; });

// --- Output and duty sliders ---

TEST(IoPinSliders, OutputSliderAt1024_ShowsThenSendsTheValue)
{
    IoPanelRig rig;
    if (!rig.isValid())
        GTEST_SKIP() << "no pseudo-terminal";
    MainWindow &w = rig.window();
    w.sldOutValueIO(1)->setValue(1024);
    EXPECT_EQ(w.txtValueIO(1)->text(), QStringLiteral("1024"));
    EXPECT_EQ(rig.takeQueued(), (std::vector<Line>{{"IO1 VALUE 1024", S::stateSetIOpinValue1}}));
}

TEST(IoPinSliders, DutySliderAt512_SendsARawPinValue)
{
    IoPanelRig rig;
    if (!rig.isValid())
        GTEST_SKIP() << "no pseudo-terminal";
    MainWindow &w = rig.window();
    // The duty slider writes its own field and sends the raw value as a VALUE command, leaving
    // txtValueIO empty.
    w.sldPWMDutyIO(4)->setValue(512);
    EXPECT_EQ(w.txtPWMDutyIO(4)->text(), QStringLiteral("512"));
    EXPECT_TRUE(w.txtValueIO(4)->text().isEmpty());
    EXPECT_EQ(rig.takeQueued(), (std::vector<Line>{{"IO4 VALUE 512", S::stateSetIOpinValue4}}));
}

TEST(IoPinSliders, SettingTheValueItHolds_SendsNothing)
{
    IoPanelRig rig;
    if (!rig.isValid())
        GTEST_SKIP() << "no pseudo-terminal";
    MainWindow &w = rig.window();
    // These are the sliders' starting values; QAbstractSlider emits no valueChanged when the value
    // does not change, so nothing is sent.
    w.sldOutValueIO(0)->setValue(0);
    w.sldPWMDutyIO(0)->setValue(0);
    w.sldPWMFreqIO(0)->setValue(10000);
    EXPECT_TRUE(rig.takeQueued().empty());
}

TEST(IoPinSliders, LiveDutyDrag_SendsWhileDraggedAndOnRelease)
{
    IoPanelRig rig;
    if (!rig.isValid())
        GTEST_SKIP() << "no pseudo-terminal";
    QSlider *slider = rig.window().sldPWMDutyIO(2);
    // setSliderDown(true) stands in for a held mouse. The duty slider sends each position during
    // the drag and sends the final one again on release.
    slider->setSliderDown(true);
    slider->setSliderPosition(100);
    slider->setSliderPosition(200);
    EXPECT_EQ(rig.takeQueuedTexts(), (QStringList{"IO2 VALUE 100", "IO2 VALUE 200"}));
    slider->setSliderDown(false);
    EXPECT_EQ(rig.takeQueuedTexts(), (QStringList{"IO2 VALUE 200"}));
}

TEST(IoPinSliders, OutputSliderDrag_SendsOnceWhenReleased)
{
    IoPanelRig rig;
    if (!rig.isValid())
        GTEST_SKIP() << "no pseudo-terminal";
    MainWindow &w = rig.window();
    QSlider *slider = w.sldOutValueIO(3);
    // The output slider stays silent during the drag and fills in its field only on release,
    // sending 300 once.
    slider->setSliderDown(true);
    slider->setSliderPosition(100);
    slider->setSliderPosition(300);
    EXPECT_TRUE(rig.takeQueued().empty());
    EXPECT_TRUE(w.txtValueIO(3)->text().isEmpty());
    slider->setSliderDown(false);
    EXPECT_EQ(rig.takeQueuedTexts(), (QStringList{"IO3 VALUE 300"}));
    EXPECT_EQ(w.txtValueIO(3)->text(), QStringLiteral("300"));
}

// --- PWM frequency and the partner rows ---

namespace {
struct frequencyCase
{
    const char *name;
    int64_t pin;
    // Partner fields: the row put into PWM beforehand, its starting frequency, and its slider
    // value and field text afterwards. A null partnerText means the marker text must survive.
    int64_t partnerInPWM; // -1: no row laid out for PWM besides the moved one
    int partnerStart;
    int value;
    std::vector<Line> queued;
    int partnerEnd;
    const char *partnerText;
};

void PrintTo(const frequencyCase &c, std::ostream *os)
{
    *os << c.name;
}

// IO1 has no partner. IO0's partner IO2 is not in PWM, so it keeps 10000 and the marker. Shown
// partners take the new value and get their own PWMFREQ command. When IO2 is moved to the 30000
// that IO0 already holds, only IO2 is sent and IO0's field keeps the marker.
const frequencyCase frequencyCases[] = {
    {"IO1_HasNoPartner",
     1,
     -1,
     10000,
     20000,
     {{"IO1 PWMFREQ 20000", S::stateSetIOpinPWMFreq1}},
     10000,
     nullptr},
    {"IO0_PartnerHidden_KeepsItsValue",
     0,
     -1,
     10000,
     25000,
     {{"IO0 PWMFREQ 25000", S::stateSetIOpinPWMFreq0}},
     10000,
     nullptr},
    {"IO4_PartnerShown_FollowsAfterOneExchange",
     4,
     3,
     5000,
     42000,
     {{"IO4 PWMFREQ 42000", S::stateSetIOpinPWMFreq4}, {"IO3 PWMFREQ 42000", S::stateSetIOpinPWMFreq3}},
     42000,
     "42000"},
    {"IO0_PartnerIO2Shown_Follows",
     0,
     2,
     750,
     80000,
     {{"IO0 PWMFREQ 80000", S::stateSetIOpinPWMFreq0}, {"IO2 PWMFREQ 80000", S::stateSetIOpinPWMFreq2}},
     80000,
     "80000"},
    {"IO2_ToTheValueIO0Holds_SendsOnce",
     2,
     0,
     30000,
     30000,
     {{"IO2 PWMFREQ 30000", S::stateSetIOpinPWMFreq2}},
     30000,
     "partner text"},
};

class IoPinFrequency : public ::testing::TestWithParam<frequencyCase>
{
};
} // namespace

TEST_P(IoPinFrequency, FrequencySlider_SendsAndSettlesThePartner)
{
    const frequencyCase &c = GetParam();
    IoPanelRig rig;
    if (!rig.isValid())
        GTEST_SKIP() << "no pseudo-terminal";
    MainWindow &w = rig.window();
    // The pair comes from the static table; -1 means the row has no partner.
    const int64_t partner = ioPinPanel::pwmFrequencyPartner(c.pin);
    // The partner first, while the moved row is not yet shown, so only the partner takes the value.
    if (c.partnerInPWM >= 0) {
        w.updateIOpinMode(c.partnerInPWM, QStringLiteral("PWM"));
        w.sldPWMFreqIO(c.partnerInPWM)->setValue(c.partnerStart);
    }
    w.updateIOpinMode(c.pin, QStringLiteral("PWM"));
    // A marker text, so the test can tell whether the partner's field was rewritten.
    if (partner >= 0)
        w.txtPWMFreqIO(partner)->setText(QStringLiteral("partner text"));
    // Drops the commands the setup queued (mode changes and the partner's start value).
    rig.takeQueued();

    w.sldPWMFreqIO(c.pin)->setValue(c.value);

    EXPECT_EQ(rig.takeQueued(), c.queued);
    EXPECT_EQ(w.sldPWMFreqIO(c.pin)->value(), c.value);
    EXPECT_EQ(w.txtPWMFreqIO(c.pin)->text(), QString::number(c.value));
    if (partner >= 0) {
        EXPECT_EQ(w.sldPWMFreqIO(partner)->value(), c.partnerEnd);
        EXPECT_EQ(w.txtPWMFreqIO(partner)->text(),
                  c.partnerText ? QString::fromLatin1(c.partnerText) : QStringLiteral("partner text"));
    }
    // Rows outside the pair are left alone.
    for (int64_t other = 0; other < zelvoHostAdapter::pinCount; ++other) {
        if (other != c.pin && other != partner) {
            EXPECT_EQ(w.sldPWMFreqIO(other)->value(), 10000);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Pairs, IoPinFrequency, ::testing::ValuesIn(frequencyCases),
                         [](const ::testing::TestParamInfo<frequencyCase> &info) { return info.param.name; });

TEST(IoPinFrequencyMore, Partners_AreIO0WithIO2AndIO3WithIO4)
{
    // The pairs are 0 with 2 and 3 with 4; pin 1 and any pin outside 0..4 give -1.
    const int64_t expected[] = {2, -1, 0, 4, 3};
    for (int64_t pin = 0; pin < 5; ++pin)
        EXPECT_EQ(ioPinPanel::pwmFrequencyPartner(pin), expected[pin]) << pin;
    EXPECT_EQ(ioPinPanel::pwmFrequencyPartner(-1), -1);
    EXPECT_EQ(ioPinPanel::pwmFrequencyPartner(5), -1);
}

TEST(IoPinFrequencyMore, PartnerVisibility_IsItsOwnFlagNotThePages)
{
    IoPanelRig rig;
    if (!rig.isValid())
        GTEST_SKIP() << "no pseudo-terminal";
    MainWindow &w = rig.window();
    w.updateIOpinMode(3, QStringLiteral("PWM"));
    w.updateIOpinMode(4, QStringLiteral("PWM"));
    // Another page in front (and the window itself not shown): the rows' own flags still count.
    w.tabMain()->setCurrentIndex(0);
    rig.takeQueued();
    w.sldPWMFreqIO(3)->setValue(1500);
    // The moved row is sent first, then its partner, even though the window is not shown.
    EXPECT_EQ(rig.takeQueuedTexts(), (QStringList{"IO3 PWMFREQ 1500", "IO4 PWMFREQ 1500"}));
    EXPECT_EQ(w.sldPWMFreqIO(4)->value(), 1500);
}

// --- Mode combo ---

namespace {
struct comboCase
{
    const char *name;
    int64_t pin;
    int startEntry;
    int key;
    int endEntry;
    std::vector<Line> queued;
};

void PrintTo(const comboCase &c, std::ostream *os)
{
    *os << c.name;
}

// Only Up and Down move the combo. Entry 0 sends DIN as entry 1 does, matching the "----" to DIN
// mapping tested below. On IO1, entry 3 is AOUT where the other rows show PWM. Letters, digits,
// Return and End leave entry 1 in place and queue nothing.
const comboCase comboCases[] = {
    {"DownFromFirst_DIN", 3, 0, Qt::Key_Down, 1, {{"IO3 MODE DIN", S::stateSetIOpinOpMode3}}},
    {"UpToFirst_SendsDIN", 3, 1, Qt::Key_Up, 0, {{"IO3 MODE DIN", S::stateSetIOpinOpMode3}}},
    {"DownToDOUT", 0, 1, Qt::Key_Down, 2, {{"IO0 MODE DOUT", S::stateSetIOpinOpMode0}}},
    {"DownToPWM", 4, 2, Qt::Key_Down, 3, {{"IO4 MODE PWM", S::stateSetIOpinOpMode4}}},
    {"DownToAOUTOnIO1", 1, 2, Qt::Key_Down, 3, {{"IO1 MODE AOUT", S::stateSetIOpinOpMode1}}},
    {"DownToAIN", 2, 3, Qt::Key_Down, 4, {{"IO2 MODE AIN", S::stateSetIOpinOpMode2}}},
    {"LetterIsSwallowed", 2, 1, Qt::Key_A, 1, {}},
    {"DigitIsSwallowed", 2, 1, Qt::Key_3, 1, {}},
    {"ReturnIsSwallowed", 2, 1, Qt::Key_Return, 1, {}},
    {"EndIsSwallowed", 2, 1, Qt::Key_End, 1, {}},
};

class IoPinModeCombo : public ::testing::TestWithParam<comboCase>
{
};

// The text a real key event would carry for the keys that have one; End carries none.
QString textOfKey(int key)
{
    if (key == Qt::Key_A)
        return QStringLiteral("a");
    if (key == Qt::Key_3)
        return QStringLiteral("3");
    if (key == Qt::Key_Return)
        return QStringLiteral("\r");
    return {};
}
} // namespace

TEST_P(IoPinModeCombo, UsersKey_SendsTheChosenModeOnly)
{
    const comboCase &c = GetParam();
    IoPanelRig rig;
    if (!rig.isValid())
        GTEST_SKIP() << "no pseudo-terminal";
    MainWindow &w = rig.window();
    rig.enableRows();
    // The row starts in the Unassigned layout, and the start entry is then set under a
    // QSignalBlocker so that setting it queues nothing.
    w.updateIOpinMode(c.pin, QStringLiteral("Unassigned"));
    {
        // The start entry, set quietly as a layout would.
        const QSignalBlocker quiet(w.cboModeIO(c.pin));
        w.cboModeIO(c.pin)->setListIndex(c.startEntry);
    }
    rig.takeQueued();
    // Records debug output from here on, so the change handler's log line can be looked for.
    DebugLogRecorder log;

    press(w.cboModeIO(c.pin), c.key, textOfKey(c.key));

    EXPECT_EQ(w.cboModeIO(c.pin)->currentIndex(), c.endEntry);
    EXPECT_EQ(rig.takeQueued(), c.queued);
    if (!c.queued.empty()) {
        EXPECT_TRUE(
            log.contains(QStringLiteral("cboModeIO.Change: new Value = ") + w.cboModeIO(c.pin)->text()));
    }
    // The handler only sends: the row is laid out when the adapter reports back.
    EXPECT_FALSE(w.lblIOCtrlStatus(c.pin)->isHidden());
}

INSTANTIATE_TEST_SUITE_P(Keys, IoPinModeCombo, ::testing::ValuesIn(comboCases),
                         [](const ::testing::TestParamInfo<comboCase> &info) { return info.param.name; });

namespace {
// One notch of the wheel, turned down, over the middle of the widget.
void turnWheelOver(QWidget *widget)
{
    // An angleDelta of (0, -120) is one standard wheel notch, turned down; in these combos it
    // moves to the next entry.
    const QPointF at = QRectF(widget->rect()).center();
    QWheelEvent turn(at, widget->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(widget, &turn);
}
} // namespace

// A user scrolling the page must not drive the hardware: the window's combo
// boxes take the wheel only while they have the keyboard focus.
TEST(WindowCombos, WheelWithoutFocus_ChangesNothingWithFocus_ChangesTheRow)
{
    IoPanelRig rig;
    if (!rig.isValid())
        GTEST_SKIP() << "no pseudo-terminal";
    MainWindow &w = rig.window();
    rig.enableRows();
    // Two entries give the adapter list somewhere to move. Even with focus it queues nothing.
    w.cboHostAdapterList()->addItem(QStringLiteral("/dev/ttyACM0 - 0x0001"));
    w.cboHostAdapterList()->addItem(QStringLiteral("/dev/ttyACM1 - 0x0002"));
    w.cboHostAdapterList()->setListIndex(0);
    w.cboHostAdapterList()->setEnabled(true);
    {
        const QSignalBlocker quiet(w.cboModeIO(2));
        w.cboModeIO(2)->setListIndex(1);
    }
    w.show();
    // setFocus only gives real focus while the window is active; the ASSERT below stops the case
    // if focus was not taken.
    QApplication::setActiveWindow(&w);
    rig.takeQueued();

    struct Case
    {
        const char *name;
        comboBox *combo;
        QStringList queuedWithFocus;
    };
    const Case cases[] = {
        {"pin mode", w.cboModeIO(2), {"IO2 MODE DOUT"}},
        {"adapter list", w.cboHostAdapterList(), {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Focus is moved elsewhere first, so the first wheel turn is one without focus.
        w.btnConnDisconn()->setFocus();
        const int before = c.combo->currentIndex();
        turnWheelOver(c.combo);
        EXPECT_EQ(c.combo->currentIndex(), before);
        EXPECT_EQ(rig.takeQueuedTexts(), QStringList());

        c.combo->setFocus();
        ASSERT_TRUE(c.combo->hasFocus());
        turnWheelOver(c.combo);
        EXPECT_EQ(c.combo->currentIndex(), before + 1);
        EXPECT_EQ(rig.takeQueuedTexts(), c.queuedWithFocus);
    }
}

TEST(IoPinModeComboMore, KeyHandler_LetsOnlyTheArrowsThrough)
{
    IoPanelRig rig;
    ioPinPanel &panel = rig.window().ioPanel();
    // Among the keys tried, only codes 30 and 31 return false. Every other key returns true,
    // including Return, a blank and an empty string.
    EXPECT_FALSE(panel.cboModeIO_KeyDown(0, QString(QChar(30))));
    EXPECT_FALSE(panel.cboModeIO_KeyDown(0, QString(QChar(31))));
    for (const QString &key : {QStringLiteral("a"), QStringLiteral("Z"), QStringLiteral("0"),
                               QString(QChar(13)), QString(QChar(3)), QString(QChar(28)), QString(QChar(29)),
                               QString(QChar(8)), QStringLiteral(" "), QString()})
        EXPECT_TRUE(panel.cboModeIO_KeyDown(2, key)) << key.toStdString();
}

TEST(IoPinModeComboMore, ComboTexts_MapToModeWords)
{
    // The match is exact: four dashes give DIN, while three or five dashes, an empty text and
    // "DOUT " with its trailing blank give an empty word.
    const std::pair<const char *, const char *> cases[] = {
        {"----", "DIN"},  {"DIN", "DIN"}, {"DOUT", "DOUT"}, {"PWM", "PWM"}, {"AIN", "AIN"},
        {"AOUT", "AOUT"}, {"---", ""},    {"", ""},         {"-----", ""},  {"DOUT ", ""},
    };
    for (const auto &[text, word] : cases)
        EXPECT_EQ(ioPinPanel::modeWordForComboText(QString::fromLatin1(text)), QString::fromLatin1(word))
            << text;
}

TEST(IoPinModeComboMore, SPIOperationMode_ChoiceShowsButSendsNothing)
{
    IoPanelRig rig;
    if (!rig.isValid())
        GTEST_SKIP() << "no pseudo-terminal";
    MainWindow &w = rig.window();
    rig.enableRows();
    // In SPI operation mode each combo still moves to DIN, but no command goes out and the row
    // keeps its layout.
    rig.adapter->operationMode = QStringLiteral("SPI");
    for (int64_t pin = 0; pin < zelvoHostAdapter::pinCount; ++pin) {
        press(w.cboModeIO(pin), Qt::Key_Down);
        EXPECT_EQ(w.cboModeIO(pin)->currentIndex(), 1) << pin;
        EXPECT_EQ(w.cboModeIO(pin)->text(), QStringLiteral("DIN")) << pin;
        // The layout stays as it was.
        EXPECT_FALSE(w.lblIOCtrlStatus(pin)->isHidden()) << pin;
        EXPECT_TRUE(w.txtValueIO(pin)->isHidden()) << pin;
    }
    EXPECT_TRUE(rig.takeQueued().empty());
}

TEST(IoPinModeComboMore, PortThatWillNotOpen_SendsNothingAndSaysNothing)
{
    IoPanelRig rig;
    if (!rig.isValid())
        GTEST_SKIP() << "no pseudo-terminal";
    MessageBoxRecorder boxes;
    MainWindow &w = rig.window();
    rig.enableRows();
    // The port is closed and pointed at a device that does not exist. The mode handler then
    // neither queues a command nor shows a box.
    rig.serial.Close();
    rig.serial.setPort(QStringLiteral("/dev/zelvo-no-such-port"));
    press(w.cboModeIO(2), Qt::Key_Down);
    EXPECT_TRUE(rig.takeQueued().empty());
    EXPECT_TRUE(boxes.texts.isEmpty());
}

// --- Without an adapter ---

TEST(IoPinNoAdapter, EveryHandler_SendsAndWritesNothing)
{
    // Without an adapter, every row is put in PWM and its frequency and duty fields are cleared,
    // so any write by a handler would show up.
    IoPanelRig rig(false);
    MainWindow &w = rig.window();
    MessageBoxRecorder boxes;
    rig.enableRows();
    for (int64_t pin = 0; pin < zelvoHostAdapter::pinCount; ++pin) {
        w.updateIOpinMode(pin, QStringLiteral("PWM"));
        w.txtPWMFreqIO(pin)->clear();
        w.txtPWMDutyIO(pin)->clear();
        w.btnSetHighIO(pin)->click();
        w.btnSetLowIO(pin)->click();
        w.btnUpdateValueIO(pin)->click();
        w.sldOutValueIO(pin)->setValue(500);
        w.sldPWMDutyIO(pin)->setValue(600);
        w.sldPWMFreqIO(pin)->setValue(20000);
        press(w.cboModeIO(pin), Qt::Key_Down);
        EXPECT_TRUE(w.txtValueIO(pin)->text().isEmpty()) << pin;
        EXPECT_TRUE(w.txtPWMDutyIO(pin)->text().isEmpty()) << pin;
        EXPECT_TRUE(w.txtPWMFreqIO(pin)->text().isEmpty()) << pin;
    }
    EXPECT_TRUE(rig.takeQueued().empty());
    EXPECT_TRUE(boxes.texts.isEmpty());
    // The DOUT layout's value query needs an adapter too.
    EXPECT_NO_THROW(w.updateIOpinMode(0, QStringLiteral("DOUT")));
    EXPECT_NO_THROW(w.updateIOpinMode(0, QStringLiteral("AIN")));
    EXPECT_TRUE(rig.takeQueued().empty());
}

// --- The rows' runtime behaviour ---

TEST(IoPinRuntime, DisabledFrame_DisablesTheRowsControls)
{
    IoPanelRig rig;
    if (!rig.isValid())
        GTEST_SKIP() << "no pseudo-terminal";
    MainWindow &w = rig.window();
    w.updateIOpinMode(3, QStringLiteral("DOUT"));
    rig.takeQueued();
    // Disabling the frame disables each control inside it, as Qt does for child widgets.
    w.gpbIOCtrl(3)->setEnabled(false);
    EXPECT_FALSE(w.btnSetHighIO(3)->isEnabled());
    EXPECT_FALSE(w.txtValueIO(3)->isEnabled());
    EXPECT_FALSE(w.sldPWMFreqIO(3)->isEnabled());
    w.btnSetHighIO(3)->click(); // a disabled button cannot be pressed
    EXPECT_TRUE(rig.takeQueued().empty());
    w.gpbIOCtrl(3)->setEnabled(true);
    EXPECT_TRUE(w.btnSetHighIO(3)->isEnabled());
}

TEST(IoPinRuntime, TypingIntoARowField_SendsNothing)
{
    IoPanelRig rig;
    if (!rig.isValid())
        GTEST_SKIP() << "no pseudo-terminal";
    MainWindow &w = rig.window();
    w.updateIOpinMode(0, QStringLiteral("PWM"));
    rig.takeQueued();
    // Typing a digit and Return into the frequency field neither sends anything nor moves the
    // slider from 10000.
    press(w.txtPWMFreqIO(0), Qt::Key_5, QStringLiteral("5"));
    press(w.txtPWMFreqIO(0), Qt::Key_Return, QStringLiteral("\r"));
    press(w.txtValueIO(0), Qt::Key_1, QStringLiteral("1"));
    EXPECT_TRUE(rig.takeQueued().empty());
    EXPECT_EQ(w.sldPWMFreqIO(0)->value(), 10000);
}

TEST(IoPinRuntime, UserPicksARowBehindThreeDashes_TheRowShows)
{
    IoPanelRig rig;
    if (!rig.isValid())
        GTEST_SKIP() << "no pseudo-terminal";
    MainWindow &w = rig.window();
    struct Case
    {
        int picked;
        const char *shown;
    };
    // Row 0 already stands behind "---": choosing it changes no index.
    for (const Case &c : {Case{0, "----"}, Case{2, "DOUT"}}) {
        SCOPED_TRACE(c.shown);
        comboBox *combo = w.cboModeIO(1);
        {
            const QSignalBlocker quiet(combo);
            // The row is put at entry 0 quietly, and its text is then overwritten with "---".
            combo->setListIndex(0);
        }
        combo->setText(QStringLiteral("---"));
        ASSERT_EQ(combo->text(), "---");
        // What the drop-down list does when the user chooses a row.
        combo->setCurrentIndex(c.picked);
        // activated is emitted by hand because setCurrentIndex alone does not emit it. For pick 0
        // the index does not change, so only activated can bring back "----".
        emit combo->activated(c.picked);
        EXPECT_EQ(combo->text(), c.shown);
        // Drops whatever the pick queued, so the next case starts with an empty queue.
        rig.takeQueued();
    }
}

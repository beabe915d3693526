/*
 * Drives the singleton main window through Google Test fixtures. Each test releases any previous
 * instance, builds a new one with the Open-on-first-use hook turned off, shows it and pumps
 * events. It then checks layout, accessors, start state, handler dispatch or keyboard handling.
 * Layout checks map each widget's rectangle into the central widget's coordinates and compare it
 * with its record in mainWindowForm::controls(), at design size and after resizing. Handler checks
 * read handlerCallCount() or collect handler names through setHandlerObserver. TearDown releases
 * the window and turns the hook back on, so no test sees another test's widgets or counts.
 */
#include "ui/main_window/MainWindow.h"
#include "ui/main_window/mainWindowForm.h"

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenuBar>
#include <QTest>
#include <QTextCursor>

#include "support/PortListLock.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace {
// A freshly built window per test, shown offscreen, without its Open hook.
class MainWindowWidget : public ::testing::Test
{
protected:
    // The window is released before instance() is called, so each test gets a newly built window.
    // The hook is switched off before the build so the window is made without it.
    void SetUp() override
    {
        MainWindow::releaseInstance();
        MainWindow::setOpensOnFirstUse(false);
        window = &MainWindow::instance();
        // The count is read before show() and the event pump. Building_RunsNoHandler can then tell
        // calls made during construction from calls made later.
        callsWhileBuilding = window->handlerCallCount();
        window->show();
        QApplication::processEvents();
    }
    // Puts the Open hook back on, so code that uses MainWindow::instance() outside this fixture
    // gets a window built the usual way.
    void TearDown() override
    {
        MainWindow::releaseInstance();
        MainWindow::setOpensOnFirstUse(true);
    }

    // Maps the control's origin through every parent up to the central widget. Controls nested in
    // tab pages or group boxes are then compared in the same content coordinates that the form
    // records use.
    QRect contentRect(const QWidget &control) const
    {
        return QRect(control.mapTo(window->centralWidget(), QPoint(0, 0)), control.size());
    }
    // Looks a control up by its record's name and set index. qobject_cast yields null for objects
    // that are not widgets, such as the port or the timers, which is why callers filter records
    // with isVisual first.
    QWidget *widget(const controlRecord &record) const
    {
        return qobject_cast<QWidget *>(window->controls().get(QString::fromUtf8(record.name), record.index));
    }
    // Resizes the whole window by a delta and pumps events so the layout has run before any
    // position is read. The central widget changes by the same delta: +100,+100 takes 640x700 to
    // 740x800.
    void growBy(int dx, int dy)
    {
        window->resize(window->size() + QSize(dx, dy));
        QApplication::processEvents();
    }

    MainWindow *window = nullptr;
    // Holds the handler calls made while the window was built; -1 until SetUp stores the count.
    int64_t callsWhileBuilding = -1;
};

// Serial and Timer records have no place on screen, so the layout tests skip them.
bool isVisual(const controlRecord &record)
{
    return record.kind != controlKind::Serial && record.kind != controlKind::Timer;
}
} // namespace

// Neither the build nor the show and event pump in SetUp may run any handler.
TEST_F(MainWindowWidget, Building_RunsNoHandler)
{
    EXPECT_EQ(callsWhileBuilding, 0);
    EXPECT_EQ(window->handlerCallCount(), 0);
}

TEST_F(MainWindowWidget, ContentArea_StartsAtItsDesignSize)
{
    // 640x700 is the content area's design size. The menu bar lies outside the central widget, so
    // showing it leaves this size unchanged.
    EXPECT_EQ(window->centralWidget()->size(), QSize(640, 700));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Host Adapter App - Zelvo LLC"));
    EXPECT_TRUE(window->menuBar()->isVisible());
}

TEST_F(MainWindowWidget, EveryControl_SitsOnItsRectangleInContentCoordinates)
{
    // Every on-screen record must sit exactly on its design left, top, width and height. ASSERT
    // stops at a missing widget instead of dereferencing null.
    for (const controlRecord &record : mainWindowForm::controls()) {
        if (!isVisual(record))
            continue;
        const QWidget *control = widget(record);
        ASSERT_NE(control, nullptr) << record.name;
        EXPECT_EQ(contentRect(*control), QRect(record.left, record.top, record.width, record.height))
            << record.name << " " << record.index;
    }
}

TEST_F(MainWindowWidget, GrowingBy100_MovesAndStretchesByTheLocks)
{
    // Each row below gives where the controls' locks should put them after the content grows from
    // 640x700 to 740x800. btnExit moves from its design top-left (528,665) by the full growth to
    // (628,765). tabMain keeps its top-left at (20,60) and becomes 700x700.
    growBy(100, 100);
    ASSERT_EQ(window->centralWidget()->size(), QSize(740, 800));

    struct row
    {
        const char *name;
        int64_t index;
        QRect expected; // content coordinates after growing
    };
    // noSet marks a control that is not a member of an indexed set; pin-set members give their pin
    // instead.
    constexpr int64_t none = controlRecord::noSet;
    const row rows[] = {
        {"btnExit", none, {628, 765, 80, 28}},
        {"tabMain", none, {20, 60, 700, 700}},
        {"lblModeFooter", none, {23, 769, 142, 20}},
        {"btnConnDisconn", none, {412, 21, 104, 28}},
        {"cboHostAdapterList", none, {20, 22, 386, 24}},
        {"GroupBox1", none, {40, 98, 143, 160}},
        {"btnBtldr", none, {208, 221, 124, 28}},
        {"lstI2CTransactionLog", none, {40, 504, 660, 202}},
        {"btnI2CClearLog", none, {412, 718, 85, 28}},
        {"btnI2CSaveLog", none, {506, 718, 185, 28}},
        {"gpbI2CSettings", none, {40, 125, 660, 100}},
        {"gpbI2CRead", none, {40, 292, 280, 100}},
        {"gpbI2CWrite", none, {320, 292, 380, 206}},
        {"btnI2CWriteBytes", none, {335, 463, 245, 28}},
        {"txtSPITransactionLog", none, {40, 500, 660, 202}},
        {"btnSPISaveLog", none, {496, 718, 185, 28}},
        {"btnSPIClearLog", none, {402, 718, 85, 28}},
        {"gpbSPITransfer", none, {40, 340, 660, 152}},
        {"btnSPITransfer", none, {478, 450, 100, 28}},
        {"gpbIOCtrl", 2, {230, 320, 475, 100}},
        // The row frame does not grow in height, so its status text widens only.
        {"lblIOCtrlStatus", 2, {250, 360, 435, 20}},
        {"txtValueIO", 3, {610, 470, 50, 28}},
        {"sldPWMFreqIO", 4, {320, 561, 275, 24}},
        {"btnSetLowIO", 0, {420, 140, 75, 28}},
        {"cboModeIO", 1, {110, 248, 100, 24}},
    };
    for (const row &expected : rows) {
        const auto *control = qobject_cast<QWidget *>(window->controls().get(expected.name, expected.index));
        ASSERT_NE(control, nullptr) << expected.name;
        EXPECT_EQ(contentRect(*control), expected.expected) << expected.name << " " << expected.index;
    }

    const QRect exit = contentRect(*window->btnExit());
    // Right gap 740 - (628 + 80) = 32 and bottom gap 800 - (765 + 28) = 7. These match the design
    // gaps 640 - (528 + 80) and 700 - (665 + 28), so the button kept its distance to both edges.
    EXPECT_EQ(740 - (exit.x() + exit.width()), 32);
    EXPECT_EQ(800 - (exit.y() + exit.height()), 7);
    EXPECT_EQ(window->tabMain()->size(), QSize(700, 700));
}

TEST_F(MainWindowWidget, ShrinkingBelowDesignSize_IsRefused)
{
    // The request for 200x200 must leave the content area at no less than 640x700, with the layout
    // unmoved: btnExit stays at its design top-left (528,665).
    window->resize(200, 200);
    QApplication::processEvents();
    EXPECT_GE(window->centralWidget()->width(), 640);
    EXPECT_GE(window->centralWidget()->height(), 700);
    const QRect exit = contentRect(*window->btnExit());
    EXPECT_EQ(exit.topLeft(), QPoint(528, 665));
}

TEST_F(MainWindowWidget, GrowingThenShrinking_RestoresTheDesignLayout)
{
    // Growing and then shrinking by the same delta must put every control back on its design
    // rectangle. Rounding, or offsets that add up from step to step, would show here as rectangles
    // that are a few pixels off.
    growBy(250, 40);
    growBy(-250, -40);
    for (const controlRecord &record : mainWindowForm::controls()) {
        if (!isVisual(record))
            continue;
        EXPECT_EQ(contentRect(*widget(record)), QRect(record.left, record.top, record.width, record.height))
            << record.name;
    }
}

TEST_F(MainWindowWidget, SingleAccessors_ReturnTheControlOfTheirName)
{
    // Each single accessor must return the object whose objectName is its own name. Every single
    // carries the same Index property value, -2147483648, rather than a pin number.
    const std::pair<QObject *, const char *> rows[] = {
        {window->COMPort(), "COMPort"},
        {window->btnExit(), "btnExit"},
        {window->btnConnDisconn(), "btnConnDisconn"},
        {window->cboHostAdapterList(), "cboHostAdapterList"},
        {window->tabMain(), "tabMain"},
        {window->txtFWVersion(), "txtFWVersion"},
        {window->lstI2CTransactionLog(), "lstI2CTransactionLog"},
        {window->txtI2CClockFreqKHz(), "txtI2CClockFreqKHz"},
        {window->txtI2CWriteBytes(), "txtI2CWriteBytes"},
        {window->chkI2CSendRepeatedStart(), "chkI2CSendRepeatedStart"},
        {window->rdoSPIMSBFirst(), "rdoSPIMSBFirst"},
        {window->cboSPITargetDevicePolarity(), "cboSPITargetDevicePolarity"},
        {window->txtSPITransactionLog(), "txtSPITransactionLog"},
        {window->IDTimer(), "IDTimer"},
        {window->pollTimer(), "pollTimer"},
        {window->lblModeFooter(), "lblModeFooter"},
    };
    for (const auto &[control, name] : rows) {
        ASSERT_NE(control, nullptr) << name;
        EXPECT_EQ(control->objectName(), QLatin1String(name));
        EXPECT_EQ(control->property("Index").toLongLong(), -2147483648LL) << name;
    }
    // Repeated calls return the same object, not a new one.
    EXPECT_EQ(window->btnExit(), window->btnExit());
    // Both timers start Off, with periods of 500 and 20, and the serial port starts closed.
    EXPECT_EQ(window->IDTimer()->period(), 500);
    EXPECT_EQ(window->pollTimer()->period(), 20);
    EXPECT_EQ(window->IDTimer()->mode(), Timer::Mode::Off);
    EXPECT_EQ(window->pollTimer()->mode(), Timer::Mode::Off);
    EXPECT_FALSE(window->COMPort()->isOpen());
}

TEST_F(MainWindowWidget, SetAccessor_ReturnsTheMemberOfThatPin)
{
    // Set accessors take pins 0 to 4. Each member's Index property equals its pin, and txtValueIO
    // sits directly inside the gpbIOCtrl frame of the same pin.
    for (int pin = 0; pin < 5; ++pin) {
        EXPECT_EQ(window->lblNameIO(pin)->text(), QStringLiteral("IO%1").arg(pin));
        EXPECT_EQ(window->cboModeIO(pin)->property("Index").toLongLong(), pin);
        EXPECT_EQ(window->gpbIOCtrl(pin)->property("Index").toLongLong(), pin);
        EXPECT_EQ(window->txtValueIO(pin)->parentWidget(), window->gpbIOCtrl(pin));
        EXPECT_EQ(window->sldPWMFreqIO(pin), window->sldPWMFreqIO(pin));
    }
    EXPECT_NE(window->cboModeIO(0), window->cboModeIO(1));
    // Pin 1's mode list differs from the other pins at row 3, holding AOUT where the others hold
    // PWM.
    EXPECT_EQ(window->cboModeIO(1)->itemText(3), QStringLiteral("AOUT"));
    for (int pin : {0, 2, 3, 4})
        EXPECT_EQ(window->cboModeIO(pin)->itemText(3), QStringLiteral("PWM"));
}

TEST_F(MainWindowWidget, SetAccessorOutsidePins_ThrowsWithoutSideEffects)
{
    // Pins outside 0..4 throw std::out_of_range at both ends, and no handler runs as a side
    // effect.
    EXPECT_THROW(window->cboModeIO(-1), std::out_of_range);
    EXPECT_THROW(window->lblNameIO(5), std::out_of_range);
    EXPECT_EQ(window->handlerCallCount(), 0);
}

TEST_F(MainWindowWidget, StartState_IsThatOfTheForm)
{
    EXPECT_EQ(window->tabMain()->count(), 4);
    EXPECT_EQ(window->tabMain()->tabText(3), QStringLiteral("I2C"));
    EXPECT_EQ(window->tabMain()->currentIndex(), 0);
    EXPECT_FALSE(window->btnConnDisconn()->isEnabled());
    EXPECT_EQ(window->cboHostAdapterList()->count(), 0);
    EXPECT_EQ(window->cboHostAdapterList()->currentIndex(), -1);
    EXPECT_EQ(window->btnExit()->toolTip(), QStringLiteral("Quit the application"));
    EXPECT_EQ(window->lblModeFooter()->text(), QStringLiteral("Mode : Disconnected"));
    EXPECT_EQ(window->sldrGreen()->value(), 0);

    // isVisibleTo(parent) ignores whether the parent itself is shown. The count therefore holds
    // although the IO page is not the current tab.
    int visibleOnIOPage = 0;
    for (const auto &entry : window->controls().entries()) {
        // Singles are skipped, so only pin-indexed set members are counted and checked for being
        // enabled.
        if (entry.index == controlRecord::noSet)
            continue;
        auto *control = qobject_cast<QWidget *>(entry.object);
        EXPECT_TRUE(control->isEnabled()) << entry.name.toStdString();
        if (control->isVisibleTo(control->parentWidget()))
            ++visibleOnIOPage;
    }
    EXPECT_EQ(visibleOnIOPage, 20);
    for (int pin = 0; pin < 5; ++pin) {
        EXPECT_EQ(window->cboModeIO(pin)->text(), QStringLiteral("----"));
        EXPECT_EQ(window->sldPWMFreqIO(pin)->value(), 10000);
        EXPECT_TRUE(window->lblIOCtrlStatus(pin)->font().italic());
    }

    // Every I2C and SPI group box starts disabled, which disables the controls inside it as well.
    for (QGroupBox *group : {window->gpbI2CSettings(), window->gpbI2CTarget(), window->gpbI2CRead(),
                             window->gpbI2CWrite(), window->gpbI2CReadRegister(), window->gpbSPISettings(),
                             window->gpbSPITargetDevice(), window->gpbSPITransfer()})
        EXPECT_FALSE(group->isEnabled()) << group->objectName().toStdString();
    EXPECT_TRUE(window->rdoI2CPullUpsDisabled()->isChecked());
    EXPECT_FALSE(window->rdoI2CPullUpsEnabled()->isChecked());
    EXPECT_TRUE(window->rdoSPIMSBFirst()->isChecked());
    EXPECT_FALSE(window->chkI2CSendRepeatedStart()->isChecked());
    EXPECT_EQ(window->txtI2CTargetDeviceAddress()->text(), QString());
    EXPECT_EQ(window->txtI2CClockFreqKHz()->maxLength(), 4);
    EXPECT_EQ(window->txtSPIClockFreqKHz()->maxLength(), 5);
    EXPECT_EQ(window->txtI2CWriteBytes()->toPlainText(), QStringLiteral("0x00"));
    EXPECT_TRUE(window->txtSPITransactionLog()->isReadOnly());
    EXPECT_FALSE(window->txtSPITransfer()->isReadOnly());
    EXPECT_EQ(window->lstI2CTransactionLog()->columnCount(), 1);
    EXPECT_EQ(window->lstI2CTransactionLog()->rowCount(), 0);
    // The SPI combos start empty; spiTargetDevicePinIndex() reports -1 for that reason in a later
    // test.
    for (comboBox *combo : {window->cboSPIBitsPerTransfer(), window->cboSPIMode(),
                            window->cboSPITargetDevicePin(), window->cboSPITargetDevicePolarity()})
        EXPECT_EQ(combo->count(), 0);
}

TEST_F(MainWindowWidget, BoundControls_ReachTheirHandlers)
{
    // Record handler names rather than counting calls: Refresh starts a real port scan, whose
    // identification timer may tick while this test spins the event loop.
    const PortListLock portList; // the scan must not probe other test processes' fakes
    // Handler names are kept in the order they arrive, so the expected list checks order as well
    // as presence.
    QStringList reached;
    window->setHandlerObserver([&](const QString &handler) {
        if (handler != QStringLiteral("IDTimer_Action") && handler != QStringLiteral("COMPort_DataAvailable"))
            reached << handler;
    });
    window->btnRefresh()->click();
    window->tabMain()->setCurrentIndex(2);
    window->sldrBlue()->setValue(40);
    window->sldrBlue()->setValue(40); // an equal value raises nothing
    // setListIndex selects from code, yet it still reaches cboModeIO_Change.
    window->cboModeIO(3)->setListIndex(2);
    window->txtI2CWriteBytes()->setPlainText(QStringLiteral("0x01 0x02"));
    EXPECT_EQ(reached, (QStringList{"btnRefresh_Action", "tabMain_Change", "sldrBlue_ValueChanged",
                                    "cboModeIO_Change", "txtI2CWriteBytes_TextChange"}));
    // The poll timer is made a one-shot with period 1. The loop runs at most 200 rounds of up to
    // 10 ms each and stops once the poll handler shows up. Exactly one call shows that Single
    // fires only once.
    window->pollTimer()->setPeriod(1);
    window->pollTimer()->setMode(Timer::Mode::Single);
    for (int spin = 0; spin < 200 && !reached.contains(QStringLiteral("pollTimer_Action")); ++spin)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(reached.count(QStringLiteral("pollTimer_Action")), 1);
    // The observer captures this test's locals, so it is cleared before they go out of scope.
    window->setHandlerObserver({});
}

TEST_F(MainWindowWidget, ModeComboPlaceholder_KeepsTheSelectedRow)
{
    // setText writes a placeholder over the shown text without moving the selection or raising a
    // handler. Any later setListIndex shows a row's text again, even when it selects the row
    // already selected.
    comboBox *combo = window->cboModeIO(2);
    combo->setListIndex(2);
    const int64_t calls = window->handlerCallCount();
    combo->setText(QStringLiteral("---"));
    EXPECT_EQ(combo->text(), QStringLiteral("---"));
    EXPECT_EQ(combo->currentIndex(), 2);
    EXPECT_EQ(window->handlerCallCount(), calls);
    combo->setListIndex(1);
    EXPECT_EQ(combo->text(), QStringLiteral("DIN"));
    combo->setText(QStringLiteral("---"));
    combo->setListIndex(1); // selecting in code shows the row again, even the same row
    EXPECT_EQ(combo->text(), QStringLiteral("DIN"));
}

TEST_F(MainWindowWidget, LiveSlider_ReportsWhileDraggedAndOnRelease)
{
    // A live slider reports each position while held down, two calls, and once more on release,
    // three in all.
    QSlider *live = window->sldPWMDutyIO(1);
    live->setSliderDown(true);
    live->setSliderPosition(10);
    live->setSliderPosition(20);
    EXPECT_EQ(window->handlerCallCount(), 2);
    live->setSliderDown(false);
    EXPECT_EQ(window->handlerCallCount(), 3);
}

TEST_F(MainWindowWidget, ReleasedSlider_ReportsOnlyOnRelease)
{
    // A slider of this kind raises nothing while it is dragged and one call on release. By then
    // value() holds the last position, 20.
    QSlider *released = window->sldOutValueIO(1);
    released->setSliderDown(true);
    released->setSliderPosition(10);
    released->setSliderPosition(20);
    EXPECT_EQ(window->handlerCallCount(), 0);
    released->setSliderDown(false);
    EXPECT_EQ(window->handlerCallCount(), 1);
    EXPECT_EQ(released->value(), 20);
}

TEST_F(MainWindowWidget, RadioButtonsOfOneGroupBox_AreExclusive)
{
    // Radio buttons exclude each other only within their own group box.
    window->rdoI2CPullUpsEnabled()->setChecked(true);
    EXPECT_FALSE(window->rdoI2CPullUpsDisabled()->isChecked());
    window->rdoSPILSBFirst()->setChecked(true);
    EXPECT_FALSE(window->rdoSPIMSBFirst()->isChecked());
    EXPECT_FALSE(window->rdoI2CPullUpsDisabled()->isChecked()); // another group is untouched
}

TEST_F(MainWindowWidget, DisabledGroupBox_DisablesWhatItHolds)
{
    // The button is enabled in itself but disabled through its group box. Enabling the group
    // enables everything it holds.
    EXPECT_FALSE(window->btnI2CReadBytes()->isEnabled());
    EXPECT_TRUE(window->btnI2CReadBytes()->isEnabledTo(window->gpbI2CRead()));
    window->gpbI2CRead()->setEnabled(true);
    EXPECT_TRUE(window->btnI2CReadBytes()->isEnabled());
    EXPECT_TRUE(window->txtI2CBytesToRead()->isEnabled());
}

TEST_F(MainWindowWidget, ModeComboKeys_GoToTheKeyHandlerFirst)
{
    // The combo starts at row 0 with no handler calls yet, so the Down key must move it to row 1.
    comboBox *combo = window->cboModeIO(0);
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(combo, &down);
    EXPECT_EQ(window->handlerCallCount(), 2); // KeyDown, then Change as the key passes
    EXPECT_EQ(combo->currentIndex(), 1);
}

namespace {
// A key and the modifiers held with it, as pressShortcut sends them.
struct shortcutKey
{
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

// A shortcut as a keyboard delivers it: with the letter as its text (as Cmd+C on a Mac),
// or with the control character that Ctrl and a letter type elsewhere (Ctrl+C types 0x03).
void pressShortcut(QWidget *widget, shortcutKey shortcut, bool controlCharacterText)
{
    // keyToAscii gives the letter for a letter key. With controlCharacterText, Ctrl plus A..Z
    // becomes 1..26 instead: Key_C is two past Key_A, which gives 3.
    QString text(QChar(QTest::keyToAscii(shortcut.key)));
    if (controlCharacterText && shortcut.key >= Qt::Key_A && shortcut.key <= Qt::Key_Z)
        text = QString(QChar(shortcut.key - Qt::Key_A + 1));
    // A Click sends a press and then a release, both carrying this text and these modifiers.
    QTest::sendKeyEvent(QTest::Click, widget, shortcut.key, text, shortcut.modifiers);
}

shortcutKey platformRedo()
{
    // Takes the platform's first binding for Redo, so CutUndoRedo presses whatever this platform
    // treats as Redo.
    const QKeyCombination redo = QKeySequence::keyBindings(QKeySequence::Redo).value(0)[0];
    return {redo.key(), redo.keyboardModifiers()};
}
} // namespace

// The byte boxes judge typed characters, yet the editing shortcuts work in them as in any text box.
TEST_F(MainWindowWidget, ByteBoxes_TakeTheEditingShortcuts)
{
    const shortcutKey selectAll{Qt::Key_A, Qt::ControlModifier};
    const shortcutKey copy{Qt::Key_C, Qt::ControlModifier};
    const shortcutKey cut{Qt::Key_X, Qt::ControlModifier};
    const shortcutKey paste{Qt::Key_V, Qt::ControlModifier};
    const shortcutKey undo{Qt::Key_Z, Qt::ControlModifier};
    struct Case
    {
        const char *name;
        std::vector<shortcutKey> keys;
        QString text;      // the box's text afterwards
        QString clipboard; // the clipboard afterwards
    };
    // Each case starts from "0x01 0x02" with the cursor at the end and " 0x0A" on the clipboard.
    // Paste appends at the cursor, giving "0x01 0x02 0x0A". SelectAllPasteUndo replaces everything
    // and then undoes back to the original. CutUndoRedo ends empty, with the cut text still on the
    // clipboard.
    const Case cases[] = {
        {"SelectAllCopy", {selectAll, copy}, "0x01 0x02", "0x01 0x02"},
        {"SelectAllCut", {selectAll, cut}, "", "0x01 0x02"},
        {"Paste", {paste}, "0x01 0x02 0x0A", " 0x0A"},
        {"SelectAllPasteUndo", {selectAll, paste, undo}, "0x01 0x02", " 0x0A"},
        {"CutUndoRedo", {selectAll, cut, undo, platformRedo()}, "", "0x01 0x02"},
    };
    // Both group boxes start disabled, and a disabled text box would not take the keys.
    window->gpbI2CWrite()->setEnabled(true);
    window->gpbSPITransfer()->setEnabled(true);
    for (textArea *box : {window->txtI2CWriteBytes(), window->txtSPITransfer()}) {
        for (const Case &c : cases) {
            // Every case runs twice: once with the letter as event text and once with the control
            // character.
            for (bool controlCharacterText : {false, true}) {
                const std::string row = box->objectName().toStdString() + " " + c.name +
                                        (controlCharacterText ? " (control character)" : " (letter)");
                // The text, cursor and clipboard are reset before each run, so no run depends on
                // the one before it.
                box->setPlainText(QStringLiteral("0x01 0x02"));
                box->moveCursor(QTextCursor::End);
                QApplication::clipboard()->setText(QStringLiteral(" 0x0A"));
                for (const shortcutKey &key : c.keys)
                    pressShortcut(box, key, controlCharacterText);
                EXPECT_EQ(box->toPlainText(), c.text) << row;
                EXPECT_EQ(QApplication::clipboard()->text(), c.clipboard) << row;
            }
        }
        // A Ctrl key that types nothing and that the box has no use for is left to the window around it.
        box->setPlainText(QStringLiteral("0x01"));
        // Ctrl+K carries 0x0B as its text. The box must neither insert it nor accept the event,
        // which leaves it free to propagate.
        QKeyEvent unused(QEvent::KeyPress, Qt::Key_K, Qt::ControlModifier, QString(QChar(0x0b)));
        QApplication::sendEvent(box, &unused);
        EXPECT_FALSE(unused.isAccepted()) << box->objectName().toStdString();
        EXPECT_EQ(box->toPlainText(), "0x01") << box->objectName().toStdString();
    }
}

// Typing is judged character by character, however many characters one key
// press or an input method brings; Return breaks no line, whatever is held with it.
TEST_F(MainWindowWidget, ByteBoxes_JudgeEveryTypedCharacter)
{
    window->gpbI2CWrite()->setEnabled(true);
    window->gpbSPITransfer()->setEnabled(true);
    for (textArea *box : {window->txtI2CWriteBytes(), window->txtSPITransfer()}) {
        const std::string name = box->objectName().toStdString();
        box->clear();
        // One key event brings "1g,2", and only 1 and 2 are kept, because g and the comma are
        // rejected one character at a time.
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QStringLiteral("1g,2"), Qt::NoModifier);
        EXPECT_EQ(box->toPlainText(), "12") << name;

        QInputMethodEvent composed;
        composed.setCommitString(QStringLiteral(" -0x,F\n"));
        // The commit " -0x,F\n" adds the space, 0, x and F, giving "12 0xF". The minus, the comma
        // and the line break are dropped.
        QApplication::sendEvent(box, &composed);
        EXPECT_EQ(box->toPlainText(), "12 0xF") << name;

        // AltGr arrives as Ctrl+Alt on some platforms: what it types is judged like any typing.
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_A, QStringLiteral("a"),
                            Qt::ControlModifier | Qt::AltModifier);
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_At, QStringLiteral("@"),
                            Qt::ControlModifier | Qt::AltModifier);
        // Typing with Ctrl+Alt adds 'a', while '@' is rejected like any other character outside
        // the accepted set.
        EXPECT_EQ(box->toPlainText(), "12 0xFa") << name;

        // Return and Enter, with each of the held modifiers, insert nothing. The keys ',', '-' and
        // 'g', typed one at a time, add nothing either, so the text stays "12 0xFa".
        for (Qt::KeyboardModifiers held :
             {Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::ShiftModifier),
              Qt::KeyboardModifiers(Qt::ControlModifier), Qt::KeyboardModifiers(Qt::AltModifier)}) {
            QTest::keyClick(box, Qt::Key_Return, held);
            QTest::keyClick(box, Qt::Key_Enter, held);
        }
        QTest::keyClicks(box, QStringLiteral(",-g"));
        EXPECT_EQ(box->toPlainText(), "12 0xFa") << name;
    }
}

TEST_F(MainWindowWidget, I2CLogRow_IsAddedAndSelected)
{
    // Rows of five cells are added to a list that still has one column. The list widens to five
    // columns, and the last added row, index 1, becomes selected. Deleting every row keeps the
    // five columns.
    window->addI2CLogRow({QStringLiteral("t"), QStringLiteral("0x50"), QStringLiteral("R"),
                          QStringLiteral("2"), QStringLiteral("0x01 0x02")});
    window->addI2CLogRow({QStringLiteral("u"), QStringLiteral("0x51"), QStringLiteral("W"),
                          QStringLiteral("1"), QStringLiteral("0x03")});
    listBox *log = window->lstI2CTransactionLog();
    EXPECT_EQ(log->rowCount(), 2);
    EXPECT_EQ(log->columnCount(), 5); // no cell is lost on a list still at one column
    EXPECT_EQ(log->cell(1, 4), QStringLiteral("0x03"));
    EXPECT_EQ(log->listIndex(), 1);
    log->deleteAllRows();
    EXPECT_EQ(log->rowCount(), 0);
    EXPECT_EQ(log->columnCount(), 5);
}

TEST_F(MainWindowWidget, SPILog_AppendsAndScrollsInItsOwnTerms)
{
    window->spiLogAppendText(QStringLiteral("Time: now\r\nCS: SS0/IO0\r\n"));
    window->spiLogAppendText(QStringLiteral("TX (MOSI): 0x01\r\n"));
    EXPECT_EQ(window->txtSPITransactionLog()->toPlainText(),
              QStringLiteral("Time: now\nCS: SS0/IO0\nTX (MOSI): 0x01\n"));
    EXPECT_EQ(window->spiLogLineNumAtCharPos(0), 0);
    EXPECT_EQ(window->spiLogLineNumAtCharPos(window->spiLogLength()), 3);
    window->spiLogSetScrollPosition(1000); // clamped, no failure
    // The target-pin combo is empty, so its index is -1, and the transfer text starts empty.
    EXPECT_EQ(window->spiTargetDevicePinIndex(), -1);
    EXPECT_EQ(window->spiTransferText(), QString());
}

TEST_F(MainWindowWidget, EngineWrites_ReachTheDevicePageAndFooter)
{
    // These setters write straight into the captions without raising any handler.
    window->setFWVersionCaption(QStringLiteral("1.2.3"));
    window->setHWVersionCaption(QStringLiteral("B"));
    window->setModeFooterCaption(QStringLiteral("Mode: IO"));
    EXPECT_EQ(window->txtFWVersion()->text(), QStringLiteral("1.2.3"));
    EXPECT_EQ(window->txtHWVersion()->text(), QStringLiteral("B"));
    EXPECT_EQ(window->lblModeFooter()->text(), QStringLiteral("Mode: IO"));
    EXPECT_EQ(window->handlerCallCount(), 0);
}

TEST_F(MainWindowWidget, FreshWindow_HasNoConnectionState)
{
    // With no connection made, every connection pointer is null and the adapter, length and port
    // counters are 0.
    EXPECT_EQ(window->connectedAdapter(), 0);
    EXPECT_EQ(window->zelvo(), nullptr);
    EXPECT_TRUE(window->zelvoHostAdapters().empty());
    EXPECT_EQ(window->commandQueue(), nullptr);
    EXPECT_EQ(window->commandThread(), nullptr);
    EXPECT_EQ(window->guiHelper(), nullptr);
    EXPECT_EQ(window->lookAheadLength(), 0);
    EXPECT_EQ(window->portIndex(), 0);
}

TEST_F(MainWindowWidget, MenuItems_AreFoundByName)
{
    // Each menu item accessor must resolve a non-null object by its name.
    EXPECT_NE(window->HelpAbout(), nullptr);
    EXPECT_NE(window->FileQuit(), nullptr);
    EXPECT_NE(window->HelpMenu(), nullptr);
    EXPECT_NE(window->OptionsReplayLogicCapture(), nullptr);
}

TEST_F(MainWindowWidget, FieldLosingFocusToAButton_CommitsBeforeTheButtonActs)
{
    // A field that loses focus to a button must apply its value first. The observer must see the
    // field's ApplyValue and then the button's Action, in that order.
    QStringList calls;
    window->setHandlerObserver([&calls](const QString &handler) { calls << handler; });
    window->tabMain()->setCurrentIndex(3);
    window->gpbI2CRead()->setEnabled(true);
    window->activateWindow();
    QApplication::processEvents();
    window->txtI2CBytesToRead()->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    ASSERT_TRUE(window->txtI2CBytesToRead()->hasFocus());
    // Drops the calls made while switching tab, enabling the group and moving focus, so only the
    // click's effects are compared.
    calls.clear();

    // What a mouse click does: the press gives the button the focus (it takes focus on
    // click), the release raises its action.
    QPushButton *button = window->btnI2CReadBytes();
    // Without click focus the button would never take the focus, the field would never lose it,
    // and no ApplyValue would be raised.
    ASSERT_TRUE(button->focusPolicy() & Qt::ClickFocus);
    button->setFocus(Qt::MouseFocusReason);
    button->click();
    QApplication::processEvents();

    EXPECT_EQ(calls, (QStringList{QStringLiteral("txtI2CBytesToRead_ApplyValue"),
                                  QStringLiteral("btnI2CReadBytes_Action")}));
}

TEST_F(MainWindowWidget, TabInAByteListArea_MovesOnWithoutInsertingATab)
{
    struct Case
    {
        const char *name;
        int page;
        QWidget *group;
        textArea *area;
    };
    // Each byte-list area lives on its own page and inside its own group box, which must be
    // current and enabled before it can hold the focus.
    const Case cases[] = {
        {"I2C write bytes", 3, window->gpbI2CWrite(), window->txtI2CWriteBytes()},
        {"SPI transfer", 2, window->gpbSPITransfer(), window->txtSPITransfer()},
    };
    for (const Case &c : cases) {
        // Labels any failure with the case name, since both cases run the same checks.
        SCOPED_TRACE(c.name);
        window->tabMain()->setCurrentIndex(c.page);
        c.group->setEnabled(true);
        // The window must be active for setFocus to give real keyboard focus, which the ASSERT
        // then confirms.
        window->activateWindow();
        QApplication::processEvents();
        c.area->setPlainText(QStringLiteral("0x01"));
        c.area->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        ASSERT_TRUE(c.area->hasFocus());

        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
        QApplication::sendEvent(c.area, &tab);
        QApplication::processEvents();

        // The text stays "0x01" with no tab character, and the focus has moved on to another
        // widget.
        EXPECT_EQ(c.area->toPlainText(), QStringLiteral("0x01"));
        EXPECT_FALSE(c.area->hasFocus());
    }
}

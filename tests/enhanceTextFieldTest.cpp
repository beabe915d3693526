/*
 * Tests an enhanceTextField placed in a real, shown window by sending it synthesized key, focus,
 * context-menu and drop events and recording what it emits. The fixture counts ApplyValue and
 * LostFocus signals and also logs them in order. Each test installs a key-down handler that either
 * records keys and returns a fixed answer, or forwards each key to guiUtilities::FilterKeyDown.
 * The tests cover four areas: Return and Enter commit without reaching that handler, a focus loss
 * commits only when focus stays inside the window, pasted or dropped text is filtered one
 * character at a time, and shortcuts skip the handler. Focus changes between windows arrive
 * asynchronously, so tests wait with waitFor before asserting.
 */
#include "app/numeric_entry/enhanceTextField.h"
#include "app/numeric_entry/guiUtilities.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Runs events until `done` holds or two seconds pass; returns whether it held.
bool waitFor(const std::function<bool()> &done)
{
    QElapsedTimer timer;
    timer.start();
    // The condition is checked before any events run, so a condition that already holds returns
    // true at once.
    while (!done()) {
        if (timer.elapsed() > 2000)
            return false;
        // Each round processes events for at most 20 ms, so a condition that never holds, such as
        // a window that never activates, ends after about 2000 ms with false.
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Sends a press and a matching release synchronously and reports only whether the press was
// accepted. text is the character the key would type; navigation keys pass an empty text.
bool pressKey(QWidget *target, int key, const QString &text = {}, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(target, &release);
    return press.isAccepted();
}

class EnhanceTextFieldTest : public ::testing::Test
{
protected:
    // Builds a window with the field plus a plain QLineEdit, so focus has a second target inside
    // the same window. The signal handlers are connected before show, so focus events raised while
    // the window appears are already counted. A failing ASSERT here stops SetUp, and gtest then
    // skips the test body.
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        field = new enhanceTextField(window.get());
        other = new QLineEdit(window.get());
        layout->addWidget(field);
        layout->addWidget(other);
        // The field is the context object, so the connection ends with the field. onApply runs
        // inside the emission, which lets a test act while a commit is in progress.
        QObject::connect(field, &enhanceTextField::ApplyValue, field, [this](enhanceTextField *sender) {
            EXPECT_EQ(sender, field);
            ++applied;
            events << "ApplyValue";
            if (onApply)
                onApply();
        });
        QObject::connect(field, &enhanceTextField::LostFocus, field, [this](enhanceTextField *sender) {
            EXPECT_EQ(sender, field);
            ++lost;
            events << "LostFocus";
        });
        window->show();
        window->activateWindow();
        // Focus can only land in an active window, so the test waits for activation before setting
        // focus and waiting for it to arrive.
        ASSERT_TRUE(waitFor([this] { return window->isActiveWindow(); }));
        field->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(waitFor([this] { return field->hasFocus(); }));
    }

    // The window goes first: closing it moves the focus and raises the field's events.
    void TearDown() override { window.reset(); }

    // Replaces any earlier handler. The handler's return value is the swallow flag: true means the
    // key is eaten before the text changes.
    void bindKeyDown(bool swallow)
    {
        field->setKeyDownHandler([this, swallow](enhanceTextField *sender, const QString &key) {
            EXPECT_EQ(sender, field);
            keys << key;
            return swallow;
        });
    }

    // Lets the filter rules decide each key, with the same swallow meaning as bindKeyDown.
    void bindFilter(keystrokeFIlters filter)
    {
        field->setKeyDownHandler([filter](enhanceTextField *, const QString &key) {
            return guiUtilities::FilterKeyDown(key, filter);
        });
    }

    std::unique_ptr<QWidget> window;
    enhanceTextField *field = nullptr;
    QLineEdit *other = nullptr;
    // Number of ApplyValue emissions; tests reset it per case.
    int applied = 0;
    // Number of LostFocus emissions.
    int lost = 0;
    // Optional hook run during each ApplyValue, used to move focus while a commit is running.
    std::function<void()> onApply;
    // Key strings the recording handler received, in order.
    QStringList keys;
    // Signal names in emission order, so tests can check that LostFocus comes before ApplyValue.
    QStringList events;
};

// Calls the drop handler directly: a drop outside a real drag session never reaches it through events.
class DropTarget : public enhanceTextField
{
public:
    using enhanceTextField::dropEvent;
};

} // namespace

TEST_F(EnhanceTextFieldTest, ReturnOrEnter_CommitsAndNeverReachesKeyDown)
{
    struct Case
    {
        const char *name;
        int key;
        QString text;
        bool keyDownBound;
    };
    const Case cases[] = {
        {"Return", Qt::Key_Return, "\r", true},
        {"Enter", Qt::Key_Enter, "\r", true},
        {"Return without KeyDown handler", Qt::Key_Return, "\r", false},
    };
    // Each case resets the counters, text and handler, so cases do not affect each other.
    for (const Case &c : cases) {
        applied = 0;
        keys.clear();
        field->setText("12");
        if (c.keyDownBound)
            bindKeyDown(false);
        else
            field->setKeyDownHandler({});
        int returnPressed = 0;
        // The connection is local and is disconnected right after the press. A returnPressed count
        // of 0 shows that the field consumes Return itself instead of passing it on to QLineEdit.
        auto connection = QObject::connect(field, &QLineEdit::returnPressed, [&] { ++returnPressed; });
        EXPECT_TRUE(pressKey(field, c.key, c.text)) << c.name;
        QObject::disconnect(connection);
        EXPECT_EQ(applied, 1) << c.name;
        EXPECT_TRUE(keys.isEmpty()) << c.name;
        EXPECT_EQ(field->text(), "12") << c.name;
        EXPECT_EQ(returnPressed, 0) << c.name;
    }
}

TEST_F(EnhanceTextFieldTest, ReturnWithoutApplyValueHandler_IsConsumedQuietly)
{
    // This second field has no ApplyValue connection. Return must still be accepted and must leave
    // the text as it was.
    enhanceTextField lone(window.get());
    lone.setText("5");
    EXPECT_TRUE(pressKey(&lone, Qt::Key_Return, "\r"));
    EXPECT_EQ(lone.text(), "5");
}

TEST_F(EnhanceTextFieldTest, KeyDown_ReceivesKeyCodesAndDecides)
{
    struct Case
    {
        const char *name;
        int key;
        QString text;
        bool swallow;
        QString expectedKey;
        QString expectedText; // the field starts as "12" with the cursor at the end
    };
    // The handler receives one-character codes rather than Qt key numbers; for example, Left
    // arrives as QChar(28) and Backspace as QChar(8).
    const Case cases[] = {
        {"digit let in", Qt::Key_7, "7", false, "7", "127"},
        {"digit swallowed", Qt::Key_7, "7", true, "7", "12"},
        {"letter let in", Qt::Key_A, "a", false, "a", "12a"},
        {"Backspace let in", Qt::Key_Backspace, "\b", false, QString(QChar(8)), "1"},
        {"Backspace swallowed", Qt::Key_Backspace, "\b", true, QString(QChar(8)), "12"},
        {"Home", Qt::Key_Home, "", false, QString(QChar(1)), "12"},
        {"End", Qt::Key_End, "", false, QString(QChar(4)), "12"},
        {"Left", Qt::Key_Left, "", false, QString(QChar(28)), "12"},
        {"Right", Qt::Key_Right, "", false, QString(QChar(29)), "12"},
        {"Up", Qt::Key_Up, "", false, QString(QChar(30)), "12"},
        {"Down", Qt::Key_Down, "", false, QString(QChar(31)), "12"},
        {"Page Up", Qt::Key_PageUp, "", false, QString(QChar(11)), "12"},
        {"Page Down", Qt::Key_PageDown, "", false, QString(QChar(12)), "12"},
        {"Escape", Qt::Key_Escape, "\x1b", false, QString(QChar(27)), "12"},
        {"Delete", Qt::Key_Delete, "\x7f", false, QString(QChar(127)), "12"},
    };
    for (const Case &c : cases) {
        keys.clear();
        field->setText("12");
        bindKeyDown(c.swallow);
        // The accepted flag is ignored here; the test judges only from the keys recorded and the
        // resulting text.
        pressKey(field, c.key, c.text);
        EXPECT_EQ(keys, QStringList{c.expectedKey}) << c.name;
        // Letting Backspace through turns "12" into "1" because the cursor is at the end;
        // swallowing it leaves "12".
        EXPECT_EQ(field->text(), c.expectedText) << c.name;
        EXPECT_EQ(applied, 0) << c.name;
    }
}

TEST_F(EnhanceTextFieldTest, NoKeyDownHandler_KeyReachesText)
{
    // The fixture installs no key-down handler, so a character that a numeric filter would refuse,
    // such as "g", still reaches the text.
    field->setText("");
    pressKey(field, Qt::Key_Minus, "-");
    pressKey(field, Qt::Key_G, "g");
    EXPECT_EQ(field->text(), "-g");
}

TEST_F(EnhanceTextFieldTest, FocusLoss_CommitsOnlyInsideTheWindow)
{
    struct Case
    {
        const char *name;
        Qt::FocusReason reason;
        int expectedApplied;
    };
    const Case cases[] = {
        {"mouse", Qt::MouseFocusReason, 1},       {"tab", Qt::TabFocusReason, 1},
        {"backtab", Qt::BacktabFocusReason, 1},   {"other", Qt::OtherFocusReason, 1},
        {"shortcut", Qt::ShortcutFocusReason, 1},
    };
    for (const Case &c : cases) {
        applied = 0;
        lost = 0;
        // The field is refocused at the start of each case, so every reason produces exactly one
        // LostFocus.
        field->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(waitFor([this] { return field->hasFocus(); })) << c.name;
        // Moving focus to the other line edit keeps it inside the same window, so each listed
        // reason is expected to commit once.
        other->setFocus(c.reason);
        ASSERT_TRUE(waitFor([this] { return other->hasFocus(); })) << c.name;
        EXPECT_EQ(lost, 1) << c.name;
        EXPECT_EQ(applied, c.expectedApplied) << c.name;
    }
}

TEST_F(EnhanceTextFieldTest, FocusToAnotherWindow_DoesNotCommit)
{
    // Activating a second top-level window takes focus from the field; it emits LostFocus but no
    // ApplyValue.
    QWidget second;
    second.show();
    second.activateWindow();
    ASSERT_TRUE(waitFor([&] { return second.isActiveWindow(); }));
    EXPECT_FALSE(field->hasFocus());
    EXPECT_EQ(lost, 1);
    EXPECT_EQ(applied, 0);

    // Coming back and then leaving inside the window commits as usual.
    window->activateWindow();
    ASSERT_TRUE(waitFor([this] { return field->hasFocus(); }));
    other->setFocus(Qt::MouseFocusReason);
    // applied is read right after setFocus, with no wait, so the commit must happen during that
    // call.
    EXPECT_EQ(applied, 1);
}

TEST_F(EnhanceTextFieldTest, FocusToPopup_DoesNotCommit)
{
    QMenu popup(window.get());
    popup.addAction("item");
    // Opening a popup takes focus; closing it gives focus back to the field without a commit. lost
    // is not checked here.
    popup.popup(window->mapToGlobal(QPoint(5, 5)));
    ASSERT_TRUE(waitFor([&] { return QApplication::activePopupWidget() == &popup; }));
    popup.close();
    ASSERT_TRUE(waitFor([this] { return field->hasFocus(); }));
    EXPECT_EQ(applied, 0);
}

TEST_F(EnhanceTextFieldTest, SynthesisedFocusReasons_CommitRules)
{
    struct Case
    {
        const char *name;
        Qt::FocusReason reason;
        int expectedApplied;
    };
    const Case cases[] = {
        {"popup", Qt::PopupFocusReason, 0},
        {"another window", Qt::ActiveWindowFocusReason, 0},
        {"menu bar", Qt::MenuBarFocusReason, 0},
        {"mouse", Qt::MouseFocusReason, 1},
    };
    for (const Case &c : cases) {
        applied = 0;
        lost = 0;
        events.clear();
        // The focus-out event is sent directly, so reasons that are hard to produce with real
        // widgets, such as the menu bar, can be tried.
        QFocusEvent out(QEvent::FocusOut, c.reason);
        QApplication::sendEvent(field, &out);
        // When a commit happens, it is expected after LostFocus, never before it.
        EXPECT_EQ(events,
                  c.expectedApplied ? QStringList({"LostFocus", "ApplyValue"}) : QStringList({"LostFocus"}))
            << c.name;
    }
}

TEST_F(EnhanceTextFieldTest, MessageBoxRaisedByCommit_DoesNotCommitAgain)
{
    QWidget box; // stands in for the message box that a commit handler raises
    // The window is activated while ApplyValue is still running; the focus loss this causes must
    // not commit a second time, so applied stays 1 while lost becomes 1.
    onApply = [&] {
        box.show();
        box.activateWindow();
        waitFor([&] { return box.isActiveWindow(); });
    };
    pressKey(field, Qt::Key_Return, "\r");
    EXPECT_TRUE(box.isActiveWindow());
    EXPECT_EQ(applied, 1);
    EXPECT_EQ(lost, 1);
}

TEST_F(EnhanceTextFieldTest, ReturnThenLeaving_CommitsTwice)
{
    // The value is not deduplicated: Return commits once, and leaving afterwards commits again,
    // giving 2.
    pressKey(field, Qt::Key_Return, "\r");
    other->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(waitFor([this] { return other->hasFocus(); }));
    EXPECT_EQ(applied, 2);
}

TEST_F(EnhanceTextFieldTest, Tab_GoesToKeyDownThenCommitsOnceByLeaving)
{
    // The hexValue filter lets Tab through, so Tab moves focus to the other line edit. The single
    // commit comes from leaving the field, not from the Tab key itself.
    bindFilter(keystrokeFIlters::hexValue);
    pressKey(field, Qt::Key_Tab, "\t");
    EXPECT_TRUE(other->hasFocus());
    EXPECT_EQ(applied, 1);

    // A handler that swallows Tab keeps the focus, and nothing is committed.
    field->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(waitFor([this] { return field->hasFocus(); }));
    applied = 0;
    bindKeyDown(true);
    keys.clear();
    pressKey(field, Qt::Key_Tab, "\t");
    // Tab reaches the handler as QChar(9); because the handler swallows it, the focus never moves.
    EXPECT_EQ(keys, QStringList{QString(QChar(9))});
    EXPECT_TRUE(field->hasFocus());
    EXPECT_EQ(applied, 0);
}

TEST_F(EnhanceTextFieldTest, Paste_DropsRefusedAndControlCharacters)
{
    struct Case
    {
        const char *name;
        bool filterBound;
        keystrokeFIlters filter;
        QString clipboard;
        QString expected;
    };
    // Each clipboard character goes through the handler, and control characters are dropped even
    // when no handler is set. For example, with hexList the blank in "0x01 0x02\n0x03" is kept
    // while the line break is dropped, giving "0x01 0x020x03".
    const Case cases[] = {
        {"decimal filter", true, keystrokeFIlters::decimalDigits, "1a2\t3\r\n4-5", "12345"},
        {"hex filter", true, keystrokeFIlters::hexValue, "0x1F zz\b", "0x1F"},
        {"hex list keeps blanks", true, keystrokeFIlters::hexList, "0x01 0x02\n0x03", "0x01 0x020x03"},
        {"no handler drops only controls", false, keystrokeFIlters::hexValue, "a\tb\x7f\nc\x1b", "abc"},
        {"nothing left", true, keystrokeFIlters::decimalDigits, "\t\n", ""},
    };
    for (const Case &c : cases) {
        field->setText("");
        if (c.filterBound)
            bindFilter(c.filter);
        else
            field->setKeyDownHandler({});
        // This writes the application's global clipboard, and every case overwrites it.
        QApplication::clipboard()->setText(c.clipboard);
        pressKey(field, Qt::Key_V, "\x16", Qt::ControlModifier);
        EXPECT_EQ(field->text(), c.expected) << c.name;
    }
}

TEST_F(EnhanceTextFieldTest, Paste_ReplacesSelectionUnlessNothingIsLeft)
{
    bindFilter(keystrokeFIlters::decimalDigits);
    field->setText("999");
    field->selectAll();
    QApplication::clipboard()->setText("xyz");
    // Every character of "xyz" is refused, so nothing is inserted and the selected "999" stays.
    // With "4x2", the "x" is dropped and "42" replaces the selection.
    pressKey(field, Qt::Key_V, "\x16", Qt::ControlModifier);
    EXPECT_EQ(field->text(), "999");
    field->selectAll();
    QApplication::clipboard()->setText("4x2");
    pressKey(field, Qt::Key_V, "\x16", Qt::ControlModifier);
    EXPECT_EQ(field->text(), "42");
}

TEST_F(EnhanceTextFieldTest, ContextMenuPaste_IsFiltered)
{
    bindFilter(keystrokeFIlters::decimalDigits);
    field->setText("");
    QApplication::clipboard()->setText("7a\n8");
    // Opens QLineEdit's own context menu, so the paste path being tested is the menu action rather
    // than a key press.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), field->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(field, &event);
    QMenu *menu = nullptr;
    // The assignment inside the condition keeps the popup found, so the loop below can search its
    // actions.
    ASSERT_TRUE(waitFor([&] { return (menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())); }));
    QAction *paste = nullptr;
    // The Paste action is found by its translated label; any shortcut text after the tab is cut
    // off before comparing.
    for (QAction *action : menu->actions())
        if (action->text().section(u'\t', 0, 0) == QLineEdit::tr("&Paste"))
            paste = action;
    ASSERT_NE(paste, nullptr);
    paste->trigger();
    menu->close();
    EXPECT_EQ(field->text(), "78");
}

TEST_F(EnhanceTextFieldTest, Drop_IsFiltered)
{
    // This widget has no parent, so it is outside the shown window and its drop handler is called
    // directly.
    DropTarget target;
    target.setKeyDownHandler([](enhanceTextField *, const QString &key) {
        return guiUtilities::FilterKeyDown(key, keystrokeFIlters::hexValue);
    });
    QMimeData data;
    data.setText("0xAB\r\nq");
    // The event points at local MIME data that outlives the call. The carriage return, the line
    // break and the "q" must be dropped, and the event must still be accepted.
    QDropEvent drop(QPointF(2, 2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    target.dropEvent(&drop);
    EXPECT_EQ(target.text(), "0xAB");
    EXPECT_TRUE(drop.isAccepted());
}

TEST_F(EnhanceTextFieldTest, ShortcutsBypassKeyDown)
{
    bindKeyDown(true);
    field->setText("12");
    // Ctrl+A carries the same character the handler receives for Home, so the test shows that the
    // shortcut is handled before the swallowing handler is ever asked.
    pressKey(field, Qt::Key_A, "\x01", Qt::ControlModifier); // select all, not Home
    EXPECT_TRUE(keys.isEmpty());
    EXPECT_EQ(field->selectedText(), "12");
}

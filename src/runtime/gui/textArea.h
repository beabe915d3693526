#pragma once

#include <QPlainTextEdit>

#include <cstdint>
#include <functional>

// A multi-line text area. Key presses go first to an optional handler that may
// swallow them; text changes (by the user or in code) raise textChanged. While a
// handler is set:
// - typed text passes the handler character by character, also when one key
//   press or an input method brings several characters; what it swallows is left out;
// - the editing and movement keys reach the handler as their key codes whatever
//   the modifiers, so Return cannot break a line even with Ctrl or Shift;
// - other presses with Ctrl, Cmd or Alt that type nothing, and the standard
//   editing shortcuts (copy, cut, paste, select all, undo, redo), get the
//   area's own handling without the handler;
// - text that arrives other than by typing (paste, middle-click, drop) is taken
//   as it is, except that each line break (CR LF counts as one), tab or other
//   control character becomes one blank: it never breaks a command line nor
//   joins two items, and checking what it holds is left to whoever reads the text.
class textArea : public QPlainTextEdit
{
    Q_OBJECT

public:
    using keyHandler = std::function<bool(const QString &key)>;

    explicit textArea(QWidget *parent = nullptr);

    // Appends at the very end, without adding a line end, whatever the cursor.
    void appendText(const QString &text);
    // Number of characters of the whole text.
    int64_t length() const;
    // Lines here are display lines, the scroll bar's steps: a paragraph wider
    // than the area counts once per line it wraps onto.
    // 0-based line holding the character at `position`; past the end, the last line.
    int64_t lineNumAtCharPos(int64_t position) const;
    // Scrolls so that 0-based line `line` is the first one shown (clamped to the text).
    void setScrollPosition(int64_t line);

    void setKeyDownHandler(keyHandler handler) { m_keyDown = std::move(handler); }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
    void inputMethodEvent(QInputMethodEvent *event) override;

private:
    // True when the handler has dealt with the key press (swallowed it or typed what it let through).
    bool takesKey(const QKeyEvent &event);
    // The characters of typed text that the handler lets through, control characters left out.
    QString typedText(const QString &text) const;

    keyHandler m_keyDown;
};

#pragma once

#include <QLineEdit>

#include <functional>

class QMimeData;

// Single-line numeric field: Return and Enter commit (ApplyValue) and never reach the text, every other
// key goes to the owner's KeyDown handler first, and losing the focus inside the window commits too.
//
// Keys reach the KeyDown handler as one-character strings: printable characters as themselves, special
// keys as codes (1 Home, 4 End, 8 Backspace, 9 Tab, 11 Page Up, 12 Page Down, 27 Escape, 28..31 Left,
// Right, Up, Down, 127 Delete; see guiUtilities). Shortcuts (Ctrl+C, Ctrl+V ...) bypass the handler.
class enhanceTextField : public QLineEdit
{
    Q_OBJECT

public:
    // Returns true to keep the key out of the field. One handler per field; it receives the field, so
    // one handler can serve several fields.
    using KeyDownHandler = std::function<bool(enhanceTextField *field, const QString &key)>;

    explicit enhanceTextField(QWidget *parent = nullptr);

    // Binds (or, with an empty handler, unbinds) the KeyDown handler.
    void setKeyDownHandler(KeyDownHandler handler);

    // Pastes the text at the cursor after dropping every control character and every character the
    // KeyDown handler refuses. Used by every paste path: shortcut, context menu, middle click and drop.
    void pasteFiltered(const QString &text);
    // The text that a paste of `text` would insert.
    QString filterPastedText(const QString &text);

signals:
    // The value was committed: Return or Enter, or focus moved to another control of the same window.
    void ApplyValue(enhanceTextField *field);
    // The field lost the keyboard focus (raised before ApplyValue).
    void LostFocus(enhanceTextField *field);

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;

private:
    // True when the key was consumed.
    bool handleKey(QKeyEvent *event);
    bool raiseKeyDown(const QString &key);

    KeyDownHandler m_keyDown;
};

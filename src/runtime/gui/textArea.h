#pragma once

#include <QPlainTextEdit>

#include <cstdint>
#include <functional>

// A multi-line text area. Key presses go first to an optional handler that may
// swallow them; text changes (by the user or in code) raise textChanged. While a
// handler is set, text that arrives other than by typing (paste, drop, input
// method) passes the same handler character by character, with line breaks,
// tabs and commas taken as blanks, so it cannot bring in what typing keeps out.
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

    // What the area keeps of text that arrives other than by typing.
    QString filterInsertedText(const QString &text) const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
    void inputMethodEvent(QInputMethodEvent *event) override;

private:
    keyHandler m_keyDown;
};

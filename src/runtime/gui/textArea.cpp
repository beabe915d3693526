#include "runtime/gui/textArea.h"

#include "runtime/gui/keyText.h"
#include "runtime/Text.h"

#include <QAbstractTextDocumentLayout>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <iterator>

namespace {

// Pasted text as the area takes it: a pasted list may come one item a line, so
// each line break (CR LF is one), tab or other control character still parts
// the items, as one blank. Left out instead, it would join two items into one
// that was never written.
QString pastedText(const QString &text)
{
    QString kept;
    kept.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            continue; // the line feed stands for the pair
        kept += Text::isControlCharacter(c.unicode()) ? QChar(u' ') : c;
    }
    return kept;
}

// Some platforms deliver these with the letter as their text (Cmd+C types "c"),
// so they are recognised by their key sequence rather than by what they type.
bool isEditingShortcut(const QKeyEvent &event)
{
    static constexpr QKeySequence::StandardKey shortcuts[] = {
        QKeySequence::Copy, QKeySequence::Cut,  QKeySequence::Paste,
        QKeySequence::Undo, QKeySequence::Redo, QKeySequence::SelectAll,
    };
    return std::any_of(std::begin(shortcuts), std::end(shortcuts),
                       [&](QKeySequence::StandardKey key) { return event.matches(key); });
}

} // namespace

textArea::textArea(QWidget *parent) : QPlainTextEdit(parent) {}

QString textArea::typedText(const QString &text) const
{
    QString kept;
    for (char32_t codePoint : text.toUcs4()) {
        if (Text::isControlCharacter(codePoint))
            continue;
        const QString character = QString::fromUcs4(&codePoint, 1);
        if (!m_keyDown(character))
            kept += character;
    }
    return kept;
}

bool textArea::canInsertFromMimeData(const QMimeData *source) const
{
    // Only text is taken; pictures, files and the like are refused.
    if (m_keyDown)
        return source && source->hasText();
    return QPlainTextEdit::canInsertFromMimeData(source);
}

void textArea::insertFromMimeData(const QMimeData *source)
{
    if (!m_keyDown || !source) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    if (!source->hasText() || isReadOnly())
        return;
    const QString kept = pastedText(source->text());
    if (kept.isEmpty())
        return;
    textCursor().insertText(kept);
    ensureCursorVisible();
}

void textArea::inputMethodEvent(QInputMethodEvent *event)
{
    // Text committed by an input method bypasses key events; it is typed all the same.
    if (!m_keyDown || event->commitString().isEmpty()) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent copy(event->preeditString(), event->attributes());
    copy.setCommitString(typedText(event->commitString()), event->replacementStart(),
                         event->replacementLength());
    QPlainTextEdit::inputMethodEvent(&copy);
}

void textArea::appendText(const QString &text)
{
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(text);
}

int64_t textArea::length() const
{
    // The document counts one paragraph separator after its last block; the
    // plain text has no line end there. Counting this way avoids copying the
    // whole text, which a long log would pay on every entry.
    return std::max<int64_t>(0, document()->characterCount() - 1);
}

int64_t textArea::lineNumAtCharPos(int64_t position) const
{
    QTextDocument *doc = document();
    const int64_t last = std::max<int64_t>(0, doc->characterCount() - 1);
    const int at = int(std::clamp<int64_t>(position, 0, last));
    const QTextBlock block = doc->findBlock(at);
    if (!block.isValid())
        return std::max(0, doc->lineCount() - 1);

    // A block not laid out yet counts as one line, for the scroll bar too. Lay
    // out this block and those a view's height above it, so that the lines a
    // view ending here would show are counted as they will be drawn.
    QAbstractTextDocumentLayout *layout = doc->documentLayout();
    const int viewLines = std::max(1, viewport()->height() / std::max(1, fontMetrics().lineSpacing())) + 1;
    int counted = 0;
    for (QTextBlock above = block; above.isValid() && counted < viewLines; above = above.previous()) {
        if (above.layout()->lineCount() == 0)
            layout->blockBoundingRect(above);
        counted += std::max(1, above.lineCount());
    }
    const QTextLine line = block.layout()->lineForTextPosition(at - block.position());
    return block.firstLineNumber() + (line.isValid() ? line.lineNumber() : 0);
}

void textArea::setScrollPosition(int64_t line)
{
    QScrollBar *bar = verticalScrollBar();
    bar->setValue(int(std::clamp<int64_t>(line, bar->minimum(), bar->maximum())));
}

bool textArea::takesKey(const QKeyEvent &event)
{
    // Whatever is held with it: Ctrl+Return or Shift+Return must not break a line either.
    const QString special = keyText::specialKey(event);
    if (!special.isEmpty())
        return m_keyDown(special);
    if (isEditingShortcut(event))
        return false;
    const QString text = event.text();
    const bool command = event.modifiers() & (Qt::ControlModifier | Qt::MetaModifier | Qt::AltModifier);
    if (text.isEmpty() || (command && !Text::isPrintable(text)))
        return false; // shortcuts and keys without a character
    if (text.toUcs4().size() == 1)
        return m_keyDown(text);
    // Several characters from one key press (a dead-key sequence, composed input): each one is judged.
    const QString kept = typedText(text);
    if (!kept.isEmpty() && !isReadOnly()) {
        textCursor().insertText(kept);
        ensureCursorVisible();
    }
    return true;
}

void textArea::keyPressEvent(QKeyEvent *event)
{
    if (m_keyDown && takesKey(*event)) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

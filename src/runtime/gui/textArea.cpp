#include "runtime/gui/textArea.h"

#include "runtime/gui/keyText.h"
#include "runtime/Text.h"

#include <QAbstractTextDocumentLayout>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>

namespace {

// A line break, tab or comma between pasted words still separates them: pasted
// lists often come one item a line or comma-separated.
bool isSeparator(char32_t codePoint)
{
    return codePoint == U'\r' || codePoint == U'\n' || codePoint == U'\t' || codePoint == U',' ||
           codePoint == 0x2028 || codePoint == 0x2029;
}
} // namespace

textArea::textArea(QWidget *parent) : QPlainTextEdit(parent) {}

QString textArea::filterInsertedText(const QString &text) const
{
    if (!m_keyDown)
        return text;
    QString kept;
    for (char32_t codePoint : text.toUcs4()) {
        if (isSeparator(codePoint))
            codePoint = U' ';
        if (Text::isControlCharacter(codePoint))
            continue;
        const QString character = QString::fromUcs4(&codePoint, 1);
        if (m_keyDown(character))
            continue;
        kept += character;
    }
    return kept;
}

bool textArea::canInsertFromMimeData(const QMimeData *source) const
{
    // Only text can pass the filter; pictures, files and the like are refused.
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
    const QString kept = filterInsertedText(source->text());
    if (kept.isEmpty())
        return;
    textCursor().insertText(kept);
    ensureCursorVisible();
}

void textArea::inputMethodEvent(QInputMethodEvent *event)
{
    // Text committed by an input method bypasses key events; judge it like pasted text.
    if (!m_keyDown || event->commitString().isEmpty()) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent copy(event->preeditString(), event->attributes());
    copy.setCommitString(filterInsertedText(event->commitString()), event->replacementStart(),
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

void textArea::keyPressEvent(QKeyEvent *event)
{
    if (m_keyDown) {
        const QString key = keyText::fromEvent(*event);
        if (!key.isEmpty() && m_keyDown(key)) {
            event->accept();
            return;
        }
    }
    QPlainTextEdit::keyPressEvent(event);
}

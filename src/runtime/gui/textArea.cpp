#include "runtime/gui/textArea.h"

#include "runtime/gui/keyText.h"

#include <QKeyEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

#include <algorithm>

textArea::textArea(QWidget *parent) : QPlainTextEdit(parent) {}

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
    const int64_t last = std::max<int64_t>(0, document()->characterCount() - 1);
    const QTextBlock block = document()->findBlock(int(std::clamp<int64_t>(position, 0, last)));
    return block.isValid() ? block.blockNumber() : std::max(0, document()->blockCount() - 1);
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

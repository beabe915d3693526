#include "app/numeric_entry/enhanceTextField.h"

#include "app/numeric_entry/guiUtilities.h"
#include "runtime/Text.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>

namespace {

// The code a special key delivers, or 0 for a key that is not special.
char16_t specialKeyCode(int key)
{
    switch (key) {
    case Qt::Key_Home:
        return guiUtilities::keyHome;
    case Qt::Key_Enter:
        return guiUtilities::keyEnter;
    case Qt::Key_End:
        return guiUtilities::keyEnd;
    case Qt::Key_Backspace:
        return guiUtilities::keyBackspace;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return guiUtilities::keyTab;
    case Qt::Key_PageUp:
        return guiUtilities::keyPageUp;
    case Qt::Key_PageDown:
        return guiUtilities::keyPageDown;
    case Qt::Key_Return:
        return guiUtilities::keyReturn;
    case Qt::Key_Escape:
        return guiUtilities::keyEscape;
    case Qt::Key_Left:
        return guiUtilities::keyLeft;
    case Qt::Key_Right:
        return guiUtilities::keyRight;
    case Qt::Key_Up:
        return guiUtilities::keyUp;
    case Qt::Key_Down:
        return guiUtilities::keyDown;
    case Qt::Key_Delete:
        return guiUtilities::keyDelete;
    default:
        return 0;
    }
}

// Focus that leaves for a popup, the menu bar or another window comes back to the field; committing then
// would also let a message box raised by the commit handler trigger the next commit, for ever.
bool commitsOnFocusLoss(Qt::FocusReason reason)
{
    return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason &&
           reason != Qt::MenuBarFocusReason;
}

// The standard context menu's paste item: named "edit-paste" by newer Qt, recognised by its caption before.
bool isPasteAction(const QAction *action)
{
    return action->objectName() == QLatin1String("edit-paste") ||
           action->text().section(u'\t', 0, 0) == QLineEdit::tr("&Paste");
}

} // namespace

enhanceTextField::enhanceTextField(QWidget *parent) : QLineEdit(parent) {}

void enhanceTextField::setKeyDownHandler(KeyDownHandler handler)
{
    m_keyDown = std::move(handler);
}

bool enhanceTextField::raiseKeyDown(const QString &key)
{
    if (!m_keyDown)
        return false;
    return m_keyDown(this, key);
}

QString enhanceTextField::filterPastedText(const QString &text)
{
    QString kept;
    for (char32_t codePoint : text.toUcs4()) {
        if (Text::isControlCharacter(codePoint))
            continue;
        const QString character = QString::fromUcs4(&codePoint, 1);
        if (raiseKeyDown(character))
            continue;
        kept += character;
    }
    return kept;
}

void enhanceTextField::pasteFiltered(const QString &text)
{
    if (isReadOnly())
        return;
    const QString kept = filterPastedText(text);
    if (kept.isEmpty())
        return;
    insert(kept);
}

bool enhanceTextField::event(QEvent *event)
{
    // Tab normally moves the focus before keyPressEvent sees it; the KeyDown handler gets it first.
    if (event->type() == QEvent::KeyPress) {
        auto *keyEvent = static_cast<QKeyEvent *>(event);
        const bool isTab = keyEvent->key() == Qt::Key_Tab || keyEvent->key() == Qt::Key_Backtab;
        if (isTab && !(keyEvent->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            if (raiseKeyDown(QString(QChar(guiUtilities::keyTab)))) {
                keyEvent->accept();
                return true;
            }
        }
    }
    return QLineEdit::event(event);
}

bool enhanceTextField::handleKey(QKeyEvent *event)
{
    const char16_t code = specialKeyCode(event->key());
    if (code == guiUtilities::keyReturn || code == guiUtilities::keyEnter) {
        emit ApplyValue(this);
        return true;
    }
    if (code != 0)
        return raiseKeyDown(QString(QChar(code)));
    if (event->matches(QKeySequence::Paste)) {
        pasteFiltered(QGuiApplication::clipboard()->text(QClipboard::Clipboard));
        return true;
    }
    const QString text = event->text();
    if (!Text::isPrintable(text))
        return false; // shortcuts and keys without a character: the line edit's own handling
    if (text.size() == 1)
        return raiseKeyDown(text);
    // Several characters from one key press (composed input): each one is judged on its own.
    pasteFiltered(text);
    return true;
}

void enhanceTextField::keyPressEvent(QKeyEvent *event)
{
    if (handleKey(event)) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void enhanceTextField::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    QPointer<enhanceTextField> alive(this);
    emit LostFocus(this);
    if (alive && commitsOnFocusLoss(event->reason()))
        emit ApplyValue(this);
}

void enhanceTextField::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createStandardContextMenu();
    if (!menu)
        return;
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (QAction *action : menu->actions()) {
        if (!isPasteAction(action))
            continue;
        action->disconnect(this);
        connect(action, &QAction::triggered, this,
                [this] { pasteFiltered(QGuiApplication::clipboard()->text(QClipboard::Clipboard)); });
    }
    menu->popup(event->globalPos());
}

void enhanceTextField::mouseReleaseEvent(QMouseEvent *event)
{
    // Middle-click pastes the selection on X11.
    if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection() &&
        !isReadOnly()) {
        deselect();
        pasteFiltered(QGuiApplication::clipboard()->text(QClipboard::Selection));
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void enhanceTextField::dropEvent(QDropEvent *event)
{
    const QMimeData *data = event->mimeData();
    if (!data || !data->hasText()) {
        QLineEdit::dropEvent(event);
        return;
    }
    const QString kept = filterPastedText(data->text());
    if (kept == data->text()) {
        QLineEdit::dropEvent(event);
        return;
    }
    QMimeData filtered;
    filtered.setText(kept);
    QDropEvent copy(event->position(), event->possibleActions(), &filtered, event->buttons(),
                    event->modifiers(), event->type());
    QLineEdit::dropEvent(&copy);
    event->setDropAction(copy.dropAction());
    event->setAccepted(copy.isAccepted());
}

void enhanceTextField::inputMethodEvent(QInputMethodEvent *event)
{
    // Text committed by an input method bypasses key events; judge it like pasted text.
    if (event->commitString().isEmpty()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent copy(event->preeditString(), event->attributes());
    copy.setCommitString(filterPastedText(event->commitString()), event->replacementStart(),
                         event->replacementLength());
    QLineEdit::inputMethodEvent(&copy);
}

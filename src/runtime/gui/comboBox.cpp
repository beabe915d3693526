/*
 * A QComboBox that can paint a placeholder text in place of its selected row. The placeholder
 * lives only in m_placeholder and m_hasPlaceholder, and any index change or user pick clears it
 * and repaints. A key handler sees key presses before the box does, and wheel turns are refused
 * while the box lacks focus.
 */
#include "runtime/gui/comboBox.h"

#include "runtime/gui/keyText.h"

#include <QKeyEvent>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QWheelEvent>

comboBox::comboBox(QWidget *parent) : QComboBox(parent)
{
    connect(this, &QComboBox::currentIndexChanged, this, [this] {
        // Any index change, whether by the user or by code, drops the placeholder.
        m_hasPlaceholder = false;
        update();
    });
    // The user picking the row that already stands behind a placeholder changes
    // no index, yet the row chosen must show.
    connect(this, &QComboBox::activated, this, [this] {
        if (!m_hasPlaceholder)
            return;
        m_hasPlaceholder = false;
        update();
    });
}

QString comboBox::text() const
{
    return m_hasPlaceholder ? m_placeholder : currentText();
}

void comboBox::setText(const QString &text)
{
    m_placeholder = text;
    m_hasPlaceholder = true;
    update();
}

void comboBox::setListIndex(int index)
{
    // Cleared here, because setCurrentIndex with the current index emits no change and would leave
    // the placeholder showing.
    m_hasPlaceholder = false;
    setCurrentIndex(index);
    update();
}

void comboBox::keyPressEvent(QKeyEvent *event)
{
    if (m_keyDown) {
        const QString key = keyText::fromEvent(*event);
        // An empty key text, or a key the handler declines, goes on to the normal combo-box
        // handling.
        if (!key.isEmpty() && m_keyDown(key)) {
            event->accept();
            return;
        }
    }
    QComboBox::keyPressEvent(event);
}

void comboBox::wheelEvent(QWheelEvent *event)
{
    if (!hasFocus()) {
        // Ignored, so the event propagates to the parent widget.
        event->ignore(); // left to the page around the box
        return;
    }
    QComboBox::wheelEvent(event);
}

void comboBox::paintEvent(QPaintEvent *event)
{
    if (!m_hasPlaceholder) {
        QComboBox::paintEvent(event);
        return;
    }
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // Only the painted text changes: the style option is the box's own, but with the placeholder
    // and no icon.
    option.currentText = m_placeholder;
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

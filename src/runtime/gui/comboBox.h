#pragma once

#include <QComboBox>

#include <functional>

// A combo box whose shown text can differ from its selected row, so the window
// can show a placeholder such as "---" while the row stays what it was. Choosing
// a row (by the user or through setListIndex) shows that row again. Key presses
// go first to an optional handler that may swallow them.
class comboBox : public QComboBox
{
    Q_OBJECT

public:
    using keyHandler = std::function<bool(const QString &key)>;

    explicit comboBox(QWidget *parent = nullptr);

    // The text shown: the placeholder while one is set, else the selected row's text.
    QString text() const;
    // Shows `text` without changing the selected row. Raises no change event.
    void setText(const QString &text);

    // Selects a row in code (-1 none) and shows it, dropping any placeholder.
    void setListIndex(int index);

    // Returns true from the handler to swallow the key.
    void setKeyDownHandler(keyHandler handler) { m_keyDown = std::move(handler); }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    // Only with the keyboard focus: a wheel turned to scroll past the box must
    // not pick another row (a pin mode would go to the adapter at once).
    void wheelEvent(QWheelEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_placeholder;
    bool m_hasPlaceholder = false;
    keyHandler m_keyDown;
};

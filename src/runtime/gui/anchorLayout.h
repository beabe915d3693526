#pragma once

#include "runtime/gui/controlRecord.h"

#include <QObject>
#include <QRect>
#include <QSize>

#include <map>
#include <vector>

class QWidget;
class tabPanel;

// Keeps the controls of a form where their anchors say. Every control is given
// in the content area's coordinates at the form's design size, whatever its
// container; a control keeps its distances to the edges of its container that
// its locks name: a right (bottom) lock alone moves it, left and right (top and
// bottom) together stretch it, no horizontal (vertical) lock keeps it in place.
// Containers are laid out before their children, so a group box that grows
// carries its anchored children along. Re-runs whenever the content area is
// resized.
class anchorLayout : public QObject
{
    Q_OBJECT

public:
    anchorLayout(QWidget &content, QSize designSize, QObject *parent = nullptr);

    // `container` is the form's content widget, a group box already added, or a tab
    // panel already added together with the 0-based `page` the control sits on.
    void add(QWidget &widget, const QRect &design, uint8_t locks, QWidget &container, int page = -1);

    // Places every control for the content area's current size.
    void relayout();

    QSize designSize() const { return m_designSize; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct placed
    {
        QWidget *widget;
        QRect design;
        uint8_t locks;
        int container; // entry of the container, -1 the content area
        int page;      // page of a tab panel container, -1 none
    };

    QWidget &m_content;
    QSize m_designSize;
    std::vector<placed> m_entries;
    std::map<const QWidget *, int> m_entryOf;
};

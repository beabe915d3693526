#pragma once

#include <QPoint>
#include <QTabWidget>

// A tab panel whose pages are plain widgets. It can tell where its pages sit
// inside it before it has ever been shown, so controls given in window
// coordinates can be placed on a page at once.
class tabPanel : public QTabWidget
{
    Q_OBJECT

public:
    explicit tabPanel(QWidget *parent = nullptr);

    // Top left corner of the page area in the panel's own coordinates, as the
    // style lays it out for the panel's current size.
    QPoint pageOrigin() const;
    // The page widget at 0-based `index`, or null.
    QWidget *page(int index) const { return widget(index); }
};

/*
 * Finds a tab panel's page area by asking the style for the tab contents rectangle.
 */
#include "runtime/gui/tabPanel.h"

#include <QStyle>
#include <QStyleOptionTabWidgetFrame>

tabPanel::tabPanel(QWidget *parent) : QTabWidget(parent) {}

QPoint tabPanel::pageOrigin() const
{
    QStyleOptionTabWidgetFrame option;
    initStyleOption(&option);
    return style()->subElementRect(QStyle::SE_TabWidgetTabContents, &option, this).topLeft();
}

/*
 * Exercises the listBox widget as a table of text rows. The tests cover reading and writing cells
 * by row and column, adding columns to fit a wider row, and clearing rows while the headings stay.
 * They also cover single-row selection through listIndex with its Change signal, and the
 * DoubleClick signal raised from the viewport.
 */
#include "runtime/gui/listBox.h"

#include <QApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace {
// Builds a five-cell row whose first cell varies. The last cell starts with a blank, so tests can
// check that leading spaces are kept.
QStringList row(const QString &first)
{
    return {first, QStringLiteral("0x50"), QStringLiteral("R"), QStringLiteral("2"),
            QStringLiteral(" 0x01 0x02")};
}

// The double-click goes to the viewport, not to the widget itself, because item views take their
// mouse events there. The global position is mapped from the local point.
void doubleClick(listBox &list, const QPoint &at)
{
    QMouseEvent press(QEvent::MouseButtonDblClick, at, list.viewport()->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list.viewport(), &press);
}
} // namespace

TEST(listBox, Rows_KeepTheirCellsExactly)
{
    listBox list;
    list.setColumnCount(5);
    list.addRow(row(QStringLiteral("t0")));
    // A three-cell row in a five-column list. Its first cell holds blanks, a comma and quotes,
    // which must come back unchanged.
    list.addRow({QStringLiteral(" a, \"b\" "), QString(), QStringLiteral("W")});
    EXPECT_EQ(list.rowCount(), 2);
    EXPECT_EQ(list.cell(0, 4), QStringLiteral(" 0x01 0x02"));
    EXPECT_EQ(list.cell(1, 0), QStringLiteral(" a, \"b\" "));
    EXPECT_EQ(list.cell(1, 3), QString()); // a short row reads empty past its cells
    EXPECT_EQ(list.cell(2, 0), QString()); // past the rows
    EXPECT_EQ(list.cell(0, 5), QString()); // past the columns
    list.setCell(1, 3, QStringLiteral("7"));
    EXPECT_EQ(list.cell(1, 3), QStringLiteral("7"));
    list.setCell(9, 0, QStringLiteral("lost")); // ignored, no failure
    EXPECT_EQ(list.rowCount(), 2);
}

TEST(listBox, WiderRow_AddsColumnsSoNothingIsLost)
{
    listBox list;
    EXPECT_EQ(list.columnCount(), 1);
    list.addRow(row(QStringLiteral("t0")));
    EXPECT_EQ(list.columnCount(), 5);
    EXPECT_EQ(list.cell(0, 2), QStringLiteral("R"));
}

TEST(listBox, DeleteAllRows_KeepsColumnsAndHeadings)
{
    listBox list;
    list.setHeadings({QStringLiteral("Time"), QStringLiteral("Addr"), QStringLiteral("R/W"),
                      QStringLiteral("Len"), QStringLiteral("Data")});
    list.addRow(row(QStringLiteral("t0")));
    // A selection is made before clearing, so the test can see deleteAllRows reset the index to
    // -1.
    list.setListIndex(0);
    list.deleteAllRows();
    EXPECT_EQ(list.rowCount(), 0);
    EXPECT_EQ(list.columnCount(), 5);
    EXPECT_EQ(list.headingText(4), QStringLiteral("Data"));
    EXPECT_EQ(list.listIndex(), -1);
    list.addRow(row(QStringLiteral("t1")));
    EXPECT_EQ(list.cell(0, 0), QStringLiteral("t1"));
}

TEST(listBox, ListIndex_SelectsOneRowAndRaisesChange)
{
    listBox list;
    int changes = 0;
    QObject::connect(&list, &listBox::Change, [&] { ++changes; });
    for (int i = 0; i < 3; ++i)
        list.addRow(row(QString::number(i)));
    EXPECT_EQ(list.listIndex(), -1); // adding selects nothing
    EXPECT_EQ(changes, 0);
    list.setListIndex(2);
    EXPECT_EQ(list.listIndex(), 2);
    list.setListIndex(1);
    EXPECT_EQ(list.listIndex(), 1);
    list.setListIndex(-1);
    EXPECT_EQ(list.listIndex(), -1);
    list.setListIndex(3); // past the end: none
    EXPECT_EQ(list.listIndex(), -1);
    // There are four calls but only three changes, because the last call leaves the index at -1,
    // where it already was.
    EXPECT_EQ(changes, 3);
}

TEST(listBox, DoubleClick_IsRaisedOnARowAndBelowTheRows)
{
    listBox list;
    // The widget is shown and events are processed so that visualRect gives real geometry. The
    // point at y 180 in a 200-high view lies below the single row, so it checks that empty space
    // also raises DoubleClick.
    list.resize(200, 200);
    list.show();
    QApplication::processEvents();
    list.addRow({QStringLiteral("0x20")});
    int clicks = 0;
    QObject::connect(&list, &listBox::DoubleClick, [&] { ++clicks; });
    doubleClick(list, list.visualRect(list.model()->index(0, 0)).center());
    doubleClick(list, QPoint(10, 180));
    EXPECT_EQ(clicks, 2);
}

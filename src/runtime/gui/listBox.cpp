#include "runtime/gui/listBox.h"

#include <QHeaderView>

#include <algorithm>

listBox::listBox(QWidget *parent) : QTableWidget(parent)
{
    setColumnCount(1);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    setShowGrid(false);
    verticalHeader()->hide();
    horizontalHeader()->hide();
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
}

void listBox::addRow(const QStringList &cells)
{
    if (cells.size() > columnCount()) {
        setColumnCount(int(cells.size()));
        applyColumnWidths();
    }
    const int row = rowCount();
    insertRow(row);
    for (int column = 0; column < cells.size(); ++column)
        setItem(row, column, new QTableWidgetItem(cells[column]));
}

void listBox::deleteAllRows()
{
    setRowCount(0);
}

QString listBox::cell(int64_t row, int64_t column) const
{
    if (row < 0 || column < 0 || row >= rowCount() || column >= columnCount())
        return {};
    const QTableWidgetItem *found = item(int(row), int(column));
    return found ? found->text() : QString();
}

void listBox::setCell(int64_t row, int64_t column, const QString &text)
{
    if (row < 0 || column < 0 || row >= rowCount() || column >= columnCount())
        return;
    setItem(int(row), int(column), new QTableWidgetItem(text));
}

int64_t listBox::listIndex() const
{
    const QList<QTableWidgetItem *> selected = selectedItems();
    return selected.isEmpty() ? -1 : selected.first()->row();
}

void listBox::setListIndex(int64_t row)
{
    if (row < 0 || row >= rowCount()) {
        clearSelection();
        return;
    }
    selectRow(int(row));
    scrollToItem(item(int(row), 0));
}

void listBox::setColumnWidths(const QString &widths)
{
    m_widths = widths.split(QLatin1Char(','));
    for (QString &width : m_widths)
        width = width.trimmed();
    applyColumnWidths();
}

void listBox::setHasHeading(bool on)
{
    horizontalHeader()->setVisible(on);
}

void listBox::setHeadings(const QStringList &headings)
{
    if (headings.size() > columnCount())
        setColumnCount(int(headings.size()));
    setHorizontalHeaderLabels(headings);
}

void listBox::setColumnsResizable(bool on)
{
    m_resizable = on;
    applyColumnWidths();
}

void listBox::setGridLines(bool horizontal, bool vertical)
{
    // Qt draws both kinds of grid line or neither.
    setShowGrid(horizontal || vertical);
}

void listBox::applyColumnWidths()
{
    QHeaderView *header = horizontalHeader();
    const int available = std::max(0, viewport()->width());
    for (int column = 0; column < columnCount(); ++column) {
        const QString width = column < m_widths.size() ? m_widths[column] : QStringLiteral("*");
        header->setSectionResizeMode(column, m_resizable ? QHeaderView::Interactive : QHeaderView::Fixed);
        if (width.endsWith(QLatin1Char('%'))) {
            header->resizeSection(column, int(available * width.chopped(1).toDouble() / 100.0));
        } else if (width != QLatin1String("*")) {
            bool ok = false;
            const int pixels = width.toInt(&ok);
            if (ok)
                header->resizeSection(column, std::max(0, pixels));
        }
    }
    header->setStretchLastSection(true);
}

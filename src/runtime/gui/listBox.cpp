/*
 * A QTableView over a listBoxModel that selects whole rows, one at a time, never edits a cell, and
 * hides both headers until setHasHeading shows the horizontal one. Row and cell calls pass
 * straight to the model. The width list is kept in m_widths and applied again by applyColumnWidths
 * whenever the column count or the resizable flag changes. Selection changes and double-clicks are
 * passed on as the Change and DoubleClick signals.
 */
#include "runtime/gui/listBox.h"

#include "runtime/gui/listBoxModel.h"

#include <QHeaderView>
#include <QItemSelectionModel>

#include <algorithm>

listBox::listBox(QWidget *parent) : QTableView(parent), m_model(new listBoxModel(this))
{
    setModel(m_model);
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
    // Every row is one line high: fixed sections keep adding a row to a long list cheap.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    // The row header is never shown; left connected it would find the position of
    // every new current row, a walk over all rows each time one is selected.
    disconnect(selectionModel(), &QItemSelectionModel::currentChanged, verticalHeader(), nullptr);
    // Fires for every change of selection: a user click, selectRow from setListIndex, and the
    // clearing that setListIndex does for an out-of-range row.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { emit Change(); });
}

void listBox::addRow(const QStringList &cells)
{
    // The model may add columns to fit a long row; only then do the new columns need their widths
    // from m_widths.
    const int64_t columns = m_model->columnCount();
    m_model->addRow(cells);
    if (m_model->columnCount() != columns)
        applyColumnWidths();
}

void listBox::deleteAllRows()
{
    m_model->deleteAllRows();
}

QString listBox::cell(int64_t row, int64_t column) const
{
    return m_model->cell(row, column);
}

void listBox::setCell(int64_t row, int64_t column, const QString &text)
{
    m_model->setCell(row, column, text);
}

int64_t listBox::rowCount() const
{
    return m_model->rowCount();
}

int64_t listBox::columnCount() const
{
    return m_model->columnCount();
}

void listBox::setColumnCount(int64_t columns)
{
    m_model->setColumnCount(columns);
    // Applied every time, even when the model ignored an unchanged count.
    applyColumnWidths();
}

int64_t listBox::listIndex() const
{
    // Single selection mode leaves at most one selected row, so the first entry is the only one.
    const QModelIndexList selected = selectionModel()->selectedRows();
    return selected.isEmpty() ? -1 : selected.first().row();
}

void listBox::setListIndex(int64_t row)
{
    // Any row outside 0..rowCount()-1, -1 included, clears the selection instead.
    if (row < 0 || row >= rowCount()) {
        clearSelection();
        return;
    }
    selectRow(int(row));
    scrollTo(m_model->index(int(row), 0));
}

void listBox::setColumnWidths(const QString &widths)
{
    // Each entry is trimmed, so "150, 44" reads as "150" and "44". An entry that is none of
    // pixels, "n%" or "*" (an empty string, for one) leaves its column's size as it is.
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
    const int64_t columns = m_model->columnCount();
    m_model->setHeadings(headings);
    if (m_model->columnCount() != columns)
        applyColumnWidths();
}

QString listBox::headingText(int64_t column) const
{
    return m_model->heading(column);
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

void listBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The base handler runs first, so the view handles the click as usual before DoubleClick is
    // emitted.
    QTableView::mouseDoubleClickEvent(event);
    emit DoubleClick();
}

void listBox::applyColumnWidths()
{
    QHeaderView *header = horizontalHeader();
    // Percentages are taken of the viewport's width at the moment of the call; with a width of
    // 400, "25%" gives 100 pixels.
    const int available = std::max(0, viewport()->width());
    for (int column = 0; column < m_model->columnCount(); ++column) {
        // Columns past the end of the list count as "*".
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

/*
 * Keeps the list's rows as plain string lists that may be shorter than the column count. A missing
 * cell reads as empty. The column count is separate from the row lengths, starts at 1 and is held
 * between 0 and 65536. Each change is wrapped in Qt's insert, remove or reset notifications, or
 * signalled as changed data, so an attached view follows it.
 */
#include "runtime/gui/listBoxModel.h"

#include <algorithm>

listBoxModel::listBoxModel(QObject *parent) : QAbstractTableModel(parent) {}

int listBoxModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: only the invisible root has rows or columns.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int listBoxModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_columns;
}

QVariant listBoxModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    return cell(index.row(), index.column());
}

QVariant listBoxModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return {};
    return heading(section);
}

void listBoxModel::addRow(const QStringList &cells)
{
    // Columns are added before the row is inserted, so a view sees them first. With 3 columns, a
    // row of 5 cells makes 5 columns.
    if (cells.size() > m_columns)
        setColumnCount(cells.size());
    const int row = int(m_rows.size());
    beginInsertRows(QModelIndex(), row, row);
    m_rows.append(cells);
    endInsertRows();
}

void listBoxModel::deleteAllRows()
{
    // Nothing to clear: this skips a needless model reset.
    if (m_rows.isEmpty())
        return;
    beginResetModel();
    m_rows.clear();
    // Gives back the memory of a long list, not only its rows.
    m_rows.squeeze();
    endResetModel();
}

QString listBoxModel::cell(int64_t row, int64_t column) const
{
    if (row < 0 || column < 0 || row >= m_rows.size() || column >= m_columns)
        return {};
    const QStringList &cells = m_rows[row];
    // A row shorter than the column count reads as empty past its end.
    return column < cells.size() ? cells[column] : QString();
}

void listBoxModel::setCell(int64_t row, int64_t column, const QString &text)
{
    if (row < 0 || column < 0 || row >= m_rows.size() || column >= m_columns)
        return;
    QStringList &cells = m_rows[row];
    // Pads a short row with empty cells up to the column written.
    while (cells.size() <= column)
        cells.append(QString());
    cells[column] = text;
    const QModelIndex changed = index(int(row), int(column));
    emit dataChanged(changed, changed, {Qt::DisplayRole});
}

void listBoxModel::setColumnCount(int64_t columns)
{
    // A negative count gives 0 columns; anything above 1 << 16 (65536) is cut to it.
    const int wanted = int(std::clamp<int64_t>(columns, 0, 1 << 16));
    if (wanted == m_columns)
        return;
    if (wanted > m_columns) {
        beginInsertColumns(QModelIndex(), m_columns, wanted - 1);
        m_columns = wanted;
        endInsertColumns();
    } else {
        beginRemoveColumns(QModelIndex(), wanted, m_columns - 1);
        m_columns = wanted;
        // Cells past the last column go with it.
        for (QStringList &cells : m_rows)
            if (cells.size() > wanted)
                cells.resize(wanted);
        endRemoveColumns();
    }
}

void listBoxModel::setHeadings(const QStringList &headings)
{
    if (headings.size() > m_columns)
        setColumnCount(headings.size());
    // Stored as given: fewer headings than columns leave the rest empty, and no columns are
    // removed.
    m_headings = headings;
    // Skipped with no columns, since the range 0..-1 would be empty.
    if (m_columns > 0)
        emit headerDataChanged(Qt::Horizontal, 0, m_columns - 1);
}

QString listBoxModel::heading(int64_t column) const
{
    return column >= 0 && column < m_headings.size() ? m_headings[column] : QString();
}

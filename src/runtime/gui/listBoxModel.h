#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>

#include <cstdint>

// The rows of a listBox: text cells only, kept exactly as given, plus the
// column headings. One QStringList per row, so a log of a hundred thousand
// rows costs a few dozen megabytes, not an item object per cell.
class listBoxModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit listBoxModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Appends a row; cells beyond the column count add columns, so nothing is lost.
    void addRow(const QStringList &cells);
    void deleteAllRows();
    // The cell's text; empty outside the rows and columns.
    QString cell(int64_t row, int64_t column) const;
    // Ignored outside the rows and columns.
    void setCell(int64_t row, int64_t column, const QString &text);

    void setColumnCount(int64_t columns);
    void setHeadings(const QStringList &headings);
    QString heading(int64_t column) const;

private:
    QList<QStringList> m_rows;
    QStringList m_headings;
    int m_columns = 1;
};

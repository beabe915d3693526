#pragma once

#include <QStringList>
#include <QTableWidget>

#include <cstdint>

// A multi-column list of text rows with optional headings and grid lines,
// one row selected at a time. Cells keep their text exactly.
class listBox : public QTableWidget
{
    Q_OBJECT

public:
    explicit listBox(QWidget *parent = nullptr);

    // Appends a row (cells beyond the column count add columns, so nothing is lost).
    void addRow(const QStringList &cells);
    // Deletes every row; columns and headings stay.
    void deleteAllRows();
    QString cell(int64_t row, int64_t column) const;
    void setCell(int64_t row, int64_t column, const QString &text);
    int64_t listIndex() const; // selected row, -1 none
    void setListIndex(int64_t row);

    // Column widths as a list such as "150, 44,40,40,*": pixels, "n%" of the
    // width, or "*" for a column that takes the rest.
    void setColumnWidths(const QString &widths);
    void setHasHeading(bool on);
    void setHeadings(const QStringList &headings);
    void setColumnsResizable(bool on);
    void setGridLines(bool horizontal, bool vertical);

private:
    void applyColumnWidths();

    QStringList m_widths;
    bool m_resizable = false;
};

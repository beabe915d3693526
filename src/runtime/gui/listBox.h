#pragma once

#include <QStringList>
#include <QTableView>

#include <cstdint>

class listBoxModel;

// A multi-column list of text rows with optional headings and grid lines,
// one row selected at a time. Cells keep their text exactly. The rows live in
// a model of plain texts, so a long log stays cheap to hold and to grow.
class listBox : public QTableView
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
    int64_t rowCount() const;
    int64_t columnCount() const;
    void setColumnCount(int64_t columns);
    int64_t listIndex() const; // selected row, -1 none
    void setListIndex(int64_t row);

    // Column widths as a list such as "150, 44,40,40,*": pixels, "n%" of the
    // width, or "*" for a column that takes the rest.
    void setColumnWidths(const QString &widths);
    void setHasHeading(bool on);
    void setHeadings(const QStringList &headings);
    QString headingText(int64_t column) const;
    void setColumnsResizable(bool on);
    void setGridLines(bool horizontal, bool vertical);

signals:
    // The selected row changed (by the user or in code).
    void Change();
    // The user double-clicked the list, on a row or not.
    void DoubleClick();

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void applyColumnWidths();

    listBoxModel *m_model;
    QStringList m_widths;
    bool m_resizable = false;
};

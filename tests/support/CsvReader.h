#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Reads back what the log export writes: lines ended by CR LF, cells separated
// by ", ", a cell in double quotes when it holds a comma, a quote, CR or LF
// (inner quotes doubled). Returns the rows of cells; `ok` false when the text
// is not of that form (an unclosed quote, text after a closing quote, a line
// without its CR LF).
class CsvReader
{
public:
    static QList<QStringList> read(const QString &text, bool *ok = nullptr);
};

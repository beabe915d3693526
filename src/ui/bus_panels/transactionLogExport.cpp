/*
 * Builds the export text and writes it: save wraps the file dialog and messages around writeFile,
 * which writes toText's output, which joins each row with joinCells and quoteCell.
 */
#include "ui/bus_panels/transactionLogExport.h"

#include "runtime/MessageBox.h"
#include "runtime/SaveDialog.h"
#include "runtime/Text.h"

#include <QFileInfo>
#include <QSaveFile>

namespace {
const QString lineEnd = QStringLiteral("\r\n");

bool needsQuotes(const QString &cell)
{
    for (const QChar c : cell) {
        if (c == u',' || c == u'"' || c == u'\r' || c == u'\n')
            return true;
    }
    return false;
}
} // namespace

QString transactionLogExport::quoteCell(const QString &cell)
{
    if (!needsQuotes(cell))
        return cell;
    QString quoted = cell;
    // Example: the cell say "hi" becomes "say ""hi""" with its outer quotes.
    quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QString transactionLogExport::joinCells(const QStringList &cells)
{
    QString line;
    for (qsizetype i = 0; i < cells.size(); ++i) {
        // The blank of the separator goes with the cell that follows, inside
        // its quotes when it has any: a CSV reader sees a quote only as a
        // field's first character.
        if (i > 0)
            line += u',' + quoteCell(u' ' + cells.at(i));
        else
            line += quoteCell(cells.at(i));
    }
    return line;
}

QString transactionLogExport::toText(const QStringList &header, const QList<QStringList> &rows)
{
    QString text;
    text.reserve((rows.size() + 1) * 64);
    text += joinCells(header) + lineEnd;
    for (const QStringList &row : rows)
        text += joinCells(row) + lineEnd;
    return text;
}

bool transactionLogExport::writeFile(const QString &path, const QStringList &header,
                                     const QList<QStringList> &rows, QString *error)
{
    const QString text = toText(header, rows);
    QSaveFile file(path);
    // The steps short-circuit: a failed open or write skips the commit, and QSaveFile drops its
    // temporary file, so the target changes only on a full commit.
    const bool written = file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0 && file.commit();
    if (!written && error)
        *error = file.errorString();
    return written;
}

bool transactionLogExport::save(const QString &title, const QString &suggestedName, const QStringList &header,
                                const rowSource &rows)
{
    const QString path =
        SaveDialog::getSaveFileName(title, suggestedName,
                                    {{QStringLiteral("Text File (*.txt)"), QStringLiteral("txt")},
                                     {QStringLiteral("CSV File (*.csv)"), QStringLiteral("csv")}});
    // An empty path means the dialog was cancelled: nothing is written and false is returned.
    if (path.isEmpty())
        return false;

    const QString name = QFileInfo(path).fileName();
    // Only the last three characters of the name pick the message; any other ending shows none,
    // and the file is still written.
    const QString ending = Text::Right(name, 3);
    if (Text::equals(ending, QStringLiteral("txt")))
        MessageBox::show(QStringLiteral("txt ") + name);
    else if (Text::equals(ending, QStringLiteral("csv")))
        MessageBox::show(QStringLiteral("csv ") + name);

    QString error;
    // A null row source writes the header line alone.
    if (writeFile(path, header, rows ? rows() : QList<QStringList>(), &error))
        return true;
    MessageBox::show(QStringLiteral("Unable to save the log: ") + error);
    return false;
}

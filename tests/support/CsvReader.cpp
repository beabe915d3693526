/*
 * Parses the log export's CSV in one pass, using a cell buffer, a row buffer and an atCellStart
 * flag. A quote opens a quoted cell only at the start of a cell. A cell or row ends only at the
 * two-character separators ", " or CR LF. Malformed input stops the scan and clears ok, and the
 * rows completed so far are returned.
 */
#include "CsvReader.h"

namespace {
// Whether the two characters at `i` are `first` and `second`.
bool pairAt(const QString &text, qsizetype i, QChar first, QChar second)
{
    // The bound is checked first, so a comma or CR as the very last character never matches and
    // stays cell text.
    return i + 1 < text.size() && text.at(i) == first && text.at(i + 1) == second;
}
} // namespace

QList<QStringList> CsvReader::read(const QString &text, bool *ok)
{
    QList<QStringList> rows;
    QStringList row;
    QString cell;
    bool good = true;
    qsizetype i = 0;
    const qsizetype n = text.size();
    bool atCellStart = true;
    while (i < n) {
        if (atCellStart && text.at(i) == u'"') {
            // Quoted cell: runs to the quote not doubled.
            ++i;
            bool closed = false;
            while (i < n) {
                if (text.at(i) == u'"') {
                    // Inside a quoted cell a doubled quote is one literal quote, so "a""b" yields
                    // a"b.
                    if (i + 1 < n && text.at(i + 1) == u'"') {
                        cell += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                cell += text.at(i++);
            }
            if (!closed) {
                good = false;
                break;
            }
            // The separator is not consumed here: the next pass sees it with atCellStart false and
            // ends the cell. Text after a closing quote, as in "a"x, or the end of the text right
            // after it, sets good to false.
            const bool endsCell = pairAt(text, i, u',', u' ') || pairAt(text, i, u'\r', u'\n');
            if (!endsCell) {
                good = false;
                break;
            }
            atCellStart = false;
            continue;
        }
        atCellStart = false;
        if (pairAt(text, i, u',', u' ')) {
            row << cell;
            cell.clear();
            i += 2;
            atCellStart = true;
        } else if (pairAt(text, i, u'\r', u'\n')) {
            row << cell;
            rows << row;
            row.clear();
            cell.clear();
            i += 2;
            atCellStart = true;
        } else {
            cell += text.at(i++);
        }
    }
    // A pending cell or row means the text ended without a final CR LF. Empty input returns no
    // rows with ok true.
    if (!row.isEmpty() || !cell.isEmpty())
        good = false; // the last line lacks its CR LF
    if (ok)
        *ok = good;
    return rows;
}

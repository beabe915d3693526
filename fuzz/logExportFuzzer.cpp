// The log export against any cells: commas, quotes, CR, LF, blanks at either
// end and any Unicode text. A standard (RFC 4180) CSV reader gets back every
// line with its cells: the first as it went in, each other one behind the
// blank of the ", " before it; and a line whose cells need no quoting is
// written exactly as those cells joined by ", ".
//
// Input: byte 0 bit 0 the cells are UTF-16 (else UTF-8); in the rest, byte 0x1E
// ends a row and 0x1F a cell.

#include "support/FuzzCheck.h"
#include "support/Rfc4180Reader.h"
#include "ui/bus_panels/transactionLogExport.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

bool needsQuotes(const QString &cell)
{
    return cell.contains(u',') || cell.contains(u'"') || cell.contains(u'\r') || cell.contains(u'\n');
}

// The cells as a CSV reader gets them back.
QStringList afterBlanks(QStringList cells)
{
    for (qsizetype i = 1; i < cells.size(); ++i)
        cells[i].prepend(u' ');
    return cells;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1 || size > 16384)
        return 0;
    const char *bytes = reinterpret_cast<const char *>(data + 1);
    const qsizetype length = qsizetype(size - 1);
    QString text;
    if (data[0] & 1) {
        std::u16string units(size_t(length / 2), u'\0');
        std::memcpy(units.data(), bytes, units.size() * sizeof(char16_t)); // the input need not be aligned
        text = QString::fromStdU16String(units);
    } else {
        text = QString::fromUtf8(bytes, length);
    }

    QList<QStringList> rows;
    for (const QString &row : text.split(QChar(0x1E)))
        rows << row.split(QChar(0x1F)); // every row holds at least one cell, as every log row does
    const QStringList header = {QStringLiteral("Time"), QStringLiteral("Address"), QStringLiteral("R/W"),
                                QStringLiteral("Len"), QStringLiteral("Data")};

    for (const QStringList &row : rows) {
        bool ordinary = true;
        for (const QString &cell : row) {
            if (needsQuotes(cell))
                ordinary = false;
            else
                FUZZ_CHECK(transactionLogExport::quoteCell(cell) == cell, "an ordinary cell was changed");
        }
        if (ordinary)
            FUZZ_CHECK(transactionLogExport::joinCells(row) == row.join(QStringLiteral(", ")),
                       "an ordinary line was changed");
    }

    bool ok = false;
    const QList<QStringList> back = Rfc4180Reader::read(transactionLogExport::toText(header, rows), &ok);
    FUZZ_CHECK(ok, "the export is not well-formed CSV");
    FUZZ_CHECK(back.size() == rows.size() + 1, "the export has another number of lines than rows");
    FUZZ_CHECK(back.first() == afterBlanks(header), "the header did not read back");
    for (qsizetype i = 0; i < rows.size(); ++i)
        FUZZ_CHECK(back.at(i + 1) == afterBlanks(rows.at(i)), "a row did not read back cell for cell");
    return 0;
}

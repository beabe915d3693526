#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// Saves a transaction log (the I2C list or the SPI text) as lines of cells
// joined by ", ", each line ended by CR LF, the same content for .txt and .csv.
// Ordinary cells are written exactly as they stand. A cell that would break the
// line into the wrong fields or lines (a comma, a double quote, CR or LF) is
// quoted CSV-style, and the blank of the ", " before it goes inside its quotes
// (`a,"  1,2,3"`, not `a,  "1,2,3"`): a CSV reader only takes a quote as the
// first character of a field. So a standard (RFC 4180) reader gets every line
// back with its number of cells, each cell after the first with the one blank
// in front that an ordinary cell also gives it.
class transactionLogExport
{
public:
    // The cell unchanged, or in double quotes with its inner quotes doubled.
    static QString quoteCell(const QString &cell);
    // The first cell quoted as needed, then each other one as "," followed by
    // blank + cell, quoted as needed: ordinary cells come out joined by ", ".
    static QString joinCells(const QStringList &cells);

    // The header line and one line per row, each ended by CR LF.
    static QString toText(const QStringList &header, const QList<QStringList> &rows);

    // Writes the header line and one line per row, replacing the file as a
    // whole: on failure the old file (if any) stays and nothing half-written is
    // left. False with the reason in `error` when it fails.
    static bool writeFile(const QString &path, const QStringList &header, const QList<QStringList> &rows,
                          QString *error);

    // "Save Log...": asks for a file (text or CSV), names the chosen type in a
    // message ("txt <name>" / "csv <name>"), then writes it. A failed write says
    // "Unable to save the log: " and why. True when a file was written.
    // The rows are taken once the dialog and the message have closed, so the
    // file holds what the log shows at that moment: replies go on being
    // handled while the dialog is open.
    using rowSource = std::function<QList<QStringList>()>;
    static bool save(const QString &title, const QString &suggestedName, const QStringList &header,
                     const rowSource &rows);
};

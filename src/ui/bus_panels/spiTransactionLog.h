#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The saved form of the SPI log: the header cells and one row of four cells
// (time, chip select, TX, RX) per complete entry of the log text. Cells are
// plain text; the export quotes them.
class spiTransactionLog
{
public:
    static QStringList header();

    // Reads the entries back from the log text. An entry is its labelled lines
    // ("Time: ", "CS: ", "TX (MOSI): ", "RX (MISO): ") closed by an empty line;
    // the time is taken after "Time: ", the other three values right after their
    // colon, so they keep the blank that follows it. A value an entry lacks is
    // "unknown"; an entry not closed by an empty line is left out.
    static QList<QStringList> rows(const QString &logText);
};

/*
 * Turns the SPI log text back into rows of four cells, reading it line by line and collecting
 * labelled values until an empty line closes the entry.
 */
#include "ui/bus_panels/spiTransactionLog.h"

#include "runtime/Text.h"

namespace {

const QString unknown = QStringLiteral("unknown");

// Labels are matched at the start of a line only: a transfer text pasted with
// a label in it stays inside its own value.
bool startsWith(const QString &line, const QString &label)
{
    return line.startsWith(label, Qt::CaseInsensitive);
}

} // namespace

QStringList spiTransactionLog::header()
{
    return {QStringLiteral("Time"), QStringLiteral("CS"), QStringLiteral("TX(MOSI)"),
            QStringLiteral("RX (MISO)")};
}

QList<QStringList> spiTransactionLog::rows(const QString &logText)
{
    QString text = logText;
    // CR LF goes first: a lone-CR pass alone would turn each CR LF into two breaks, and the empty
    // line between them would close an entry after every line.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');

    QList<QStringList> result;
    QString time = unknown;
    QString cs = unknown;
    QString tx = unknown;
    QString rx = unknown;
    for (const QString &line : text.split(u'\n')) {
        if (startsWith(line, QStringLiteral("Time:"))) {
            time = Text::Mid(line, 7);
        } else if (startsWith(line, QStringLiteral("CS:"))) {
            cs = Text::Mid(line, 4);
        } else if (startsWith(line, QStringLiteral("TX (MOSI): "))) {
            tx = Text::Mid(line, 11);
        } else if (startsWith(line, QStringLiteral("RX (MISO):"))) {
            rx = Text::Mid(line, 11);
        } else if (line.isEmpty() && time != unknown) {
            result.append({time, cs, tx, rx});
            time = cs = tx = rx = unknown;
        }
    }
    return result;
}

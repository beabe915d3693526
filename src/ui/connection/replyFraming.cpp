/*
 * Turns one received chunk into the text handed on, rewriting its line ends in a single pass and
 * then dropping the first one.
 */
#include "ui/connection/replyFraming.h"

QString replyFraming::normaliseChunk(const QString &text)
{
    static const QString crlf = QStringLiteral("\r\n");
    QString out;
    out.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r')) {
            out += crlf;
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i; // CR LF is one line end
        } else if (c == QLatin1Char('\n')) {
            out += crlf;
        } else {
            out += c;
        }
    }
    // For example, "\nOK\r" becomes "\r\nOK\r\n" and then "OK\r\n"; a chunk with no line end comes
    // back unchanged.
    const qsizetype first = out.indexOf(crlf);
    if (first >= 0)
        out.remove(first, crlf.size());
    return out;
}

#include "Rfc4180Reader.h"

namespace {

constexpr QChar quote = u'"';
constexpr QChar comma = u',';
constexpr QChar cr = u'\r';
constexpr QChar lf = u'\n';

// Reads one field starting at `i` and leaves `i` just after it; false when the
// field breaks the rules.
bool readField(const QString &text, qsizetype &i, QString &field)
{
    const qsizetype n = text.size();
    field.clear();
    if (i < n && text.at(i) == quote) {
        ++i;
        while (i < n) {
            const QChar c = text.at(i++);
            if (c != quote) {
                field += c;
            } else if (i < n && text.at(i) == quote) {
                field += quote;
                ++i;
            } else {
                return true; // the closing quote
            }
        }
        return false; // no closing quote
    }
    while (i < n && text.at(i) != comma && text.at(i) != cr && text.at(i) != lf) {
        if (text.at(i) == quote)
            return false;
        field += text.at(i++);
    }
    return true;
}

} // namespace

QList<QStringList> Rfc4180Reader::read(const QString &text, bool *ok)
{
    QList<QStringList> records;
    QStringList record;
    QString field;
    bool good = true;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        if (!readField(text, i, field)) {
            good = false;
            break;
        }
        record << field;
        if (i < n && text.at(i) == comma) {
            ++i;
            if (i < n)
                continue;
            record << QString(); // a comma at the very end: one more, empty field
        }
        const bool lineEnd = i + 1 < n && text.at(i) == cr && text.at(i + 1) == lf;
        if (i < n && !lineEnd) {
            good = false; // a lone CR or LF, or text after a closing quote
            break;
        }
        records << record;
        record.clear();
        if (lineEnd)
            i += 2;
    }
    if (ok)
        *ok = good;
    return records;
}

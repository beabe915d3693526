#include "runtime/Text.h"

#include <QDateTime>

#include <cmath>
#include <cstdlib>
#include <limits>

bool Text::equals(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

int64_t Text::InStr(const QString &haystack, const QString &needle, int64_t start)
{
    if (start < 1)
        start = 1;
    if (start > haystack.size() + 1)
        return 0;
    const qsizetype at = haystack.indexOf(needle, qsizetype(start - 1), Qt::CaseInsensitive);
    return at < 0 ? 0 : int64_t(at) + 1;
}

QString Text::Mid(const QString &text, int64_t start)
{
    if (start < 1)
        start = 1;
    if (start > text.size())
        return {};
    return text.mid(qsizetype(start - 1));
}

QString Text::Mid(const QString &text, int64_t start, int64_t length)
{
    if (length <= 0)
        return {};
    if (start < 1)
        start = 1;
    if (start > text.size())
        return {};
    return text.mid(qsizetype(start - 1), qsizetype(std::min<int64_t>(length, text.size())));
}

QString Text::Left(const QString &text, int64_t length)
{
    if (length <= 0)
        return {};
    return text.left(qsizetype(std::min<int64_t>(length, text.size())));
}

QString Text::Right(const QString &text, int64_t length)
{
    if (length <= 0)
        return {};
    return text.right(qsizetype(std::min<int64_t>(length, text.size())));
}

QString Text::Replace(const QString &text, const QString &find, const QString &with)
{
    if (find.isEmpty())
        return text;
    const qsizetype at = text.indexOf(find, 0, Qt::CaseInsensitive);
    if (at < 0)
        return text;
    QString out = text;
    out.replace(at, find.size(), with);
    return out;
}

QString Text::ReplaceAll(const QString &text, const QString &find, const QString &with)
{
    if (find.isEmpty())
        return text;
    QString out = text;
    out.replace(find, with, Qt::CaseInsensitive);
    return out;
}

QStringList Text::Split(const QString &text, QChar separator)
{
    if (text.isEmpty())
        return {};
    return text.split(separator, Qt::KeepEmptyParts);
}

double Text::Val(const QString &text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    if (i + 1 < n && text[i] == u'&') {
        const QChar kind = text[i + 1].toLower();
        const int base = kind == u'h' ? 16 : kind == u'b' ? 2 : kind == u'o' ? 8 : 0;
        if (base != 0) {
            // Read as an unsigned bit pattern; more digits than 64 bits keep the low ones.
            uint64_t value = 0;
            bool any = false;
            for (i += 2; i < n; ++i) {
                const int digit = QString(text[i]).toInt(nullptr, 16);
                const bool isDigit = text[i].isDigit() ||
                                     (base == 16 && text[i].toLower() >= u'a' && text[i].toLower() <= u'f');
                if (!isDigit || digit >= base)
                    break;
                value = value * uint64_t(base) + uint64_t(digit);
                any = true;
            }
            return any ? double(value) : 0.0;
        }
    }
    // Decimal: optional sign, digits, optional fraction and exponent.
    qsizetype end = i;
    if (end < n && (text[end] == u'+' || text[end] == u'-'))
        ++end;
    const qsizetype digitsStart = end;
    while (end < n && text[end].isDigit() && text[end].unicode() < 128)
        ++end;
    if (end < n && text[end] == u'.') {
        ++end;
        while (end < n && text[end].isDigit() && text[end].unicode() < 128)
            ++end;
    }
    if (end == digitsStart || (end == digitsStart + 1 && text[digitsStart] == u'.'))
        return 0.0;
    if (end < n && (text[end] == u'e' || text[end] == u'E')) {
        qsizetype e = end + 1;
        if (e < n && (text[e] == u'+' || text[e] == u'-'))
            ++e;
        const qsizetype expDigits = e;
        while (e < n && text[e].isDigit() && text[e].unicode() < 128)
            ++e;
        if (e > expDigits)
            end = e;
    }
    // strtod on the ASCII digits: an exponent past the double range gives +-HUGE_VAL, which we
    // clamp to the largest finite value so a huge number reads as huge, not as 0.
    const QByteArray digits = text.mid(i, end - i).toLatin1();
    const double v = std::strtod(digits.constData(), nullptr);
    if (std::isinf(v))
        return v > 0 ? std::numeric_limits<double>::max() : std::numeric_limits<double>::lowest();
    return std::isnan(v) ? 0.0 : v;
}

int64_t Text::toInt64(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 9223372036854775808.0)
        return std::numeric_limits<int64_t>::max();
    if (value < -9223372036854775808.0)
        return std::numeric_limits<int64_t>::min();
    return int64_t(value);
}

uint64_t Text::toUInt64(double value)
{
    if (std::isnan(value) || value <= 0.0)
        return 0;
    if (value >= 18446744073709551616.0)
        return std::numeric_limits<uint64_t>::max();
    return uint64_t(value);
}

QString Text::timeStamp()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

bool Text::isControlCharacter(char32_t codePoint)
{
    switch (QChar::category(codePoint)) {
    case QChar::Other_Control:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return false;
    }
}

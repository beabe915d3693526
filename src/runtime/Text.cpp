#include "runtime/Text.h"

#include <QDateTime>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <system_error>

namespace {
// Whether a decimal number ("[-]digits[.digits][e[+-]digits]") that does not
// fit a double is too large rather than too small: its decimal exponent, the
// written one plus the place of its first non-zero digit, is above zero.
bool isTooLarge(const QByteArray &number)
{
    qsizetype i = number.startsWith('-') ? 1 : 0;
    int64_t place = 0;
    bool leading = true;
    bool fraction = false;
    for (; i < number.size() && number[i] != 'e' && number[i] != 'E'; ++i) {
        if (number[i] == '.') {
            fraction = true;
        } else if (leading && number[i] == '0') {
            if (fraction)
                --place;
        } else {
            leading = false;
            if (!fraction)
                ++place;
        }
    }
    int64_t exponent = 0;
    bool negative = false;
    if (++i < number.size() && (number[i] == '+' || number[i] == '-'))
        negative = number[i++] == '-';
    for (; i < number.size() && exponent < 100000; ++i)
        exponent = exponent * 10 + (number[i] - '0');
    return place + (negative ? -exponent : exponent) > 0;
}
} // namespace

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
                const bool isDigit = text[i].isDigit() || (base == 16 && text[i].toLower() >= u'a' && text[i].toLower() <= u'f');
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
    // from_chars rather than strtod: it always reads a decimal point, whatever the
    // user's locale (Qt sets it from the environment at start-up). A number past
    // the double range reads as the largest value, so a huge number stays huge;
    // one too small for it reads as 0.
    QByteArray digits = text.mid(i, end - i).toLatin1();
    if (digits.startsWith('+'))
        digits.remove(0, 1);
    double v = 0.0;
    const std::from_chars_result read =
        std::from_chars(digits.constData(), digits.constData() + digits.size(), v);
    if (read.ec == std::errc::result_out_of_range) {
        if (!isTooLarge(digits))
            return 0.0;
        return digits.startsWith('-') ? std::numeric_limits<double>::lowest()
                                      : std::numeric_limits<double>::max();
    }
    if (read.ec != std::errc())
        return 0.0;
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

/*
 * Provides case-insensitive, 1-based string helpers, a number reader and saturating conversions to
 * 64-bit integers. Val first scans the text for the longest valid number prefix. It sums "&h",
 * "&b" and "&o" digits itself. A decimal goes as checked ASCII to decimalValue, which parses with
 * std::from_chars and settles overflow with leadingPower. The position helpers clamp their
 * arguments before calling Qt, so no index outside the text reaches it.
 */
#include "runtime/Text.h"

#include <QDateTime>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace {

// The value of an ASCII digit or letter digit (a/A = 10 .. f/F = 15), or -1. Other
// scripts' digits are no digits of a number here, as in the decimal form.
int asciiDigitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// Where the first significant digit of a plain decimal ("0.00123", "4500")
// stands, as a power of ten, before any exponent.
int64_t leadingPower(const char *first, const char *last)
{
    // Counts the integer digits from the first nonzero one on, so leading zeros don't count.
    int64_t whole = 0;
    const char *p = first;
    for (; p < last && *p >= '0' && *p <= '9'; ++p)
        if (whole > 0 || *p != '0')
            ++whole;
    // Example: "4500" returns 4, and "12.5" returns 2.
    if (whole > 0)
        return whole;
    if (p < last && *p == '.')
        ++p;
    // With no nonzero integer digit, the zeros right after the point give a negative count:
    // "0.00123" returns -2, and "0" returns 0.
    int64_t zeros = 0;
    for (; p < last && *p == '0'; ++p)
        ++zeros;
    return -zeros;
}

// A checked decimal ("-12.5e3": sign, digits, fraction, exponent) read without
// regard to the locale, which the application takes from the environment (a
// comma-decimal one would read "3.5" as 3). Past the double range it reads as
// the largest value of its sign; too small, as 0.
double decimalValue(const QByteArray &ascii)
{
    const char *first = ascii.constData();
    const char *last = first + ascii.size();
    bool negative = false;
    // from_chars takes no leading '+'. The sign is applied last, so the overflow case below picks
    // a magnitude without it.
    if (first < last && (*first == '+' || *first == '-')) {
        negative = *first == '-';
        ++first;
    }
    double value = 0.0;
    // from_chars ignores the C locale, so '.' is always the decimal mark.
    const std::from_chars_result result = std::from_chars(first, last, value, std::chars_format::general);
    // On overflow or underflow the parsed value is not used. The size is judged from the digits
    // before the exponent plus the exponent itself.
    if (result.ec == std::errc::result_out_of_range) {
        const char *mark = std::find_if(first, last, [](char c) { return c == 'e' || c == 'E'; });
        int64_t exponent = 0;
        if (mark != last) {
            const char *digits = mark + 1;
            const bool negativeExponent = digits < last && *digits == '-';
            if (digits < last && (*digits == '-' || *digits == '+'))
                ++digits;
            // The exponent stops growing once it reaches 100000, far past any double, so it can't
            // overflow int64. Val has already checked that only digits follow the sign here.
            for (; digits < last && exponent < 100000; ++digits)
                exponent = exponent * 10 + (*digits - '0');
            if (negativeExponent)
                exponent = -exponent;
        }
        // A positive sum means too large, anything else too small: "1e400" gives 1 + 400 > 0, so
        // the largest double, and "0.001e-400" gives -2 - 400, so 0.
        value = leadingPower(first, mark) + exponent > 0 ? std::numeric_limits<double>::max() : 0.0;
    } else if (result.ec != std::errc()) {
        value = 0.0;
    }
    return negative ? -value : value;
}

} // namespace

bool Text::equals(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

int64_t Text::InStr(const QString &haystack, const QString &needle, int64_t start)
{
    // A start below 1 searches from the first character. Example: InStr("abcab", "B", 3) searches
    // from index 2, finds index 4 and returns 5.
    if (start < 1)
        start = 1;
    if (start > haystack.size() + 1)
        return 0;
    const qsizetype at = haystack.indexOf(needle, qsizetype(start - 1), Qt::CaseInsensitive);
    // Qt's 0-based index becomes 1-based, and its -1 for a miss becomes 0.
    return at < 0 ? 0 : int64_t(at) + 1;
}

QString Text::Mid(const QString &text, int64_t start)
{
    // Example: Mid("hello", 3) gives "llo", and a start of 0 or less gives the whole text.
    if (start < 1)
        start = 1;
    if (start > text.size())
        return {};
    return text.mid(qsizetype(start - 1));
}

QString Text::Mid(const QString &text, int64_t start, int64_t length)
{
    // A length of 0 or less gives empty text before the start is even looked at.
    if (length <= 0)
        return {};
    if (start < 1)
        start = 1;
    if (start > text.size())
        return {};
    // The length is capped at the text size, and Qt stops at the end of the text: Mid("hello", 2,
    // 3) gives "ell", and Mid("hello", 4, 99) gives "lo".
    return text.mid(qsizetype(start - 1), qsizetype(std::min<int64_t>(length, text.size())));
}

QString Text::Left(const QString &text, int64_t length)
{
    if (length <= 0)
        return {};
    // A length past the end gives the whole text: Left("abc", 10) gives "abc".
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
    // An empty search string leaves the text unchanged rather than matching everywhere.
    if (find.isEmpty())
        return text;
    const qsizetype at = text.indexOf(find, 0, Qt::CaseInsensitive);
    if (at < 0)
        return text;
    QString out = text;
    // Only the span found is spliced, so the rest of the text keeps its case.
    out.replace(at, find.size(), with);
    return out;
}

QString Text::ReplaceAll(const QString &text, const QString &find, const QString &with)
{
    if (find.isEmpty())
        return text;
    QString out = text;
    // Example: ReplaceAll("aAa", "a", "b") gives "bbb".
    out.replace(find, with, Qt::CaseInsensitive);
    return out;
}

QStringList Text::Split(const QString &text, QChar separator)
{
    // QString::split would give one empty piece for empty text; here there is none. "a,,b" gives
    // "a", "" and "b", and "a," gives "a" and "".
    if (text.isEmpty())
        return {};
    return text.split(separator, Qt::KeepEmptyParts);
}

double Text::Val(const QString &text)
{
    // Only blanks and tabs are skipped. Any other leading character ends the number at once, so
    // the result is 0.
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    // A prefix needs a character after the '&': "&h1F" reads 31, "&b101" reads 5 and "&o17" reads
    // 15. Any other letter falls through to the decimal reader, which finds no digit at the '&'
    // and gives 0.
    if (i + 1 < n && text[i] == u'&') {
        const QChar kind = text[i + 1].toLower();
        const int base = kind == u'h' ? 16 : kind == u'b' ? 2 : kind == u'o' ? 8 : 0;
        if (base != 0) {
            // Exact while the value fits 64 bits; beyond that it goes on as a double, so a
            // longer number reads as huge (as a long decimal does), never as its low bits.
            uint64_t value = 0;
            double wide = 0.0;
            bool overflowed = false;
            bool any = false;
            for (i += 2; i < n; ++i) {
                // Reading stops at the first character that is not a digit of the base, so "&h1G"
                // reads 1 and "&b12" reads 1.
                const int digit = asciiDigitValue(text[i]);
                if (digit < 0 || digit >= base)
                    break;
                any = true;
                // The test keeps value * base + digit within 64 bits: it passes only while value
                // <= (max - digit) / base.
                if (!overflowed &&
                    value <= (std::numeric_limits<uint64_t>::max() - uint64_t(digit)) / uint64_t(base)) {
                    value = value * uint64_t(base) + uint64_t(digit);
                    continue;
                }
                if (!overflowed) {
                    overflowed = true;
                    wide = double(value);
                }
                wide = wide * base + digit;
            }
            // A prefix followed by no digit of its base, as in "&hZ", gives 0.
            if (!any)
                return 0.0;
            if (!overflowed)
                return double(value);
            // A double that overflows to infinity is capped at the largest finite value.
            return std::isinf(wide) ? std::numeric_limits<double>::max() : wide;
        }
    }
    // Decimal: optional sign, digits, optional fraction and exponent.
    qsizetype end = i;
    // The scan only finds where the number ends; anything after it, as in "12abc", is ignored.
    if (end < n && (text[end] == u'+' || text[end] == u'-'))
        ++end;
    const qsizetype digitsStart = end;
    // QChar::isDigit also accepts other scripts' digits. The code-point check keeps only ASCII
    // ones, so the later toLatin1 loses no character.
    while (end < n && text[end].isDigit() && text[end].unicode() < 128)
        ++end;
    if (end < n && text[end] == u'.') {
        ++end;
        while (end < n && text[end].isDigit() && text[end].unicode() < 128)
            ++end;
    }
    // Nothing read, or a lone point such as "." or "-.", is no number and gives 0.
    if (end == digitsStart || (end == digitsStart + 1 && text[digitsStart] == u'.'))
        return 0.0;
    // An exponent counts only with at least one digit, so "2e" and "2e+" both read as 2.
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
    // Starting at i leaves out the skipped blanks.
    return decimalValue(text.mid(i, end - i).toLatin1());
}

int64_t Text::toInt64(double value)
{
    // NaN has no integer value, so it gives 0.
    if (std::isnan(value))
        return 0;
    // 2^63 itself is out of range, while -2^63 still converts exactly. Inside the range the cast
    // truncates toward zero: 3.9 gives 3 and -3.9 gives -3.
    if (value >= 9223372036854775808.0)
        return std::numeric_limits<int64_t>::max();
    if (value < -9223372036854775808.0)
        return std::numeric_limits<int64_t>::min();
    return int64_t(value);
}

uint64_t Text::toUInt64(double value)
{
    // Every negative value, and zero, gives 0.
    if (std::isnan(value) || value <= 0.0)
        return 0;
    // 2^64 and above saturate; below that, values truncate as in toInt64.
    if (value >= 18446744073709551616.0)
        return std::numeric_limits<uint64_t>::max();
    return uint64_t(value);
}

QString Text::timeStamp()
{
    // Uses the local time of the system clock.
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

bool Text::isControlCharacter(char32_t codePoint)
{
    // Other_Control covers the C0 and C1 controls such as CR, LF and tab; the two separators are
    // U+2028 and U+2029.
    switch (QChar::category(codePoint)) {
    case QChar::Other_Control:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return false;
    }
}

bool Text::isPrintable(const QString &text)
{
    if (text.isEmpty())
        return false;
    // Converted to UCS-4 so that a character outside the BMP is tested as one code point, not as
    // two surrogates.
    for (char32_t codePoint : text.toUcs4())
        if (isControlCharacter(codePoint))
            return false;
    return true;
}

/*
 * Parses, clamps and formats the numbers typed into the numeric fields, and decides which
 * keystrokes a field accepts. Text is classed as hexadecimal, binary or decimal by its marker or
 * shape. Its 0x or 0b marker is rewritten to &h or &b before it is read as a number. It is then
 * clamped to the caller's limits and written back in the same base, padded to 8, 16 or more bits.
 * FilterKeyDown returns true for a key to keep out, matching the enhanceTextField KeyDown
 * contract.
 */
#include "app/numeric_entry/guiUtilities.h"

#include "runtime/Text.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace {

// The whole text is a decimal number: optional sign, digits, optional fraction. No blanks, no exponent.
bool isDecimalNumber(const QString &text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    qsizetype digits = 0;
    while (i < n && text[i] >= u'0' && text[i] <= u'9') {
        ++i;
        ++digits;
    }
    if (i < n && text[i] == u'.') {
        ++i;
        while (i < n && text[i] >= u'0' && text[i] <= u'9') {
            ++i;
            ++digits;
        }
    }
    // Digits on either side of the point count, so "5.", ".5" and "-5" pass, while "", "+", "."
    // and "1e3" fail.
    return digits > 0 && i == n;
}

// Double to unsigned 64 bits without undefined behaviour: truncation toward zero, negative values
// modulo 2^64, saturation at both ends.
uint64_t toUnsignedWrapping(double x)
{
    constexpr double twoTo63 = 9223372036854775808.0;
    constexpr double twoTo64 = 18446744073709551616.0;
    if (std::isnan(x))
        return 0;
    // Values of 2^64 and above, including +infinity, saturate to the largest value.
    if (x >= twoTo64)
        return std::numeric_limits<uint64_t>::max();
    if (x >= 0.0)
        return uint64_t(x);
    // Values below -2^63, including -infinity, saturate to 2^63, the same value -2^63 itself wraps
    // to. For example, -1.5 truncates to -1 and wraps to 2^64 - 1.
    if (x < -twoTo63)
        return uint64_t(1) << 63;
    // -2^63 <= x < 0: the signed conversion is defined; unsigned conversion wraps modulo 2^64.
    return uint64_t(int64_t(x));
}

// The number at the start of the text, like Text::Val, except that numbers too large for 64 bits keep
// their magnitude (so they saturate later) instead of keeping their low bits or reading as 0.
double readLeadingNumber(const QString &text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    // Only blanks and tabs are skipped before the number.
    while (i < n && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    // A &h or &b prefix in either case is read here digit by digit. The first character that is
    // not a digit of the base ends the number, so "&b102" reads as 2.
    if (i + 1 < n && text[i] == u'&' && (text[i + 1].toLower() == u'h' || text[i + 1].toLower() == u'b')) {
        const unsigned base = text[i + 1].toLower() == u'h' ? 16 : 2;
        uint64_t exact = 0;
        double magnitude = 0.0;
        bool overflowed = false;
        for (i += 2; i < n; ++i) {
            const char16_t c = text[i].toLower().unicode();
            unsigned digit = 0;
            if (c >= u'0' && c <= u'9')
                digit = unsigned(c - u'0');
            else if (c >= u'a' && c <= u'f')
                digit = unsigned(c - u'a') + 10;
            else
                break;
            if (digit >= base)
                break;
            // Before the next multiply would pass 2^64 - 1, the digits go on adding up in a double
            // so the magnitude keeps growing. "&h1" followed by sixteen zeros reads as 2^64, which
            // later saturates.
            if (!overflowed && exact > (std::numeric_limits<uint64_t>::max() - digit) / base) {
                overflowed = true;
                magnitude = double(exact);
            }
            if (overflowed)
                magnitude = magnitude * base + digit;
            else
                exact = exact * base + digit;
        }
        return overflowed ? magnitude : double(exact);
    }
    // A nonzero result is taken as it is; only a zero is checked again below.
    const double value = Text::Val(text);
    if (value != 0.0)
        return value;
    // Text::Val reads a decimal number that overflows a double as 0; keep it as an infinity instead.
    static const QRegularExpression leadingDecimal(
        QStringLiteral("^[ \\t]*([+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?)"));
    const QRegularExpressionMatch match = leadingDecimal.match(text);
    if (!match.hasMatch())
        return 0.0;
    bool ok = false;
    const double parsed = match.captured(1).toDouble(&ok);
    // The second parse changes the result only when it overflows to an infinity. Any finite parse,
    // a real 0 included, still returns 0.
    return std::isinf(parsed) ? parsed : 0.0;
}

bool fitsInBits(uint64_t value, uint64_t widthBits)
{
    // Shifting by 64 or more is undefined, so such widths are answered without shifting.
    return widthBits >= 64 || value < (uint64_t(1) << widthBits);
}

// The last `count` characters of `text` (all of it when shorter).
QString lastChars(const QString &text, uint64_t count)
{
    if (count >= uint64_t(text.size()))
        return text;
    return text.right(qsizetype(count));
}

bool isEditingKey(char16_t code)
{
    switch (code) {
    case guiUtilities::keyBackspace:
    case guiUtilities::keyEnd:
    case guiUtilities::keyHome:
    case guiUtilities::keyDelete:
    case guiUtilities::keyLeft:
    case guiUtilities::keyRight:
    case guiUtilities::keyTab:
        return true;
    default:
        return false;
    }
}

bool isHexDigitOrMarker(char16_t c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F') || c == u'x' ||
           c == u'X';
}

} // namespace

numericBases guiUtilities::determineNumericBaseFromStr(const QString &text)
{
    // A marker anywhere in the text wins, tested before the decimal check and in this order, so
    // "0b0x1" counts as hexadecimal.
    if (text.contains(QStringLiteral("0x"), Qt::CaseInsensitive))
        return numericBases::hexadecimal;
    if (text.contains(QStringLiteral("0b"), Qt::CaseInsensitive))
        return numericBases::binary;
    if (isDecimalNumber(text))
        return numericBases::decimal;
    return numericBases::invalid;
}

uint64_t guiUtilities::convertMixedBaseStrToInt(const QString &text)
{
    QString readable = text;
    // The marker is rewritten to the &h or &b prefix that readLeadingNumber reads; a hex marker
    // takes precedence over a binary one.
    if (Text::InStr(text, QStringLiteral("0x")) > 0)
        readable = Text::Replace(text, QStringLiteral("0x"), QStringLiteral("&h"));
    else if (Text::InStr(text, QStringLiteral("0b")) > 0)
        readable = Text::Replace(text, QStringLiteral("0b"), QStringLiteral("&b"));
    return toUnsignedWrapping(readLeadingNumber(readable));
}

uint64_t guiUtilities::determineByteCountFromStr(const QString &text)
{
    // Counts the pieces split at spaces after trimming: "0x01 0x02 0x03" gives 3.
    return uint64_t(Text::Split(text.trimmed(), u' ').size());
}

QString guiUtilities::applyMinMaxLimits(const QString &text, uint32_t lowerLimit, uint32_t upperLimit)
{
    const QString trimmed = text.trimmed();
    const uint64_t value = convertMixedBaseStrToInt(trimmed);
    const numericBases base = determineNumericBaseFromStr(trimmed);

    // Hexadecimal text longer than four characters, such as "0x1FF", or binary text longer than
    // ten, such as "0b100000000", starts at 16 bits. All other text starts at 8; decimal output
    // ignores the width.
    uint64_t width = 8;
    if ((trimmed.size() > 4 && base == numericBases::hexadecimal) ||
        (trimmed.size() > 10 && base == numericBases::binary))
        width = 16;

    uint64_t clamped = value;
    // The 32-bit limits are compared after widening to 64 bits, so the full parsed value takes
    // part.
    if (value < lowerLimit)
        clamped = lowerLimit;
    else if (value > upperLimit)
        clamped = upperLimit;

    // Cutting digits off would show a value outside the limits (500 as "0xF4"), so widen instead.
    while (!fitsInBits(clamped, width))
        width *= 2;

    // For example, "0x1F4" with limits 0 to 1000 is hexadecimal 500. It starts at 16 bits, fits,
    // and returns "0x01F4". With limits 0 to 255 it clamps to 255 and returns "0x00FF". Text
    // classed invalid returns an empty string.
    return generatePaddedNumericString(clamped, base, width);
}

QString guiUtilities::generatePaddedNumericString(uint64_t value, numericBases base, uint64_t widthBits)
{
    switch (base) {
    case numericBases::binary:
        // The width counts binary digits. The fixed pad supplies at most sixteen leading zeros, so
        // 5 at width 8 gives "0b00000101".
        return QStringLiteral("0b") +
               lastChars(QStringLiteral("0000000000000000") + QString::number(value, 2), widthBits);
    case numericBases::decimal:
        return QString::number(value);
    case numericBases::hexadecimal:
        return QStringLiteral("0x") +
               lastChars(QStringLiteral("0000") + QString::number(value, 16).toUpper(), widthBits / 4);
    case numericBases::invalid:
        break;
    }
    return {};
}

bool guiUtilities::FilterKeyDown(const QString &key, keystrokeFIlters filter)
{
    // Anything other than exactly one character is refused.
    if (key.size() != 1)
        return true;
    const char16_t c = key.at(0).unicode();
    // Editing and movement keys pass under every filter. The other special keys fall through to
    // the filter like any character.
    if (isEditingKey(c))
        return false;
    switch (filter) {
    case keystrokeFIlters::decimalDigits:
        return !(c >= u'0' && c <= u'9');
    case keystrokeFIlters::hexValue:
        return !isHexDigitOrMarker(c);
    case keystrokeFIlters::hexList:
        // hexList also lets through the space that separates entries, so "0x01 0x02" can be typed.
        return !(isHexDigitOrMarker(c) || c == u' ');
    }
    // Reached only for a filter value outside the three cases, and such a key is refused.
    return true;
}

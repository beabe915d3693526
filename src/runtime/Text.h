#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

// The text operations the protocol decoder and the number entry rest on.
// Positions count from 1, comparison and search ignore letter case, and no
// operation throws or reads outside its text.
class Text
{
public:
    // Case-insensitive equality.
    static bool equals(const QString &a, const QString &b);

    // 1-based position of `needle` in `haystack` from `start` (1-based), 0 when absent.
    static int64_t InStr(const QString &haystack, const QString &needle, int64_t start = 1);

    // The text from the 1-based position to its end; empty past the end, whole text below 1.
    static QString Mid(const QString &text, int64_t start);
    // At most `length` characters from the 1-based position.
    static QString Mid(const QString &text, int64_t start, int64_t length);

    static QString Left(const QString &text, int64_t length);
    static QString Right(const QString &text, int64_t length);

    // Replaces the first occurrence only, matched without regard to case.
    static QString Replace(const QString &text, const QString &find, const QString &with);
    // Replaces every occurrence, matched without regard to case.
    static QString ReplaceAll(const QString &text, const QString &find, const QString &with);

    // Keeps empty pieces; the empty text gives no piece at all.
    static QStringList Split(const QString &text, QChar separator);

    // The number at the start of the text as a double: "&h" hexadecimal, "&b" binary,
    // else decimal (sign, digits, fraction, exponent). 0 when there is none.
    static double Val(const QString &text);

    // Saturating conversions, so an out-of-range reply or entry never triggers
    // undefined behaviour (NaN gives 0).
    static int64_t toInt64(double value);
    static uint64_t toUInt64(double value);

    // A character that would end or break a command line on the wire: a control
    // character (line break, tab ...) or a Unicode line or paragraph separator.
    static bool isControlCharacter(char32_t codePoint);
    // Text that a key types: not empty and without a control character (a
    // shortcut such as Ctrl+C delivers its control code, or nothing).
    static bool isPrintable(const QString &text);

    // The one time-stamp form of every log: local time, "2026-12-12 14:03:27".
    static QString timeStamp();
};

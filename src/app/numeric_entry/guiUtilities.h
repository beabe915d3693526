#pragma once

#include <QString>

#include <cstdint>

// The number base a typed value is written in. The numbers are stored with fields, so they are fixed.
enum class numericBases : int64_t
{
    binary = 0,
    decimal = 1,
    hexadecimal = 2,
    invalid = 3,
};

// Which keystrokes a numeric field lets through.
enum class keystrokeFIlters : int64_t
{
    decimalDigits = 0, // clock fields (kHz)
    hexValue = 1,      // addresses and byte counts
    hexList = 2,       // blank-separated byte lists
};

// Number entry behind every numeric field of the I2C and SPI pages: base detection, mixed-base parsing,
// byte counting, clamping with re-formatting in the typed base, and key filtering. Stateless; every
// result depends only on the arguments, so the methods are static and any instance may call them.
class guiUtilities
{
public:
    // The clamped value of `text` (trimmed) written back in the base it was typed in; empty for text that
    // is no number. The result always lies within the limits: a hexadecimal or binary value that does not
    // fit the width chosen from the text's length is written at the next width that holds it.
    static QString applyMinMaxLimits(const QString &text, uint32_t lowerLimit, uint32_t upperLimit);

    // Reads decimal, "0x" hexadecimal or "0b" binary text (markers in any case) as an unsigned value.
    // Negative values wrap modulo 2^64; 2^64 and above saturate to the largest value; values below -2^63
    // saturate to 2^63; unreadable text gives 0.
    static uint64_t convertMixedBaseStrToInt(const QString &text);

    // Number of entries of a blank-separated list (trimmed; every single blank separates). 0 for blank text.
    static uint64_t determineByteCountFromStr(const QString &text);

    // "0x" anywhere: hexadecimal; else "0b" anywhere: binary; else a whole decimal number: decimal;
    // else invalid (the empty text included). The text is not trimmed.
    static numericBases determineNumericBaseFromStr(const QString &text);

    // True when the key (one character, special keys as their codes) must be kept out of the field.
    static bool FilterKeyDown(const QString &key, keystrokeFIlters filter);

    // `value` in `base` with leading zeros to `widthBits` bits ("0x" + upper-case digits, "0b" + digits);
    // digits above the width are cut off; decimal ignores the width; invalid gives the empty text.
    static QString generatePaddedNumericString(uint64_t value, numericBases base, uint64_t widthBits);

    // Special key codes as the key events of the numeric fields deliver them.
    static constexpr char16_t keyHome = 1;
    static constexpr char16_t keyEnter = 3;
    static constexpr char16_t keyEnd = 4;
    static constexpr char16_t keyBackspace = 8;
    static constexpr char16_t keyTab = 9;
    static constexpr char16_t keyPageUp = 11;
    static constexpr char16_t keyPageDown = 12;
    static constexpr char16_t keyReturn = 13;
    static constexpr char16_t keyEscape = 27;
    static constexpr char16_t keyLeft = 28;
    static constexpr char16_t keyRight = 29;
    static constexpr char16_t keyUp = 30;
    static constexpr char16_t keyDown = 31;
    static constexpr char16_t keyDelete = 127;
};

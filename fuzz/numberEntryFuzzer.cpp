// The number entry against any text and any limits: the base readers, Text::Val,
// the clamp applyMinMaxLimits and the key filter. A clamped result lies within
// its limits, in the base that was typed, at the width its value needs; the six
// numeric fields, typed into through their key filter, never get a result
// longer than the field holds; and no result depends on the C library's locale.
//
// Input: bytes 0-3 the lower limit, 4-7 the upper limit (little-endian), byte 8
// bits 0-1 the key filter (3: a value outside the enumeration), bit 2 the text
// is UTF-16 (else UTF-8); the rest is the text.

#include "app/numeric_entry/guiUtilities.h"
#include "runtime/Text.h"
#include "support/ExactText.h"
#include "support/FuzzLocale.h"
#include "support/FuzzCheck.h"

#include <QString>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

uint32_t readLimit(const uint8_t *data)
{
    return uint32_t(data[0]) | uint32_t(data[1]) << 8 | uint32_t(data[2]) << 16 | uint32_t(data[3]) << 24;
}

bool isEditingKey(char16_t c)
{
    return c == 8 || c == 4 || c == 1 || c == 127 || c == 28 || c == 29 || c == 9;
}

// What a filter may let through at most.
bool mayPass(char16_t c, keystrokeFIlters filter)
{
    if (isEditingKey(c))
        return true;
    const bool digit = c >= u'0' && c <= u'9';
    const bool hex = digit || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F') || c == u'x' || c == u'X';
    switch (filter) {
    case keystrokeFIlters::decimalDigits:
        return digit;
    case keystrokeFIlters::hexValue:
        return hex;
    case keystrokeFIlters::hexList:
        return hex || c == u' ';
    }
    return false;
}

bool allOf(const QString &digits, const char *set)
{
    for (const QChar c : digits)
        if (c.unicode() > 127 || !std::strchr(set, char(c.unicode())))
            return false;
    return !digits.isEmpty();
}

// The clamp's rules, checked on its result.
void checkClamp(const QString &text, uint32_t lower, uint32_t upper, const QString &result)
{
    const QString typed = text.trimmed();
    const numericBases base = guiUtilities::determineNumericBaseFromStr(typed);
    if (base == numericBases::invalid) {
        FUZZ_CHECK(result.isEmpty(), "a text that is no number gave a value");
        return;
    }
    FUZZ_CHECK(!result.isEmpty(), "a number gave no value");
    FUZZ_CHECK(guiUtilities::determineNumericBaseFromStr(result) == base, "the value changed its base");
    const uint64_t value = guiUtilities::convertMixedBaseStrToInt(result);
    if (lower <= upper)
        FUZZ_CHECK(value >= lower && value <= upper, "the value left its limits");
    else
        FUZZ_CHECK(value == lower || value == upper, "crossed limits gave neither limit");

    if (base == numericBases::decimal) {
        FUZZ_CHECK(result == QString::number(value), "a decimal value is not plain digits");
        return;
    }
    const bool hex = base == numericBases::hexadecimal;
    FUZZ_CHECK(result.startsWith(hex ? QStringLiteral("0x") : QStringLiteral("0b")),
               "the marker is not lower case");
    const QString digits = result.mid(2);
    FUZZ_CHECK(allOf(digits, hex ? "0123456789ABCDEF" : "01"), "the digits are not the base's own");
    // 8 or 16 bits as the typed length asks, and wider only as far as the value needs.
    uint64_t width = typed.size() > (hex ? 4 : 10) ? 16 : 8;
    while (width < 64 && value >= (uint64_t(1) << width))
        width *= 2;
    FUZZ_CHECK(uint64_t(digits.size()) == (hex ? width / 4 : width), "the value is not at its width");
}

// A numeric field of the I2C and SPI pages: its limits, key filter and length.
struct Field
{
    uint32_t lower;
    uint32_t upper;
    keystrokeFIlters filter;
    qsizetype maxLength;
};
constexpr Field fields[] = {
    {100, 3400, keystrokeFIlters::decimalDigits, 4},  // I2C clock (kHz)
    {1, 255, keystrokeFIlters::hexValue, 32767},      // I2C bytes to read
    {0, 65535, keystrokeFIlters::hexValue, 32767},    // I2C register address
    {0, 255, keystrokeFIlters::hexValue, 32767},      // I2C register bytes to read
    {500, 12000, keystrokeFIlters::decimalDigits, 5}, // SPI clock (kHz)
};

// The text as the field holds it after typing it key by key.
QString typedInto(const Field &field, const QString &text)
{
    QString held;
    for (const QChar c : text) {
        if (guiUtilities::FilterKeyDown(QString(c), field.filter))
            continue;
        if (c.unicode() == 8)
            held.chop(1);
        else if (!isEditingKey(c.unicode()) && held.size() < field.maxLength)
            held += c;
    }
    return held;
}

// Everything the entry makes of one input; compared between two locales.
struct Results
{
    numericBases base;
    uint64_t value;
    uint64_t count;
    double number;
    QString clamped;
    bool swallowed;
    QString fieldResults[std::size(fields)];

    bool operator==(const Results &o) const
    {
        const bool sameNumber = std::memcmp(&number, &o.number, sizeof number) == 0;
        for (size_t i = 0; i < std::size(fields); ++i)
            if (fieldResults[i] != o.fieldResults[i])
                return false;
        return base == o.base && value == o.value && count == o.count && sameNumber && clamped == o.clamped &&
               swallowed == o.swallowed;
    }
};

Results evaluate(const QString &text, uint32_t lower, uint32_t upper, keystrokeFIlters filter)
{
    Results r;
    r.base = guiUtilities::determineNumericBaseFromStr(text);
    r.value = guiUtilities::convertMixedBaseStrToInt(text);
    r.count = guiUtilities::determineByteCountFromStr(text);
    r.number = Text::Val(text);
    FUZZ_CHECK(!std::isnan(r.number), "Val gave no number");

    r.clamped = guiUtilities::applyMinMaxLimits(text, lower, upper);
    checkClamp(text, lower, upper, r.clamped);

    r.swallowed = guiUtilities::FilterKeyDown(text, filter);
    if (!r.swallowed)
        FUZZ_CHECK(text.size() == 1 && mayPass(text.at(0).unicode(), filter),
                   "the filter let a wrong key through");

    for (size_t i = 0; i < std::size(fields); ++i) {
        const Field &field = fields[i];
        const QString held = ExactText::of(typedInto(field, text));
        r.fieldResults[i] = guiUtilities::applyMinMaxLimits(held, field.lower, field.upper);
        checkClamp(held, field.lower, field.upper, r.fieldResults[i]);
        FUZZ_CHECK(r.fieldResults[i].size() <= field.maxLength,
                   "a field's value is longer than the field holds");
    }
    return r;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 9)
        return 0;
    const uint32_t lower = readLimit(data);
    const uint32_t upper = readLimit(data + 4);
    const keystrokeFIlters filter = static_cast<keystrokeFIlters>(data[8] & 3);
    const char *textBytes = reinterpret_cast<const char *>(data + 9);
    const qsizetype textSize = qsizetype(size - 9);
    QString decoded;
    if (data[8] & 4) {
        decoded.resize(textSize / 2);
        std::memcpy(static_cast<void *>(decoded.data()), textBytes, size_t(textSize / 2) * sizeof(QChar));
    } else {
        decoded = QString::fromUtf8(textBytes, textSize);
    }
    const QString text = ExactText::of(decoded);

    FuzzLocale::useC();
    const Results inC = evaluate(text, lower, upper, filter);
    if (FuzzLocale::useComma()) {
        const Results withComma = evaluate(text, lower, upper, filter);
        FuzzLocale::useC();
        FUZZ_CHECK(inC == withComma, "the result depends on the locale");
    }
    ExactText::release();
    return 0;
}

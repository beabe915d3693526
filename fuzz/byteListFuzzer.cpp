// The byte lists of the I2C write and the SPI transfer against any text: either
// the page queues a well-formed series (every line one line, every SPI byte
// 0-255, counts that match the bytes written) or it queues nothing and names
// the token it refused.
//
// Input: byte 0 bit 0 the repeated start, bit 1 the chip-select pin (IO0/IO1),
// bit 2 active-low chip select, bit 3 the text is UTF-16 (else UTF-8); the rest
// is the text.

#include "runtime/Text.h"
#include "ui/bus_panels/i2cByteList.h"
#include "ui/bus_panels/spiTransferSeries.h"
#include "support/FuzzCheck.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

bool isOneLine(const QString &line)
{
    for (const QChar c : line)
        if (Text::isControlCharacter(c.unicode()))
            return false;
    return !line.isEmpty();
}

// The byte's value when the token is one whole number of 0 to 255 in its base,
// read here independently of the program's readers; -1 otherwise.
int byteValue(const QString &token)
{
    static const QRegularExpression form(
        QStringLiteral("^(?:0[xX]([0-9A-Fa-f]+)|0[bB]([01]+)|[+-]?([0-9]+))$"));
    const QRegularExpressionMatch match = form.match(token);
    if (!match.hasMatch())
        return -1;
    int base = 16;
    QString digits = match.captured(1);
    if (digits.isEmpty()) {
        base = 2;
        digits = match.captured(2);
    }
    if (digits.isEmpty()) {
        base = 10;
        digits = match.captured(3);
    }
    int value = 0;
    for (const QChar c : digits) {
        value = value * base + QString(c).toInt(nullptr, 16);
        if (value > 255)
            return -1;
    }
    if (token.startsWith(u'-') && value != 0)
        return -1;
    return value;
}

void checkI2C(const QString &text, bool repeatedStart)
{
    const QString address = QStringLiteral("0x50");
    const i2cByteList::result r = i2cByteList::parse(text, address, repeatedStart);
    const QStringList pieces = text.split(u' ', Qt::SkipEmptyParts);
    if (r.lines.empty()) {
        FUZZ_CHECK(pieces.isEmpty() || !r.badToken.isEmpty(),
                   "a byte list with tokens queued nothing and named none");
        if (!r.badToken.isEmpty())
            FUZZ_CHECK(pieces.contains(r.badToken), "the refused token is not one of the text");
        return;
    }
    FUZZ_CHECK(r.badToken.isEmpty(), "a series was built around a refused token");
    FUZZ_CHECK(r.lines.size() == 5, "a write is not five lines");
    for (const i2cByteList::commandLine &line : r.lines)
        FUZZ_CHECK(isOneLine(line.text), "a write line would break on the wire");
    const QString writePrefix = QStringLiteral("BUF0 WRITE 0 ");
    FUZZ_CHECK(r.lines[0].text == QStringLiteral("BUF0 CLEAR"), "the write does not clear the buffer first");
    FUZZ_CHECK(r.lines[1].text.startsWith(writePrefix), "the buffer write lost its offset");
    const QStringList written = r.lines[1].text.mid(writePrefix.size()).split(u' ');
    for (const QString &token : written) {
        FUZZ_CHECK(!token.isEmpty(), "an empty byte in the buffer write");
        for (const QChar c : token)
            FUZZ_CHECK(i2cByteList::isTokenCharacter(c), "a byte the key filter keeps out was written");
    }
    FUZZ_CHECK(written == pieces, "the buffer write is not the typed bytes");
    FUZZ_CHECK(r.lines[2].text == QStringLiteral("I2C0 START ") + address, "the start names another address");
    FUZZ_CHECK(r.lines[3].text == QStringLiteral("I2C0 WRITE BUF0 ") + QString::number(written.size()),
               "the count does not match the bytes written");
    FUZZ_CHECK(r.count == written.size(), "the logged count does not match the bytes written");
    FUZZ_CHECK(r.lines[4].text == (repeatedStart ? QStringLiteral("I2C0 END R") : QStringLiteral("I2C0 END")),
               "the end line is wrong");
}

void checkSPI(const QString &text, int64_t pin, bool activeLow)
{
    const spiTransferSeries::Result r = spiTransferSeries::build(text, pin, activeLow);
    if (r.refused()) {
        FUZZ_CHECK(r.lines.empty(), "a refused transfer still queued lines");
        if (r.refusal.startsWith(QStringLiteral("Transfer too long: "))) {
            const QStringList tokens = spiTransferSeries::tokens(text);
            FUZZ_CHECK(tokens.size() - tokens.count(QString()) > spiTransferSeries::maxBytes,
                       "a transfer that fits the queue was refused as too long");
            return;
        }
        const QString invalid = QStringLiteral("Invalid number format: ");
        const QString range = QStringLiteral("Out of byte range (0-255): ");
        const bool isInvalid = r.refusal.startsWith(invalid);
        FUZZ_CHECK(isInvalid || r.refusal.startsWith(range), "a refusal without its message");
        const QString rest = r.refusal.mid(isInvalid ? invalid.size() : range.size());
        bool named = false;
        for (const QString &token : spiTransferSeries::tokens(text))
            named = named ||
                    (!token.isEmpty() && (rest == token || rest.startsWith(token + QStringLiteral(" ("))));
        FUZZ_CHECK(named, "the refusal does not name a token of the text");
        return;
    }
    if (text.isEmpty()) {
        FUZZ_CHECK(r.lines.empty(), "an empty text queued lines");
        return;
    }
    FUZZ_CHECK(r.lines.size() >= 8, "a transfer series is too short");
    int64_t total = 0;
    int64_t expectedOffset = 0;
    for (const spiTransferSeries::Line &line : r.lines) {
        FUZZ_CHECK(isOneLine(line.first), "a transfer line would break on the wire");
        if (!line.first.startsWith(QStringLiteral("BUF0 WRITE ")))
            continue;
        const QStringList words = line.first.split(u' ');
        FUZZ_CHECK(words.size() >= 3, "a buffer write without its offset");
        FUZZ_CHECK(words[2] == QString::number(expectedOffset), "buffer writes leave a gap or overlap");
        for (qsizetype i = 3; i < words.size(); ++i)
            FUZZ_CHECK(byteValue(words[i]) >= 0, "a byte outside 0-255 was queued");
        total += words.size() - 3;
        expectedOffset += words.size() - 3;
    }
    const QString n = QString::number(total);
    FUZZ_CHECK(r.lines[r.lines.size() - 4].first == QStringLiteral("SPI0 TXRX BUF0 ") + n,
               "the transfer count does not match the bytes written");
    FUZZ_CHECK(r.lines.back().first == QStringLiteral("BUF0 READ ") + n,
               "the read-back count does not match the bytes written");
    const QString cs = QStringLiteral("IO") + QString::number(pin);
    FUZZ_CHECK(r.lines[1].first.startsWith(cs) && r.lines[r.lines.size() - 3].first.startsWith(cs),
               "the chip select is not the chosen pin");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1 || size > 8192)
        return 0;
    const uint8_t flags = data[0];
    const char *bytes = reinterpret_cast<const char *>(data + 1);
    const qsizetype length = qsizetype(size - 1);
    QString text;
    if (flags & 8) {
        std::u16string units(size_t(length / 2), u'\0');
        std::memcpy(units.data(), bytes, units.size() * sizeof(char16_t)); // the input need not be aligned
        text = QString::fromStdU16String(units);
    } else {
        text = QString::fromUtf8(bytes, length);
    }
    checkI2C(text, flags & 1);
    checkSPI(text, (flags & 2) ? 1 : 0, flags & 4);
    return 0;
}

// The byte lists of the I2C write and the SPI transfer against any text,
// compared with this file's own reading of the text (its own splitting, its own
// byte reader, nothing borrowed from the code under test): a text whose tokens
// are all bytes must give exactly the series those tokens make, and any other
// text must queue nothing and name its first bad token.
//
// Input: byte 0 bit 0 the repeated start, bit 1 the chip-select pin (IO0/IO1),
// bit 2 active-low chip select, bit 3 the text is UTF-16 (else UTF-8); the rest
// is the text.

#include "protocol/serialQueue.h"
#include "runtime/Text.h"
#include "ui/bus_panels/i2cByteList.h"
#include "ui/bus_panels/spiTransferSeries.h"
#include "support/FuzzCheck.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

using S = zelvoHostAdapter::zelvoSerialCommManagerState;

bool isOneLine(const QString &line)
{
    for (const QChar c : line)
        if (Text::isControlCharacter(c.unicode()))
            return false;
    return !line.isEmpty();
}

// The pieces between every `separator`, empty ones kept.
QStringList piecesBetween(const QString &text, char16_t separator)
{
    QStringList pieces{QString()};
    for (const QChar c : text) {
        if (c.unicode() == separator)
            pieces.append(QString());
        else
            pieces.last().append(c);
    }
    return pieces;
}

QStringList withoutEmpty(const QStringList &pieces)
{
    QStringList kept;
    for (const QString &piece : pieces)
        if (!piece.isEmpty())
            kept << piece;
    return kept;
}

int asciiDigit(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

// How the transfer judges one non-empty token.
enum class Byte
{
    valid,
    notANumber,
    outOfRange
};

// A byte is one whole number: "0x"/"0X" and hexadecimal digits, "0b"/"0B" and
// binary digits, or decimal digits with an optional sign; its value must be 0 to 255.
Byte judge(const QString &token)
{
    int base = 10;
    qsizetype at = 0;
    bool negative = false;
    if (token.size() > 2 && token[0] == u'0' && (token[1] == u'x' || token[1] == u'X')) {
        base = 16;
        at = 2;
    } else if (token.size() > 2 && token[0] == u'0' && (token[1] == u'b' || token[1] == u'B')) {
        base = 2;
        at = 2;
    } else if (token.size() > 1 && (token[0] == u'+' || token[0] == u'-')) {
        negative = token[0] == u'-';
        at = 1;
    }
    int value = 0;
    bool tooLarge = false;
    for (qsizetype i = at; i < token.size(); ++i) {
        const int digit = asciiDigit(token[i].unicode());
        if (digit < 0 || digit >= base)
            return Byte::notANumber;
        value = value * base + digit;
        if (value > 255) {
            tooLarge = true;
            value = 256;
        }
    }
    if (at >= token.size())
        return Byte::notANumber;
    if (tooLarge || (negative && value != 0))
        return Byte::outOfRange;
    return Byte::valid;
}

bool isI2CTokenCharacter(char16_t c)
{
    return asciiDigit(c) >= 0 || c == u'x' || c == u'X';
}

void checkI2C(const QString &text, bool repeatedStart)
{
    const QString address = QStringLiteral("0x50");
    const i2cByteList::result r = i2cByteList::parse(text, address, repeatedStart);
    for (const i2cByteList::commandLine &line : r.lines)
        FUZZ_CHECK(isOneLine(line.text), "a write line would break on the wire");

    const QStringList tokens = withoutEmpty(piecesBetween(text, u' '));
    for (const QString &token : tokens) {
        for (const QChar c : token) {
            if (!isI2CTokenCharacter(c.unicode())) {
                FUZZ_CHECK(r.lines.empty(), "a write was built around a token the key filter keeps out");
                FUZZ_CHECK(r.badToken == token, "the refusal does not name the first bad token");
                return;
            }
        }
    }
    FUZZ_CHECK(r.badToken.isEmpty(), "a text of good tokens was refused");
    FUZZ_CHECK(r.count == tokens.size(), "the count is not the number of typed bytes");
    if (tokens.isEmpty()) {
        FUZZ_CHECK(r.lines.empty(), "a write without bytes queued lines");
        return;
    }
    const std::vector<i2cByteList::commandLine> expected{
        {QStringLiteral("BUF0 CLEAR"), S::stateBufferClear},
        {QStringLiteral("BUF0 WRITE 0 ") + tokens.join(u' '), S::stateBufferWrite},
        {QStringLiteral("I2C0 START ") + address, S::stateStartI2C},
        {QStringLiteral("I2C0 WRITE BUF0 ") + QString::number(tokens.size()), S::stateWriteI2C},
        {repeatedStart ? QStringLiteral("I2C0 END R") : QStringLiteral("I2C0 END"), S::stateEndI2C},
    };
    FUZZ_CHECK(r.lines == expected, "the write is not the typed bytes in five lines");
}

// The series a transfer of `bytes` must queue: the chip select of the chosen
// polarity around blocks of 32 bytes and a last write for the rest.
std::vector<spiTransferSeries::Line> expectedSeries(const QStringList &bytes, int64_t pin, bool activeLow)
{
    const QString cs = QStringLiteral("IO") + QString::number(pin);
    const std::pair<QString, S> low{cs + QStringLiteral(" VALUE LOW"), S::stateSetCSPinLow};
    const std::pair<QString, S> high{cs + QStringLiteral(" VALUE HIGH"), S::stateSetCSPinHigh};
    std::vector<spiTransferSeries::Line> lines{
        {QStringLiteral("SPI0 BEGIN"), S::stateBeginSPI},
        activeLow ? low : high,
        {QStringLiteral("BUF0 CLEAR"), S::stateBufferClear},
    };
    qsizetype offset = 0;
    do {
        const QStringList block = bytes.mid(offset, 32);
        QString line = QStringLiteral("BUF0 WRITE ") + QString::number(offset);
        for (const QString &byte : block)
            line += u' ' + byte;
        lines.emplace_back(line, S::stateBufferWrite);
        offset += 32;
    } while (offset <= bytes.size());
    const QString n = QString::number(bytes.size());
    lines.emplace_back(QStringLiteral("SPI0 TXRX BUF0 ") + n, S::stateTransferSPI);
    lines.push_back(activeLow ? high : low);
    lines.emplace_back(QStringLiteral("SPI0 END"), S::stateEndSPI);
    lines.emplace_back(QStringLiteral("BUF0 READ ") + n, S::stateBufferRead);
    return lines;
}

void checkSPI(const QString &text, int64_t pin, bool activeLow)
{
    const spiTransferSeries::Result r = spiTransferSeries::build(text, pin, activeLow);
    for (const spiTransferSeries::Line &line : r.lines)
        FUZZ_CHECK(isOneLine(line.first), "a transfer line would break on the wire");
    if (text.isEmpty()) {
        FUZZ_CHECK(r.lines.empty() && !r.refused(), "an empty text did something");
        return;
    }

    QStringList pieces = piecesBetween(text, u' ');
    if (pieces.size() == 1)
        pieces = piecesBetween(text, u',');
    const QStringList tokens = withoutEmpty(pieces);
    for (const QString &token : tokens) {
        const Byte judged = judge(token);
        if (judged == Byte::valid)
            continue;
        FUZZ_CHECK(r.refused() && r.lines.empty(), "a transfer with a bad token queued lines");
        const QString named = (judged == Byte::notANumber ? QStringLiteral("Invalid number format: ")
                                                          : QStringLiteral("Out of byte range (0-255): ")) +
                              token;
        FUZZ_CHECK(r.refusal == named || r.refusal.startsWith(named + QStringLiteral(" (")),
                   "the refusal does not name the first bad token with its reason");
        return;
    }
    // A series is eight commands and one more per full block; one that no queue can hold is refused whole.
    if (8 + tokens.size() / 32 > serialQueue::maxSize) {
        FUZZ_CHECK(r.lines.empty() && r.refusal.startsWith(QStringLiteral("Transfer too long: ")),
                   "a transfer longer than any queue holds was not refused as too long");
        return;
    }
    FUZZ_CHECK(!r.refused(), "a text of good bytes was refused");
    FUZZ_CHECK(r.lines == expectedSeries(tokens, pin, activeLow),
               "the series is not the typed bytes in blocks of 32 inside the chip select");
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

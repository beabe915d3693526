#include "ui/bus_panels/spiTransferSeries.h"

#include "app/numeric_entry/guiUtilities.h"
#include "runtime/Text.h"

#include <QRegularExpression>

namespace {

using S = zelvoHostAdapter::zelvoSerialCommManagerState;

// The whole token is one number of its base: "0x" and hexadecimal digits, "0b"
// and binary digits, or decimal digits with an optional sign. The base test alone
// lets through texts such as "0x", "0xZZ", "0b102" or "1.5", which would read as
// some byte and then go to the adapter as typed.
bool isWholeNumber(const QString &token, numericBases base)
{
    static const QRegularExpression hexadecimal(QStringLiteral("^0[xX][0-9A-Fa-f]+$"));
    static const QRegularExpression binary(QStringLiteral("^0[bB][01]+$"));
    static const QRegularExpression decimal(QStringLiteral("^[+-]?[0-9]+$"));
    switch (base) {
    case numericBases::hexadecimal:
        return hexadecimal.match(token).hasMatch();
    case numericBases::binary:
        return binary.match(token).hasMatch();
    case numericBases::decimal:
        return decimal.match(token).hasMatch();
    case numericBases::invalid:
        break;
    }
    return false;
}

QString number(int64_t value)
{
    return QString::number(value);
}

} // namespace

QStringList spiTransferSeries::tokens(const QString &text)
{
    QStringList pieces = Text::Split(text, u' ');
    if (pieces.size() == 1)
        pieces = Text::Split(text, u',');
    return pieces;
}

QString spiTransferSeries::checkToken(const QString &token)
{
    static const QString invalid = QStringLiteral("Invalid number format: ");
    static const QString outOfRange = QStringLiteral("Out of byte range (0-255): ");

    for (const QChar c : token)
        if (Text::isControlCharacter(c.unicode()))
            return invalid + token;
    if (!isWholeNumber(token, guiUtilities::determineNumericBaseFromStr(token)))
        return invalid + token;

    const uint64_t reading = guiUtilities::convertMixedBaseStrToInt(token);
    const int64_t value = static_cast<int64_t>(reading);
    if (value >= 0 && value <= 255)
        return {};
    // A negative token shows its value; a positive one whose reading no longer fits a
    // signed number (2^63 and more, the saturated 2^64 and beyond included) would show
    // a negative value it does not have, so it is named alone.
    if (value < 0 && !token.startsWith(u'-'))
        return outOfRange + token;
    return outOfRange + token + QStringLiteral(" (") + number(value) + QStringLiteral(")");
}

spiTransferSeries::Result spiTransferSeries::build(const QString &text, int64_t chipSelectPin, bool activeLow)
{
    Result result;
    if (text.isEmpty())
        return result;

    QStringList bytes;
    for (const QString &token : tokens(text)) {
        if (token.isEmpty())
            continue;
        result.refusal = checkToken(token);
        if (result.refused())
            return result;
        bytes << token;
    }

    const int64_t n = bytes.size();
    if (n > maxBytes) {
        result.refusal = QStringLiteral("Transfer too long: at most ") + number(maxBytes) +
                         QStringLiteral(" bytes fit in one transfer.");
        return result;
    }
    const QString pin = QStringLiteral("IO") + number(chipSelectPin);
    const QString select = activeLow ? QStringLiteral(" VALUE LOW") : QStringLiteral(" VALUE HIGH");
    const QString release = activeLow ? QStringLiteral(" VALUE HIGH") : QStringLiteral(" VALUE LOW");
    const S selectState = activeLow ? S::stateSetCSPinLow : S::stateSetCSPinHigh;
    const S releaseState = activeLow ? S::stateSetCSPinHigh : S::stateSetCSPinLow;

    std::vector<Line> &lines = result.lines;
    lines.reserve(size_t(fixedCommands + n / blockSize));
    lines.emplace_back(QStringLiteral("SPI0 BEGIN"), S::stateBeginSPI);
    lines.emplace_back(pin + select, selectState);
    lines.emplace_back(QStringLiteral("BUF0 CLEAR"), S::stateBufferClear);
    // One write per full block, then one for the rest; that last write is sent
    // even when no byte is left, so every series has the same shape.
    const auto write = [&](int64_t offset, int64_t count) {
        QString line = QStringLiteral("BUF0 WRITE ") + number(offset);
        for (int64_t i = offset; i < offset + count; ++i)
            line += u' ' + bytes.at(qsizetype(i));
        lines.emplace_back(line, S::stateBufferWrite);
    };
    const int64_t fullBlocks = n / blockSize;
    for (int64_t block = 0; block < fullBlocks; ++block)
        write(block * blockSize, blockSize);
    write(fullBlocks * blockSize, n % blockSize);
    lines.emplace_back(QStringLiteral("SPI0 TXRX BUF0 ") + number(n), S::stateTransferSPI);
    lines.emplace_back(pin + release, releaseState);
    lines.emplace_back(QStringLiteral("SPI0 END"), S::stateEndSPI);
    lines.emplace_back(QStringLiteral("BUF0 READ ") + number(n), S::stateBufferRead);
    return result;
}

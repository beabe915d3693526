/*
 * Splits byte-box text into blank-separated tokens, checks that each token uses only hex digits
 * and x or X, and builds the five command lines of a buffered I2C write. parse stops at the first
 * bad token and leaves payload and lines empty.
 */
#include "ui/bus_panels/i2cByteList.h"

#include <algorithm>

QStringList i2cByteList::tokensOf(const QString &text)
{
    // Only the blank separates, so "0x12  34" gives "0x12" and "34", while a tab stays inside its
    // token and then fails the character check.
    return text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

bool i2cByteList::isTokenCharacter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F') || u == u'x' ||
           u == u'X';
}

i2cByteList::result i2cByteList::parse(const QString &byteText, const QString &address, bool repeatedStart)
{
    result parsed;
    parsed.tokens = tokensOf(byteText);
    parsed.count = parsed.tokens.size();
    for (const QString &token : parsed.tokens) {
        if (!std::all_of(token.begin(), token.end(), isTokenCharacter)) {
            // A line break or any other stray character must never reach a command line.
            parsed.badToken = token;
            return parsed;
        }
    }
    // With tokens "0x12" and "34" and address "0x50", the lines carry "BUF0 WRITE 0 0x12 34",
    // "I2C0 START 0x50" and "I2C0 WRITE BUF0 2".
    parsed.payload = parsed.tokens.join(QLatin1Char(' '));
    if (parsed.count == 0)
        return parsed;

    parsed.lines = {
        {QStringLiteral("BUF0 CLEAR"), zelvoHostAdapter::stateBufferClear},
        {QStringLiteral("BUF0 WRITE 0 ") + parsed.payload, zelvoHostAdapter::stateBufferWrite},
        {QStringLiteral("I2C0 START ") + address, zelvoHostAdapter::stateStartI2C},
        {QStringLiteral("I2C0 WRITE BUF0 ") + QString::number(parsed.count), zelvoHostAdapter::stateWriteI2C},
        {repeatedStart ? QStringLiteral("I2C0 END R") : QStringLiteral("I2C0 END"),
         zelvoHostAdapter::stateEndI2C},
    };
    return parsed;
}

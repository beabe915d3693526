#pragma once

#include "protocol/zelvoHostAdapter.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

// The byte list of the I2C page's write, read without a window: the text of the
// byte box split into its non-empty blank-separated tokens, and the five
// command lines of a buffered write of them. The count, the buffer write and
// the log row all come from the same tokens, so they always agree. A token with
// a character that cannot be typed into the box (anything but 0-9, a-f, A-F, x
// and X) is reported instead of being sent.
class i2cByteList
{
public:
    using State = zelvoHostAdapter::zelvoSerialCommManagerState;

    struct commandLine
    {
        QString text;
        State state;
        bool operator==(const commandLine &) const = default;
    };

    struct result
    {
        QStringList tokens;             // non-empty tokens, in order
        QString payload;                // the tokens joined by single blanks
        int64_t count = 0;              // number of tokens
        QString badToken;               // the first token that cannot be sent; empty when none
        std::vector<commandLine> lines; // the write's lines; empty when there is nothing to send
    };

    // The tokens of `text`: pieces between blanks, empty pieces dropped.
    static QStringList tokensOf(const QString &text);

    // Everything a write of `byteText` to `address` sends: buffer clear, buffer
    // write of the payload at offset 0, start, write of `count` bytes from the
    // buffer, end ("I2C0 END R" with a repeated start). No lines for a text
    // without tokens or with a bad token.
    static result parse(const QString &byteText, const QString &address, bool repeatedStart);

    // Whether `c` can stand in a token (what the byte box's key filter lets through, the blank aside).
    static bool isTokenCharacter(QChar c);
};

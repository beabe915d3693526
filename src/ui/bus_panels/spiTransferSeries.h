#pragma once

#include "protocol/serialQueue.h"
#include "protocol/zelvoHostAdapter.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <utility>
#include <vector>

// The checks and the command series of one SPI transfer, from the text the user
// typed to the lines the adapter gets. Needs no window, so it can be tested and
// fuzzed on its own.
//
// The text is split at every blank, or at every comma when it holds no blank;
// empty tokens drop out. Every remaining token must be one byte (0 to 255) in
// decimal, "0x" hexadecimal or "0b" binary, and is sent exactly as typed. A
// transfer of more bytes than one series can ever queue is refused whole.
class spiTransferSeries
{
public:
    using Line = zelvoHostAdapter::seriesLine;

    struct Result
    {
        // The whole series, in sending order; empty when refused or when the text is empty.
        std::vector<Line> lines;
        // The message for the first token refused; empty when nothing was refused.
        QString refusal;

        bool refused() const { return !refusal.isEmpty(); }
    };

    // Bytes per buffer write: the transfer fills the adapter's buffer in blocks of this size.
    static constexpr int64_t blockSize = 32;
    // Commands of every series besides its full block writes: begin, chip select,
    // buffer clear, the last write, transfer, release, end and read-back.
    static constexpr int64_t fixedCommands = 8;
    // The most bytes one transfer can take: its whole series must fit an empty
    // command queue, and a longer one would never fit, however long one waited.
    static constexpr int64_t maxBytes = (serialQueue::maxSize - fixedCommands + 1) * blockSize - 1;

    // `chipSelectPin` is the pin number of the chip select (0 or 1); `activeLow`
    // selects LOW while the target is addressed and HIGH to release it (else the reverse).
    static Result build(const QString &text, int64_t chipSelectPin, bool activeLow);

    // The tokens of a transfer text, empty ones included, before any check.
    static QStringList tokens(const QString &text);

    // The refusal message for one non-empty token, or empty when it is a valid byte.
    static QString checkToken(const QString &token);
};

#pragma once

#include <QString>

#include <chrono>
#include <cstdint>

// The text side of the receive path: what a quiet-gap chunk looks like once it
// is handed on, and how long one identification probe may keep the scan busy.
class replyFraming
{
public:
    // The quiet gap: a chunk is read once the input has not grown for this long.
    static constexpr std::chrono::milliseconds quietGap{20};
    // The identification time-out of one probe without any input.
    static constexpr std::chrono::milliseconds identifyTimeout{500};

    // A device that keeps talking never leaves a quiet gap, and every byte
    // restarts the identification time-out; these caps end such a probe so the
    // scan moves on. The probe then counts as unanswered.
    static constexpr std::chrono::milliseconds probeTimeLimit{2000};
    static constexpr int64_t probeByteLimit = 4096;

    // Every line end (CR LF, LF alone or CR alone) becomes CR LF, then the
    // first CR LF is removed (only the first: later ones stay).
    static QString normaliseChunk(const QString &text);
};

#pragma once

#include "protocol/commandSequence.h"

#include <QString>

#include <cstdint>

// The buffered I2C write the I2C page builds: buffer clear, buffer write, start,
// write from the buffer, end, one command per reply. Once the fifth reply is in
// it logs the write as a "W" row, or, when the adapter refused any of the five
// commands, tells the user the write failed.
class writeBytesI2CSequence : public commandSequence
{
public:
    using commandSequence::commandSequence;

    void beginSequence() override;
    void handleResponse(const QString &response) override;
    void setParams(const QString &address, const QString &data, int64_t count);

    // Nothing writes it; logged when the sequence completes.
    QString outputResults;
    // Number of data bytes as the builder counted the items of the data text.
    int64_t payloadBytesCount = 0;
    // The data bytes as typed: values separated by blanks.
    QString payloadBytesString;
    // The target address as typed.
    QString targetDeviceAddress;

private:
    // Set when any reply of the sequence is "-NG".
    bool m_refused = false;
};

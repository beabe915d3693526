#pragma once

#include "protocol/commandSequence.h"

#include <QString>

// Runs right after a connect: asks for the firmware version, the hardware
// version and the operating mode, one after the other, stores the answers in
// the connected adapter, lays the pages out for the mode, and once the last
// answer is in shows both versions and the mode footer.
class versionSequence : public commandSequence
{
public:
    versionSequence();

    void beginSequence() override;
    void handleResponse(const QString &response) override;

    // Nothing writes or reads it.
    QString outputResults;
};

#include "protocol/replyDecoder.h"

#include "protocol/adapterWindow.h"
#include "protocol/serialQueue.h"
#include "protocol/zelvoHostAdapter.h"

// Placeholder until the full decoder lands: releases the sender for the next command.
void replyDecoder::receiveSerial(zelvoHostAdapter &adapter, const QString &reply, adapterWindow &window)
{
    Q_UNUSED(reply);
    adapter.cancelWriteTimeout();
    if (serialQueue *queue = window.commandQueue())
        queue->takeAnsweredHead();
}

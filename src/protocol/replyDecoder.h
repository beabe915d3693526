#pragma once

#include <QString>

class adapterWindow;
class zelvoHostAdapter;

// Turns one framed reply text into effects on the adapter and the window.
// A reply answers the command at the head of the queue: that command is taken
// off (only once the sender has written it), the reply goes to the active
// command sequence when the command belongs to one, and otherwise it is decoded
// by the command's reply state. GUI thread only.
class replyDecoder
{
public:
    static void receiveSerial(zelvoHostAdapter &adapter, const QString &reply, adapterWindow &window);
};

#pragma once

#include <QString>

class adapterWindow;
class zelvoHostAdapter;

// Turns one framed reply text into effects on the adapter and the window.
class replyDecoder
{
public:
    static void receiveSerial(zelvoHostAdapter &adapter, const QString &reply, adapterWindow &window);
};

#include "protocol/writeBytesI2CSequence.h"

#include "app/App.h"
#include "protocol/adapterWindow.h"
#include "runtime/MessageBox.h"
#include "runtime/Text.h"

#include <QStringList>

void writeBytesI2CSequence::beginSequence()
{
    commandSequence::beginSequence();
    sendNextCommand();
}

void writeBytesI2CSequence::setParams(const QString &address, const QString &data, int64_t count)
{
    targetDeviceAddress = address;
    payloadBytesString = data;
    payloadBytesCount = count;
}

void writeBytesI2CSequence::handleResponse(const QString &response)
{
    commandSequence::handleResponse(response);

    // A refused step does not stop the sequence: the end command still goes
    // out so the bus is released, but the write is not logged as done.
    if (Text::equals(response, QStringLiteral("-NG")))
        m_refused = true;

    sendNextCommand();

    if (!isComplete())
        return;

    App::DebugLog(QStringLiteral("outputResults: ") + outputResults);
    if (m_refused) {
        MessageBox::show(QStringLiteral("Failed to write bytes!"));
        return;
    }
    if (adapterWindow *window = adapterWindow::current()) {
        window->addI2CLogRow({Text::timeStamp(), targetDeviceAddress, QStringLiteral("W"),
                              QString::number(payloadBytesCount), payloadBytesString});
    }
}

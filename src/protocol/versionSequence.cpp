#include "protocol/versionSequence.h"

#include "protocol/adapterWindow.h"
#include "protocol/serialCommand.h"
#include "runtime/Text.h"

#include <memory>

namespace {
// The reply from its first blank on, the blank included, so the label reads
// " 1.2.3". A reply without a blank ("-NG") is kept whole.
QString fromFirstBlank(const QString &reply)
{
    const int64_t blank = Text::InStr(reply, QStringLiteral(" "));
    return blank < 1 ? reply : Text::Mid(reply, blank);
}
} // namespace

versionSequence::versionSequence() : commandSequence(QStringLiteral("version"))
{
    addCommand(std::make_shared<serialCommand>(QStringLiteral("+FWVER"), zelvoHostAdapter::stateGetFWVersion,
                                               false));
    addCommand(std::make_shared<serialCommand>(QStringLiteral("+HWVER"), zelvoHostAdapter::stateGetHWVersion,
                                               false));
    addCommand(std::make_shared<serialCommand>(QStringLiteral("+MODE 0 ?"),
                                               zelvoHostAdapter::stateGetOperationMode, false));
}

void versionSequence::beginSequence()
{
    commandSequence::beginSequence();
    sendNextCommand();
}

void versionSequence::handleResponse(const QString &response)
{
    commandSequence::handleResponse(response);

    adapterWindow *window = adapterWindow::current();
    // Held for the whole call: the page layout below may run a nested event loop.
    const std::shared_ptr<zelvoHostAdapter> adapter = window ? window->zelvo() : nullptr;

    switch (state) {
    case zelvoHostAdapter::stateGetFWVersion:
        if (adapter)
            adapter->setFWVersion(fromFirstBlank(response));
        break;
    case zelvoHostAdapter::stateGetHWVersion:
        if (adapter)
            adapter->setHWVersion(fromFirstBlank(response));
        break;
    case zelvoHostAdapter::stateGetOperationMode: {
        const QString mode = Text::Mid(response, 9);
        // Stored before the layout, so handlers it raises already see the new mode.
        if (adapter)
            adapter->operationMode = mode;
        if (window)
            window->updateTabsBasedOnMode(mode);
        break;
    }
    default:
        break;
    }

    sendNextCommand();

    if (isComplete() && window && adapter) {
        window->setFWVersionCaption(adapter->getFWVersion());
        window->setHWVersionCaption(adapter->getHWVersion());
        window->setModeFooterCaption(QStringLiteral("Mode: ") + adapter->operationMode);
    }
}

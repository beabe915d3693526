#pragma once

#include "protocol/zelvoHostAdapter.h"

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

class serialQueue;

// What the page rigs read of a command queue that nothing else takes from.
namespace QueuedLines {
using Line = std::pair<QString, zelvoHostAdapter::zelvoSerialCommManagerState>;

// Empties the queue and returns what it held, head first.
std::vector<Line> take(serialQueue &queue);
// The same, the command texts only.
QStringList takeTexts(serialQueue &queue);
} // namespace QueuedLines

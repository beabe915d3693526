/*
 * Drains a command queue by removing its head until remove yields nothing, keeping each command's
 * text and state value in queue order.
 */
#include "QueuedLines.h"

#include "protocol/serialCommand.h"
#include "protocol/serialQueue.h"

std::vector<QueuedLines::Line> QueuedLines::take(serialQueue &queue)
{
    std::vector<Line> result;
    while (const auto head = queue.remove())
        result.emplace_back(head->cmd, head->cmdEnum);
    return result;
}

QStringList QueuedLines::takeTexts(serialQueue &queue)
{
    QStringList result;
    for (const Line &line : take(queue))
        result << line.first;
    return result;
}

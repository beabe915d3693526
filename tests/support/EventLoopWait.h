#pragma once

#include <chrono>
#include <functional>

// Runs the GUI thread's event loop until a condition holds or a deadline passes,
// so no test can hang.
class EventLoopWait
{
public:
    // True when `condition` held before `timeout` ran out.
    static bool until(const std::function<bool()> &condition, std::chrono::milliseconds timeout);
    // Runs the event loop for the whole duration.
    static void run(std::chrono::milliseconds duration);
};

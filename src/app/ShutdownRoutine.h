#pragma once

#include <functional>

// The one shut-down path of the program. Closing the main window, its "Exit" button and File > "E&xit"
// all end here: the routine raises App::isExit and waits for the sender task to finish before any window
// or the serial port is torn down (a std::thread still joinable at destruction aborts the process).
// GUI thread only.
class ShutdownRoutine
{
public:
    using Joiner = std::function<void()>;

    // The owner of the sender task registers how to wait for it (for example [&]{ thread.join(); }).
    // The joiner must return once the task sees App::isExit; it is called at most once.
    // An empty joiner unregisters.
    static void setSenderJoiner(Joiner joiner);

    // Raises App::isExit and runs the registered joiner. Safe to call more than once: later calls only
    // find the flag raised and no joiner left.
    static void run();

    // run(), then ends the event loop. For the quit item and the "Exit" button.
    static void quit();

    // Makes run() part of every way the event loop can end (QCoreApplication::aboutToQuit), so a quit
    // that no path above started still stops the sender first. Call once after creating the application.
    static void install();
};

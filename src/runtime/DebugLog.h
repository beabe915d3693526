#pragma once

#include <QString>

// The program's one diagnostic channel: "[ZELVO] " + message to the debug
// output when the build enables it (ZELVO_DEBUG_LOG), nothing otherwise.
// Callable from any thread; lines never interleave. Above the runtime, code
// writes through App::DebugLog, which forwards here.
class DebugLog
{
public:
    static void write(const QString &message);

    // Where the lines go instead; tests install a sink to read them. Null
    // restores the default.
    using Sink = void (*)(const QString &line);
    static void setSink(Sink sink);
};

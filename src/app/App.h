#pragma once

#include <QString>

#include <atomic>
#include <cstdint>

// The application object: version data, the shut-down flag the sender task
// watches, and the program's one diagnostic channel.
class App
{
public:
    static App &instance();

    static constexpr int64_t MajorVersion = 1;
    static constexpr int64_t MinorVersion = 0;
    static constexpr int64_t BugVersion = 5;
    static constexpr int64_t NonReleaseVersion = 89;
    static constexpr const char *BuildDate = ZELVO_BUILD_DATE;

    // Set when the main window shuts down; read by the sender task in its loop.
    std::atomic<bool> isExit{false};

    // "[ZELVO] " + message to the debug output when the build enables it.
    // Callers build their message whatever the switch says.
    static void DebugLog(const QString &message);

    // Blocks the calling thread; 0 or less returns at once.
    static void SleepCurrentThread(int64_t milliseconds);

    // "1.0.5"
    static QString versionText();

    // The file types the program registers at start-up ("Intel HEX", ".hex").
    struct FileType
    {
        const char *name;
        const char *extension;
    };
    static constexpr FileType FileTypes[] = {{"Intel HEX", ".hex"}};

    // Where DebugLog lines go; tests install a sink to read them. Null restores the default.
    using DebugSink = void (*)(const QString &line);
    static void setDebugSink(DebugSink sink);

private:
    App() = default;
};

#pragma once

#include <QDateTime>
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
    static constexpr int64_t StageCode = 0; // development
    static constexpr const char *BuildDate = ZELVO_BUILD_DATE;

    // The build moment as a new object on every call, so a caller may change its copy. The build
    // records the day only, so the time is midnight.
    static QDateTime buildDate();

    // The maker, and its legal notice naming the given year.
    static constexpr const char *CompanyName = "Zelvo Electronics";
    static QString legalNotice(int year);

    // Set when the main window shuts down; read by the sender task in its loop.
    std::atomic<bool> isExit{false};

    // "[ZELVO] " + message to the debug output when the build enables it
    // (the runtime's writer, runtime/DebugLog). Callers build their message
    // whatever the switch says.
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

#include "app/App.h"

#include <QtGlobal>

#include <chrono>
#include <mutex>
#include <thread>

namespace {
std::mutex &logMutex()
{
    static std::mutex m;
    return m;
}
std::atomic<App::DebugSink> debugSink{nullptr};
} // namespace

App &App::instance()
{
    static App app;
    return app;
}

void App::setDebugSink(DebugSink sink)
{
    debugSink.store(sink);
}

void App::DebugLog(const QString &message)
{
    const QString line = QStringLiteral("[ZELVO] ") + message;
    if (DebugSink sink = debugSink.load()) {
        std::lock_guard lock(logMutex());
        sink(line);
        return;
    }
#ifdef ZELVO_DEBUG_LOG
    // One lock so lines written by the GUI thread and the sender never interleave.
    std::lock_guard lock(logMutex());
    qDebug().noquote() << line;
#endif
}

void App::SleepCurrentThread(int64_t milliseconds)
{
    if (milliseconds <= 0)
        return;
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

QString App::versionText()
{
    return QStringLiteral("%1.%2.%3").arg(MajorVersion).arg(MinorVersion).arg(BugVersion);
}

QDateTime App::buildDate()
{
    return QDateTime(QDate::fromString(QString::fromLatin1(BuildDate), Qt::ISODate), QTime(0, 0));
}

QString App::legalNotice(int year)
{
    return QStringLiteral("\u00A9 %1 %2. All rights reserved.").arg(year).arg(QLatin1String(CompanyName));
}

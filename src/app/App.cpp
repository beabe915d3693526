/*
 * Thin wrappers behind App: debug lines go to the runtime's DebugLog writer, sleeps block the
 * caller, and the version, build date and notice texts are built from App's constants.
 */
#include "app/App.h"

#include "runtime/DebugLog.h"

#include <chrono>
#include <thread>

App &App::instance()
{
    static App app;
    return app;
}

void App::setDebugSink(DebugSink sink)
{
    ::DebugLog::setSink(sink);
}

void App::DebugLog(const QString &message)
{
    ::DebugLog::write(message);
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
    // A BuildDate that is not an ISO date gives an invalid QDate, and so an invalid QDateTime.
    return QDateTime(QDate::fromString(QString::fromLatin1(BuildDate), Qt::ISODate), QTime(0, 0));
}

QString App::legalNotice(int year)
{
    return QStringLiteral("\u00A9 %1 %2. All rights reserved.").arg(year).arg(QLatin1String(CompanyName));
}

#include "app/ShutdownRoutine.h"

#include "app/App.h"

#include <QCoreApplication>

#include <utility>

namespace {
ShutdownRoutine::Joiner &senderJoiner()
{
    static ShutdownRoutine::Joiner joiner;
    return joiner;
}
} // namespace

void ShutdownRoutine::setSenderJoiner(Joiner joiner)
{
    senderJoiner() = std::move(joiner);
}

void ShutdownRoutine::run()
{
    App::instance().isExit.store(true, std::memory_order_release);
    // Taken out first, so a joiner that ends up here again (or a second quit path) cannot join twice.
    Joiner joiner = std::exchange(senderJoiner(), Joiner{});
    if (joiner)
        joiner();
}

void ShutdownRoutine::quit()
{
    run();
    QCoreApplication::quit();
}

void ShutdownRoutine::install()
{
    static QCoreApplication *installedOn = nullptr;
    QCoreApplication *application = QCoreApplication::instance();
    if (!application || application == installedOn)
        return;
    installedOn = application;
    QObject::connect(application, &QCoreApplication::aboutToQuit, application, &ShutdownRoutine::run);
}

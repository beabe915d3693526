/*
 * Builds the program's single menu bar on first request, with the File, Options and Help menus
 * added in that order, so they appear left to right. Every menu, item and separator gets an object
 * name, so item() and menu() can find it later by that name. Only Exit is connected here.
 */
#include "app/MainMenuBar.h"

#include "app/ShutdownRoutine.h"

#include <QAction>
#include <QMenu>
#include <QPointer>

namespace {
QPointer<MainMenuBar> &singleBar()
{
    // A QPointer turns null when the bar is destroyed, so instance() builds a new one rather than
    // returning a dangling pointer.
    static QPointer<MainMenuBar> bar;
    return bar;
}
} // namespace

MainMenuBar *MainMenuBar::instance()
{
    QPointer<MainMenuBar> &bar = singleBar();
    if (!bar)
        bar = new MainMenuBar();
    return bar;
}

// Made without a parent; nothing here owns or deletes it.
MainMenuBar::MainMenuBar() : QMenuBar(nullptr)
{
    setObjectName(QStringLiteral("MainMenuBar"));
    FileMenu();
    OptionsMenu();
    HelpMenu();
}

QAction *MainMenuBar::item(const QString &name) const
{
    // findChild searches recursively, so actions inside the menus are found too; with a duplicate
    // name only one of them is returned.
    return findChild<QAction *>(name);
}

QMenu *MainMenuBar::menu(const QString &name) const
{
    return findChild<QMenu *>(name);
}

QMenu *MainMenuBar::addNamedMenu(const QString &name, const QString &caption)
{
    QMenu *menu = addMenu(caption);
    menu->setObjectName(name);
    return menu;
}

QAction *MainMenuBar::addNamedItem(QMenu *menu, const QString &name, const QString &caption)
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(name);
    // Keeps platforms from moving "About" or "Preferences..." into an application menu by their captions.
    action->setMenuRole(QAction::NoRole);
    return action;
}

QAction *MainMenuBar::addNamedSeparator(QMenu *menu, const QString &name)
{
    QAction *separator = menu->addSeparator();
    // Separators are named as well, so they can be looked up like items.
    separator->setObjectName(name);
    return separator;
}

void MainMenuBar::FileMenu()
{
    QMenu *file = addNamedMenu(QStringLiteral("FileMenu"), QStringLiteral("&File"));
    QAction *quit = addNamedItem(file, QStringLiteral("FileQuit"), QStringLiteral("E&xit"));
    // Overrides the NoRole set by addNamedItem, so a platform may move Exit into its application
    // menu.
    quit->setMenuRole(QAction::QuitRole);
    // Exit starts the program's shutdown routine rather than closing a window directly.
    connect(quit, &QAction::triggered, this, [] { ShutdownRoutine::quit(); });
}

void MainMenuBar::OptionsMenu()
{
    // Neither item has a handler: choosing one does nothing.
    QMenu *options = addNamedMenu(QStringLiteral("OptionsMenu"), QStringLiteral("Options"));
    addNamedItem(options, QStringLiteral("OptionsReplayLogicCapture"),
                 QStringLiteral("Replay Logic Capture..."));
    addNamedSeparator(options, QStringLiteral("mnuOptionsSeparator0"));
    addNamedItem(options, QStringLiteral("mnuPreferences"), QStringLiteral("Preferences..."));
}

void MainMenuBar::HelpMenu()
{
    // None of the Help items is connected to a handler here.
    QMenu *help = addNamedMenu(QStringLiteral("HelpMenu"), QStringLiteral("Help"));
    addNamedItem(help, QStringLiteral("HelpPinout"), QStringLiteral("Connector Pinout"));
    addNamedSeparator(help, QStringLiteral("UntitledSeparator"));
    addNamedItem(help, QStringLiteral("HelpUsersGuide"), QStringLiteral("Users Guide"));
    addNamedItem(help, QStringLiteral("HelpCustomerSupport"), QStringLiteral("Customer Support"));
    addNamedSeparator(help, QStringLiteral("UntitledSeparator0"));
    addNamedItem(help, QStringLiteral("HelpAbout"), QStringLiteral("About"));
}

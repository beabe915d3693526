/*
 * Checks the lazily built main menu bar: instance() returns the same bar until that bar is
 * destroyed, the bar holds File, Options and Help menus with their named items in order, the
 * Options items leave App's exit flag alone, and File Quit sets it and calls the shutdown
 * routine's sender joiner once. Tests that take the bar into a unique_ptr delete it at their end,
 * so the next test starts from a freshly built bar.
 */
#include "app/App.h"
#include "app/MainMenuBar.h"
#include "app/ShutdownRoutine.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QSet>

#include <gtest/gtest.h>

#include <memory>

namespace {

struct Entry
{
    const char *name;
    const char *caption; // "-" for a separator
};

} // namespace

TEST(MainMenuBar, Instance_IsBuiltOnce)
{
    auto window = std::make_unique<QMainWindow>();
    MainMenuBar *first = MainMenuBar::instance();
    // QMainWindow takes ownership of its menu bar, so destroying the window at the end of the test
    // also deletes the bar.
    window->setMenuBar(first);
    EXPECT_EQ(MainMenuBar::instance(), first);
    EXPECT_EQ(first->actions().size(), 3);
    EXPECT_EQ(window->menuBar(), first);
}

TEST(MainMenuBar, DestroyedWithItsWindow_IsBuiltAgain)
{
    {
        QMainWindow window;
        window.setMenuBar(MainMenuBar::instance());
    }
    MainMenuBar *bar = MainMenuBar::instance();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->actions().size(), 3);
    // Nothing owns this bar, so the test deletes it and later tests build their own.
    delete bar;
}

TEST(MainMenuBar, Menus_HoldTheirItemsInOrder)
{
    std::unique_ptr<MainMenuBar> bar(MainMenuBar::instance());
    struct MenuCase
    {
        const char *name;
        const char *caption;
        std::vector<Entry> items;
    };
    const MenuCase menus[] = {
        {"FileMenu", "&File", {{"FileQuit", "E&xit"}}},
        {"OptionsMenu",
         "Options",
         {{"OptionsReplayLogicCapture", "Replay Logic Capture..."},
          {"mnuOptionsSeparator0", "-"},
          {"mnuPreferences", "Preferences..."}}},
        {"HelpMenu",
         "Help",
         {{"HelpPinout", "Connector Pinout"},
          {"UntitledSeparator", "-"},
          {"HelpUsersGuide", "Users Guide"},
          {"HelpCustomerSupport", "Customer Support"},
          {"UntitledSeparator0", "-"},
          {"HelpAbout", "About"}}},
    };
    const QList<QAction *> top = bar->actions();
    ASSERT_EQ(top.size(), 3);
    QSet<QString> names;
    // Top-level actions are matched by position to the table, and the names set catches any menu
    // or item name used twice anywhere on the bar.
    for (int m = 0; m < 3; ++m) {
        const MenuCase &expected = menus[m];
        QMenu *menu = top[m]->menu();
        ASSERT_NE(menu, nullptr) << expected.name;
        EXPECT_EQ(menu->objectName(), expected.name);
        EXPECT_EQ(menu->title(), expected.caption);
        EXPECT_EQ(bar->menu(expected.name), menu);
        EXPECT_TRUE(top[m]->isVisible());
        EXPECT_FALSE(names.contains(expected.name));
        names.insert(expected.name);
        const QList<QAction *> items = menu->actions();
        ASSERT_EQ(items.size(), qsizetype(expected.items.size())) << expected.name;
        for (size_t i = 0; i < expected.items.size(); ++i) {
            const Entry &entry = expected.items[i];
            QAction *item = items[qsizetype(i)];
            EXPECT_EQ(item->objectName(), entry.name);
            EXPECT_EQ(bar->item(entry.name), item);
            // A "-" caption in the table marks a separator; separators have no text to compare.
            EXPECT_EQ(item->isSeparator(), QString(entry.caption) == "-") << entry.name;
            if (!item->isSeparator()) {
                EXPECT_EQ(item->text(), entry.caption) << entry.name;
            }
            EXPECT_TRUE(item->shortcut().isEmpty()) << entry.name;
            EXPECT_TRUE(item->isVisible()) << entry.name;
            EXPECT_FALSE(names.contains(entry.name)) << entry.name;
            names.insert(entry.name);
        }
    }
    // QuitRole lets Qt move Exit into the platform's application menu where one exists.
    EXPECT_EQ(bar->item("FileQuit")->menuRole(), QAction::QuitRole);
}

TEST(MainMenuBar, OptionsItems_DoNothing)
{
    std::unique_ptr<MainMenuBar> bar(MainMenuBar::instance());
    // Cleared first so the check after each trigger reflects only what that item did.
    App::instance().isExit = false;
    for (const char *name : {"OptionsReplayLogicCapture", "mnuPreferences"}) {
        QAction *item = bar->item(name);
        ASSERT_NE(item, nullptr) << name;
        item->trigger();
        EXPECT_FALSE(App::instance().isExit.load()) << name;
    }
}

TEST(MainMenuBar, FileQuit_RunsTheShutdownRoutine)
{
    std::unique_ptr<MainMenuBar> bar(MainMenuBar::instance());
    App::instance().isExit = false;
    int joins = 0;
    // Swaps the sender joiner for a counter so the shutdown routine's call to it can be observed.
    ShutdownRoutine::setSenderJoiner([&] { ++joins; });
    bar->item("FileQuit")->trigger();
    EXPECT_TRUE(App::instance().isExit.load());
    EXPECT_EQ(joins, 1);
    // Restoring an empty joiner and clearing isExit keeps this test's changes to shared static
    // state out of later tests.
    ShutdownRoutine::setSenderJoiner({});
    App::instance().isExit = false;
}

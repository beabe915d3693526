#pragma once

#include <QMenuBar>

class QAction;
class QMenu;

// The main window's menu bar: File, Options, Help. It holds no behaviour of its own except the quit
// item; the main window finds the Help items by their object names and binds them itself.
//
// Names (object names) and captions:
//   FileMenu "&File": FileQuit "E&xit"
//   OptionsMenu "Options": OptionsReplayLogicCapture "Replay Logic Capture...", mnuOptionsSeparator0,
//                          mnuPreferences "Preferences..."
//   HelpMenu "Help": HelpPinout "Connector Pinout", UntitledSeparator, HelpUsersGuide "Users Guide",
//                    HelpCustomerSupport "Customer Support", UntitledSeparator0, HelpAbout "About"
class MainMenuBar : public QMenuBar
{
    Q_OBJECT

public:
    // The single menu bar, built on first use. The window that installs it (QMainWindow::setMenuBar)
    // owns it; once that window has destroyed it, the next call builds a new one.
    static MainMenuBar *instance();

    // The item (or separator) of the given name, or null.
    QAction *item(const QString &name) const;
    // The menu of the given name ("FileMenu", "OptionsMenu", "HelpMenu"), or null.
    QMenu *menu(const QString &name) const;

private:
    MainMenuBar();

    void FileMenu();
    void OptionsMenu();
    void HelpMenu();

    QMenu *addNamedMenu(const QString &name, const QString &caption);
    QAction *addNamedItem(QMenu *menu, const QString &name, const QString &caption);
    QAction *addNamedSeparator(QMenu *menu, const QString &name);
};

#pragma once

// Routes SaveDialog::getSaveFileName to a real modal QFileDialog that starts in
// the user's desktop folder. Installed once by main().
class WidgetSaveDialog
{
public:
    static void install();
};

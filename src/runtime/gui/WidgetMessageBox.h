#pragma once

// Routes MessageBox::show to a real modal QMessageBox. Installed once by main().
class WidgetMessageBox
{
public:
    static void install();
};

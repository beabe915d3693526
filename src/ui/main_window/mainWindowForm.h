#pragma once

#include "runtime/gui/controlRecord.h"

#include <span>

// The main window's layout as data: the window's own values, its 171 controls in
// creation order (parents before children, the IO page's 95 pin-row members
// expanded from their IO0 member and the per-pin differences) and the 56 event
// bindings that, applied to every member of a set, give 88 bound events.
class mainWindowForm
{
public:
    struct windowRecord
    {
        int width;
        int height;
        int minWidth;
        int minHeight;
        int maxWidth;
        int maxHeight;
        const char *title;
        bool resizeable;
        bool closeButton;
        bool minimizeButton;
        bool maximizeButton;
        bool menuBarVisible;
    };

    static constexpr windowRecord window{640,  700,  640,  700,  32000, 32000, "Host Adapter App - Zelvo LLC",
                                         true, true, true, true, true};

    // Number of members of every control set.
    static constexpr int setSize = 5;

    static std::span<const controlRecord> controls();
    static std::span<const bindingRecord> bindings();
};

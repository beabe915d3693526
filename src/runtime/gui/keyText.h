#pragma once

#include <QString>

class QKeyEvent;

// A key press as the one-character text the program's key handlers take:
// the typed character, or a control code for the editing and movement keys
// (1 Home, 3 Enter, 4 End, 8 Backspace, 9 Tab, 11 Page Up, 12 Page Down,
// 13 Return, 27 Escape, 28 Left, 29 Right, 30 Up, 31 Down, 127 Delete).
// Empty for a key that yields no character (a lone Shift, a function key).
class keyText
{
public:
    static QString fromEvent(const QKeyEvent &event);
    // The control code of an editing or movement key; empty for every other key.
    static QString specialKey(const QKeyEvent &event);
};

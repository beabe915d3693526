#pragma once

#include <QString>

class MainWindow;

// Makes the "I2C" and "SPI" pages and the five pin rows of the "IO" page match
// the adapter's operating mode ("IO", "SPI", "I2C") or the absence of a
// connection ("DISCONNECT"), then asks the adapter for what the page just
// enabled shows. Any other word changes nothing.
//
// It only redraws: setting a mode combo in code never sends a pin-mode command
// through the combo's change handler (that would drive pins the bus now owns).
// The only commands that follow are the queries of the mode and the SPI
// chip-select set-up.
class operatingModeLayout
{
public:
    static void apply(MainWindow &window, const QString &mode);

    static constexpr const char *unassigned = "[This channel is currently unassigned.]";
};

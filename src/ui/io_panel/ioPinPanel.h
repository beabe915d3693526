#pragma once

#include <QString>

#include <cstdint>
#include <memory>

class MainWindow;
class zelvoHostAdapter;

// Stands between the main window and the code of one subsystem: the window's
// handlers and window methods forward here, so this subsystem is written apart
// from the window's own file. The window owns one instance and hands itself in.
// This one: the five pin rows of the "IO" page. Each handler serves all five
// members of its control set and gets the pin (0 to 4) of the member that raised
// the event.
//
// A row's layout lives in its controls alone. Layouts applied in code
// (updateIOpinMode, updateIOPinChipSelect, and the operating-mode layout) only
// redraw: they set a mode combo with its signals blocked, so the combo's change
// handler, and with it a pin-mode command, answers the user's own choice only.
class ioPinPanel
{
public:
    explicit ioPinPanel(MainWindow &window);

    // Bound control events; `pin` is the sender's index.
    void btnSetHighIO_Action(int64_t pin);
    void btnSetLowIO_Action(int64_t pin);
    void btnUpdateValueIO_Action(int64_t pin);
    void sldOutValueIO_ValueChanged(int64_t pin);
    void sldPWMDutyIO_ValueChanged(int64_t pin);
    void sldPWMFreqIO_ValueChanged(int64_t pin);
    // True swallows the key: only the up and down arrows reach the combo.
    bool cboModeIO_KeyDown(int64_t pin, const QString &key);
    void cboModeIO_Change(int64_t pin);

    // Window methods.
    // Lays row `pin` out for a reported mode word ("Unassigned", "DIN", "DOUT",
    // "PWM", "AIN", "AOUT"); any other word leaves the row as it is.
    void updateIOpinMode(int64_t pin, const QString &mode);
    // Shows a reported pin value in the row's value field.
    void updateIOPinValue(int64_t pin, const QString &value);
    // Makes IO0 (pin 0 or less) or IO1 the SPI chip-select row and frees the other.
    void updateIOPinChipSelect(int64_t pin);

    // The partner row whose PWM frequency follows this pin's (IO0 with IO2,
    // IO3 with IO4), or -1 for none.
    static int64_t pwmFrequencyPartner(int64_t pin);
    // The word a mode combo's text sends to the adapter, or empty for none.
    static QString modeWordForComboText(const QString &text);

private:
    // The bound adapter, or null: a handler that would send does nothing then.
    std::shared_ptr<zelvoHostAdapter> adapter() const;
    void setValueFromSlider(int64_t pin, bool duty);
    void selectModeEntryQuietly(int64_t pin, int entry);

    MainWindow &m_window;
};

#pragma once

#include <QString>

#include <cstdint>

class MainWindow;

// Stands between the main window and the code of one subsystem: the window's
// handlers and window methods forward here, so this subsystem is written apart
// from the window's own file. The window owns one instance and hands itself in.
// This one: the five pin rows of the "IO" page. Each handler serves all five
// members of its control set and gets the pin (0 to 4) of the member that raised
// the event.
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
    bool cboModeIO_KeyDown(int64_t pin, const QString &key);
    void cboModeIO_Change(int64_t pin);

    // Window methods.
    void updateIOpinMode(int64_t pin, const QString &mode);
    void updateIOPinValue(int64_t pin, const QString &value);
    void updateIOPinChipSelect(int64_t pin);

private:
    MainWindow &m_window;
};

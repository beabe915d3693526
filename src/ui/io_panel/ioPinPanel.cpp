#include "ui/io_panel/ioPinPanel.h"

#include "ui/main_window/MainWindow.h"

ioPinPanel::ioPinPanel(MainWindow &window) : m_window(window) {}

void ioPinPanel::btnSetHighIO_Action(int64_t /*pin*/) {}

void ioPinPanel::btnSetLowIO_Action(int64_t /*pin*/) {}

void ioPinPanel::btnUpdateValueIO_Action(int64_t /*pin*/) {}

void ioPinPanel::sldOutValueIO_ValueChanged(int64_t /*pin*/) {}

void ioPinPanel::sldPWMDutyIO_ValueChanged(int64_t /*pin*/) {}

void ioPinPanel::sldPWMFreqIO_ValueChanged(int64_t /*pin*/) {}

bool ioPinPanel::cboModeIO_KeyDown(int64_t /*pin*/, const QString & /*key*/)
{
    return false;
}

void ioPinPanel::cboModeIO_Change(int64_t /*pin*/) {}

void ioPinPanel::updateIOpinMode(int64_t /*pin*/, const QString & /*mode*/) {}

void ioPinPanel::updateIOPinValue(int64_t /*pin*/, const QString & /*value*/) {}

void ioPinPanel::updateIOPinChipSelect(int64_t /*pin*/) {}

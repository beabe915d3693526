#pragma once

#include "runtime/gui/comboBox.h"
#include "ui/io_panel/ioControlSet.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QString>

#include <cstdint>

// The 19 control sets of the "IO" page, five members each (one per pin IO0 to
// IO4), and the one place that makes their members. A member is made as its
// set's own type, derived from the runtime control of the set's kind.
class ioControlSets
{
public:
    // The set names, in the order the program declares the sets.
    struct names
    {
        static constexpr char gpbIOCtrl[] = "gpbIOCtrl";
        static constexpr char lblIOCtrlStatus[] = "lblIOCtrlStatus";
        static constexpr char btnSetHighIO[] = "btnSetHighIO";
        static constexpr char btnSetLowIO[] = "btnSetLowIO";
        static constexpr char lblValueUnitsIO[] = "lblValueUnitsIO";
        static constexpr char txtValueIO[] = "txtValueIO";
        static constexpr char lblValueTitleIO[] = "lblValueTitleIO";
        static constexpr char btnUpdateValueIO[] = "btnUpdateValueIO";
        static constexpr char sldOutValueIO[] = "sldOutValueIO";
        static constexpr char lblFreqTitleIO[] = "lblFreqTitleIO";
        static constexpr char lblDutyTitleIO[] = "lblDutyTitleIO";
        static constexpr char sldPWMDutyIO[] = "sldPWMDutyIO";
        static constexpr char sldPWMFreqIO[] = "sldPWMFreqIO";
        static constexpr char lblPWMDutyUnitsIO[] = "lblPWMDutyUnitsIO";
        static constexpr char lblPWMFreqUnitsIO[] = "lblPWMFreqUnitsIO";
        static constexpr char txtPWMDutyIO[] = "txtPWMDutyIO";
        static constexpr char txtPWMFreqIO[] = "txtPWMFreqIO";
        static constexpr char cboModeIO[] = "cboModeIO";
        static constexpr char lblNameIO[] = "lblNameIO";
    };

    using gpbIOCtrl = ioControlSet<names::gpbIOCtrl, QGroupBox>;
    using lblIOCtrlStatus = ioControlSet<names::lblIOCtrlStatus, QLabel>;
    using btnSetHighIO = ioControlSet<names::btnSetHighIO, QPushButton>;
    using btnSetLowIO = ioControlSet<names::btnSetLowIO, QPushButton>;
    using lblValueUnitsIO = ioControlSet<names::lblValueUnitsIO, QLabel>;
    using txtValueIO = ioControlSet<names::txtValueIO, QLineEdit>;
    using lblValueTitleIO = ioControlSet<names::lblValueTitleIO, QLabel>;
    using btnUpdateValueIO = ioControlSet<names::btnUpdateValueIO, QPushButton>;
    using sldOutValueIO = ioControlSet<names::sldOutValueIO, QSlider>;
    using lblFreqTitleIO = ioControlSet<names::lblFreqTitleIO, QLabel>;
    using lblDutyTitleIO = ioControlSet<names::lblDutyTitleIO, QLabel>;
    using sldPWMDutyIO = ioControlSet<names::sldPWMDutyIO, QSlider>;
    using sldPWMFreqIO = ioControlSet<names::sldPWMFreqIO, QSlider>;
    using lblPWMDutyUnitsIO = ioControlSet<names::lblPWMDutyUnitsIO, QLabel>;
    using lblPWMFreqUnitsIO = ioControlSet<names::lblPWMFreqUnitsIO, QLabel>;
    using txtPWMDutyIO = ioControlSet<names::txtPWMDutyIO, QLineEdit>;
    using txtPWMFreqIO = ioControlSet<names::txtPWMFreqIO, QLineEdit>;
    using cboModeIO = ioControlSet<names::cboModeIO, comboBox>;
    using lblNameIO = ioControlSet<names::lblNameIO, QLabel>;

    static constexpr int setCount = 19;

    // Makes member `index` of the named set inside `parent`; null for a name
    // that is no set of the "IO" page.
    static QWidget *make(const QString &set, int64_t index, QWidget &parent);

    // Whether `control` is a member of the named set (made as that set's type).
    static bool isMemberOf(const QObject &control, const QString &set);
};

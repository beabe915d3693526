/*
 * Describes the main window's controls and event bindings as constant tables, then assembles them
 * into one ordered list. The serial port, top strip, Device page and start of the I2C page come
 * first, then five rows of IO-page controls, then the rest of the I2C page, the SPI page, the
 * timers and the footer. The IO rows are not written out. Each control set keeps only its IO0
 * record, pinRowMember derives pin p's record from it, and io0Order and otherRowOrder fix the
 * order in which a row's members are created. controls() builds the list once, on its first call,
 * and returns a view of it; bindings() returns the binding table as it stands.
 */
#include "ui/main_window/mainWindowForm.h"

#include <array>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace {
using K = controlKind;
namespace L = lock;

// Shared values for the records below. Each record copies one of these into its own field, so
// editing a value here changes every control that names it.
constexpr fontSpec calibri14Bold{"Calibri", 14, true, false};
// Most IO, I2C and SPI records use this plain face; the bold one is kept for the top strip, the
// tab panel and the Device page buttons.
constexpr fontSpec calibri14{"Calibri", 14, false, false};
constexpr fontSpec calibriDefault{"Calibri", 0, false, false};
constexpr fontSpec consolasDefault{"Consolas", 0, false, false};
constexpr fontSpec systemDefault{"System", 0, false, false};
constexpr uint32_t black = 0x000000;
constexpr uint32_t white = 0xFFFFFF;
constexpr uint32_t footerGrey = 0x393A3A;
// Slider settings shared by records. ledSlider serves all three colour sliders of the Device page.
// The other three reach all five pin rows, because pinRowMember copies the IO0 record with its
// slider spec unchanged.
constexpr sliderSpec ledSlider{0, 255, 0, 1, 1, true};
// The output-value and duty sliders differ in one field only, so give each its own constant rather
// than reusing one when either needs to change.
constexpr sliderSpec outValueSlider{0, 1024, 0, 1, 20, false};
constexpr sliderSpec pwmDutySlider{0, 1024, 0, 1, 20, true};
constexpr sliderSpec pwmFreqSlider{750, 80000, 10000, 100, 1000, true};

// The tables keep one control per row or two, which the formatter would spread over a line per value.
// clang-format off
// Runs 1 and 2: the serial port, the top strip, the tab panel, the Device page and
// the I2C page's log with its two buttons.
const controlRecord beforePinRows[] = {
    {.name = "COMPort", .kind = K::Serial},
    {.name = "btnExit", .kind = K::PushButton, .parent = "", .left = 528, .top = 665, .width = 80, .height = 28,
     .locks = L::right | L::bottom, .tabIndex = 0, .text = "Exit", .font = calibri14Bold,
     .helpTag = "Quit the application"},
    {.name = "btnConnDisconn", .kind = K::PushButton, .parent = "", .left = 412, .top = 21, .width = 104,
     .height = 28, .tabIndex = 1, .text = "Connect", .font = calibri14Bold, .enabled = false},
    {.name = "btnRefresh", .kind = K::PushButton, .parent = "", .left = 516, .top = 21, .width = 104,
     .height = 28, .tabIndex = 2, .text = "Refresh", .font = calibri14Bold},
    // Its record names no container: it sits on the window.
    {.name = "cboHostAdapterList", .kind = K::ComboBox, .parent = nullptr, .left = 20, .top = 22, .width = 386,
     .height = 24, .tabIndex = 0, .text = "", .font = calibri14Bold, .value = 0},
    {.name = "tabMain", .kind = K::TabPanel, .parent = "", .left = 20, .top = 60, .width = 600, .height = 600,
     .locks = L::all, .tabIndex = 7, .text = "Device\r\nIO\r\nSPI\r\nI2C", .font = calibri14Bold, .value = 0},

    {.name = "GroupBox1", .kind = K::GroupBox, .parent = "tabMain", .page = 1, .left = 40, .top = 98,
     .width = 143, .height = 160, .tabIndex = 0, .text = "LED", .font = consolasDefault},
    {.name = "sldrRed", .kind = K::Slider, .parent = "GroupBox1", .page = 1, .left = 70, .top = 125,
     .width = 100, .height = 24, .tabIndex = 0, .slider = ledSlider},
    {.name = "sldrGreen", .kind = K::Slider, .parent = "GroupBox1", .page = 1, .left = 70, .top = 161,
     .width = 100, .height = 24, .tabIndex = 1, .slider = ledSlider},
    {.name = "sldrBlue", .kind = K::Slider, .parent = "GroupBox1", .page = 1, .left = 70, .top = 197,
     .width = 100, .height = 24, .tabIndex = 2, .slider = ledSlider},
    {.name = "LedColorRed", .kind = K::Label, .parent = "GroupBox1", .page = 1, .left = 49, .top = 124,
     .width = 19, .height = 20, .tabIndex = 3, .text = "R", .font = calibriDefault, .textColour = black,
     .align = textAlign::centre},
    {.name = "LedColorGreen", .kind = K::Label, .parent = "GroupBox1", .page = 1, .left = 49, .top = 160,
     .width = 19, .height = 20, .tabIndex = 4, .text = "G", .font = calibriDefault, .textColour = black,
     .align = textAlign::centre},
    {.name = "LedColorBlue", .kind = K::Label, .parent = "GroupBox1", .page = 1, .left = 49, .top = 196,
     .width = 19, .height = 20, .tabIndex = 5, .text = "B", .font = calibriDefault, .textColour = black,
     .align = textAlign::centre},

    {.name = "GroupBox2", .kind = K::GroupBox, .parent = "tabMain", .page = 1, .left = 195, .top = 98,
     .width = 146, .height = 160, .tabIndex = 1, .text = "Device Info", .font = calibri14Bold},
    {.name = "txtFWVersion", .kind = K::Label, .parent = "GroupBox2", .page = 1, .left = 233, .top = 125,
     .width = 99, .height = 29, .tabIndex = 0, .text = "", .font = consolasDefault, .textColour = black},
    {.name = "txtHWVersion", .kind = K::Label, .parent = "GroupBox2", .page = 1, .left = 233, .top = 157,
     .width = 99, .height = 29, .tabIndex = 1, .text = "", .font = consolasDefault, .textColour = black},
    {.name = "lblFwVer", .kind = K::Label, .parent = "GroupBox2", .page = 1, .left = 208, .top = 130,
     .width = 25, .height = 20, .tabIndex = 2, .text = "FW:", .font = consolasDefault, .textColour = black},
    {.name = "lblHwVer", .kind = K::Label, .parent = "GroupBox2", .page = 1, .left = 208, .top = 161,
     .width = 25, .height = 20, .tabIndex = 3, .text = "HW:", .font = consolasDefault, .textColour = black},
    {.name = "btnReset", .kind = K::PushButton, .parent = "GroupBox2", .page = 1, .left = 208, .top = 191,
     .width = 124, .height = 28, .tabIndex = 4, .text = "Reset", .font = calibri14Bold},
    {.name = "btnBtldr", .kind = K::PushButton, .parent = "GroupBox2", .page = 1, .left = 208, .top = 221,
     .width = 124, .height = 28, .tabIndex = 5, .text = "Bootloader", .font = calibri14Bold},

    {.name = "lstI2CTransactionLog", .kind = K::Listbox, .parent = "tabMain", .page = 4, .left = 40, .top = 504,
     .width = 560, .height = 102, .locks = L::all, .tabIndex = 0, .font = calibri14},
    {.name = "btnI2CClearLog", .kind = K::PushButton, .parent = "tabMain", .page = 4, .left = 412, .top = 618,
     .width = 85, .height = 28, .locks = L::left | L::bottom, .tabIndex = 1, .text = "Clear", .font = calibri14},
    {.name = "btnI2CSaveLog", .kind = K::PushButton, .parent = "tabMain", .page = 4, .left = 506, .top = 618,
     .width = 85, .height = 28, .locks = L::left | L::right | L::bottom, .tabIndex = 2, .text = "Save Log...",
     .font = calibri14},
};

// The IO page: one record per control set, holding its IO0 member. Pin p differs only
// in Index, Top (+110 p), container (its own row frame), the name label's text, the
// mode rows of IO1 and the tab index (tabIndexOther; for the three page-level sets
// 3 p + tabIndexOther).
struct pinRowSet
{
    // The record created for pin 0, and the template for pins 1 to 4. pinRowMember copies it and
    // changes only index, top, parent and tab index, plus the text of two sets.
    controlRecord io0;
    // Tab index used for pins above 0. Controls inside a row frame take it as is; page-level ones
    // add it to 3 p. Example: cboModeIO has 0, so pin 2 gets 6; lblNameIO has 1, giving 7;
    // gpbIOCtrl has 2, giving 8. Pin 0 keeps the tab index stored in io0.
    int64_t tabIndexOther;
    // True for the three sets placed on the tab panel itself: the combo box, the name label and
    // the frame. It only selects the tab-index formula; the parent rewrite in pinRowMember looks
    // at io0's parent instead.
    bool pageLevel;
};

// Parent written in the IO0 records of the frame children. pinRowMember swaps it for frames[p], so
// row p's children land in row p's frame.
constexpr const char *frame0 = "gpbIOCtrl$0";
// Lock masks shared by the pin-row records, built from the lock flags so the long records stay
// short.
constexpr uint8_t LT = L::leftTop;
constexpr uint8_t LTR = L::left | L::top | L::right;
constexpr uint8_t TR = L::top | L::right;

// Lookups go by io0 name, so the order of this table does not set creation order; io0Order and
// otherRowOrder do. The tabIndexOther values of the frame children run from 0 to 15 and give the
// tab order inside the frames of pins 1 to 4.
const pinRowSet pinRowSets[] = {
    {{.name = "lblNameIO", .kind = K::Label, .parent = "tabMain", .page = 2, .left = 50, .top = 135, .width = 40,
      .height = 30, .locks = LT, .tabIndex = 2, .text = "IO0", .font = {"Calibri", 22, true, false},
      .textColour = black},
     1, true},
    {{.name = "cboModeIO", .kind = K::ComboBox, .parent = "tabMain", .page = 2, .left = 110, .top = 138,
      .width = 100, .height = 24, .locks = LT, .tabIndex = 1, .text = "----\r\nDIN\r\nDOUT\r\nPWM\r\nAIN",
      .font = calibri14, .value = 0},
     0, true},
    {{.name = "gpbIOCtrl", .kind = K::GroupBox, .parent = "tabMain", .page = 2, .left = 230, .top = 100,
      .width = 375, .height = 100, .locks = LTR, .tabIndex = 0, .text = "", .font = calibri14},
     2, true},
    {{.name = "lblIOCtrlStatus", .kind = K::Label, .parent = frame0, .page = 2, .left = 250, .top = 140,
      .width = 335, .height = 20, .locks = L::all, .tabIndex = 0, .text = "This channel is currently unassigned.",
      .font = {"Calibri", 14, false, true}, .textColour = black, .align = textAlign::centre},
     0, false},
    {{.name = "lblValueTitleIO", .kind = K::Label, .parent = frame0, .page = 2, .left = 250, .top = 143,
      .width = 68, .height = 20, .locks = LT, .tabIndex = 5, .text = "Output", .font = calibri14,
      .textColour = black, .visible = false},
     1, false},
    {{.name = "txtValueIO", .kind = K::TextField, .parent = frame0, .page = 2, .left = 510, .top = 140,
      .width = 50, .height = 28, .locks = TR, .tabIndex = 4, .text = "", .font = calibri14, .textColour = black,
      .backColour = white, .visible = false},
     2, false},
    {{.name = "lblValueUnitsIO", .kind = K::Label, .parent = frame0, .page = 2, .left = 564, .top = 140,
      .width = 30, .height = 20, .locks = TR, .tabIndex = 3, .text = "", .font = calibri14, .textColour = black,
      .visible = false},
     3, false},
    {{.name = "btnUpdateValueIO", .kind = K::PushButton, .parent = frame0, .page = 2, .left = 320, .top = 139,
      .width = 175, .height = 28, .locks = LTR, .tabIndex = 6, .text = "Update", .font = calibri14,
      .visible = false},
     4, false},
    {{.name = "btnSetHighIO", .kind = K::PushButton, .parent = frame0, .page = 2, .left = 320, .top = 140,
      .width = 75, .height = 28, .locks = LT, .tabIndex = 1, .text = "Set High", .font = calibri14,
      .visible = false},
     5, false},
    {{.name = "btnSetLowIO", .kind = K::PushButton, .parent = frame0, .page = 2, .left = 420, .top = 140,
      .width = 75, .height = 28, .locks = LT, .tabIndex = 2, .text = "Set Low", .font = calibri14,
      .visible = false},
     6, false},
    {{.name = "sldOutValueIO", .kind = K::Slider, .parent = frame0, .page = 2, .left = 320, .top = 138,
      .width = 175, .height = 24, .locks = LTR, .tabIndex = 7, .visible = false, .slider = outValueSlider},
     7, false},
    {{.name = "lblFreqTitleIO", .kind = K::Label, .parent = frame0, .page = 2, .left = 250, .top = 123,
      .width = 68, .height = 20, .locks = LT, .tabIndex = 8, .text = "Frequency", .font = calibri14,
      .textColour = black, .visible = false},
     8, false},
    {{.name = "lblDutyTitleIO", .kind = K::Label, .parent = frame0, .page = 2, .left = 250, .top = 157,
      .width = 68, .height = 20, .locks = LT, .tabIndex = 9, .text = "Duty Cycle", .font = calibri14,
      .textColour = black, .visible = false},
     9, false},
    {{.name = "sldPWMFreqIO", .kind = K::Slider, .parent = frame0, .page = 2, .left = 320, .top = 121,
      .width = 175, .height = 24, .locks = LTR, .tabIndex = 11, .visible = false, .slider = pwmFreqSlider},
     10, false},
    {{.name = "sldPWMDutyIO", .kind = K::Slider, .parent = frame0, .page = 2, .left = 320, .top = 155,
      .width = 175, .height = 24, .locks = LTR, .tabIndex = 10, .visible = false, .slider = pwmDutySlider},
     11, false},
    {{.name = "txtPWMFreqIO", .kind = K::TextField, .parent = frame0, .page = 2, .left = 510, .top = 123,
      .width = 50, .height = 28, .locks = TR, .tabIndex = 15, .text = "", .font = calibri14, .textColour = black,
      .backColour = white, .visible = false},
     12, false},
    {{.name = "lblPWMFreqUnitsIO", .kind = K::Label, .parent = frame0, .page = 2, .left = 564, .top = 123,
      .width = 30, .height = 20, .locks = TR, .tabIndex = 13, .text = "Hz", .font = calibri14,
      .textColour = black, .visible = false},
     13, false},
    {{.name = "txtPWMDutyIO", .kind = K::TextField, .parent = frame0, .page = 2, .left = 510, .top = 157,
      .width = 50, .height = 28, .locks = TR, .tabIndex = 14, .text = "", .font = calibri14, .textColour = black,
      .backColour = white, .visible = false},
     14, false},
    {{.name = "lblPWMDutyUnitsIO", .kind = K::Label, .parent = frame0, .page = 2, .left = 564, .top = 157,
      .width = 30, .height = 20, .locks = TR, .tabIndex = 12, .text = "", .font = calibri14, .textColour = black,
      .visible = false},
     15, false},
};

// Creation order of the pin rows: IO0 builds its frame first, IO1 to IO4 their combo
// box and name label first; within a frame the children follow their tab index.
constexpr const char *io0Order[] = {
    "gpbIOCtrl",         "lblIOCtrlStatus",   "btnSetHighIO",  "btnSetLowIO",      "lblValueUnitsIO",
    "txtValueIO",        "lblValueTitleIO",   "btnUpdateValueIO", "sldOutValueIO", "lblFreqTitleIO",
    "lblDutyTitleIO",    "sldPWMDutyIO",      "sldPWMFreqIO",  "lblPWMDutyUnitsIO", "lblPWMFreqUnitsIO",
    "txtPWMDutyIO",      "txtPWMFreqIO",      "cboModeIO",     "lblNameIO"};
// Names used for IO1 to IO4. Each name must match an io0 name in pinRowSets, or expandForm throws.
// A repeated name would create that control twice in the row, and a name left out would drop that
// control from every row using this order.
constexpr const char *otherRowOrder[] = {
    "cboModeIO",       "lblNameIO",      "gpbIOCtrl",         "lblIOCtrlStatus", "lblValueTitleIO",
    "txtValueIO",      "lblValueUnitsIO", "btnUpdateValueIO", "btnSetHighIO",    "btnSetLowIO",
    "sldOutValueIO",   "lblFreqTitleIO", "lblDutyTitleIO",    "sldPWMFreqIO",    "sldPWMDutyIO",
    "txtPWMFreqIO",    "lblPWMFreqUnitsIO", "txtPWMDutyIO",   "lblPWMDutyUnitsIO"};

// Indexed by pin in pinRowMember, so both arrays need at least setSize entries. frames[p] is the
// parent name given to the children of row p's frame; frames[0] holds the same text as frame0.
constexpr const char *frames[] = {"gpbIOCtrl$0", "gpbIOCtrl$1", "gpbIOCtrl$2", "gpbIOCtrl$3", "gpbIOCtrl$4"};
constexpr const char *pinNames[] = {"IO0", "IO1", "IO2", "IO3", "IO4"};
// IO1 offers analog out where the others offer PWM.
constexpr const char *io1Modes = "----\r\nDIN\r\nDOUT\r\nAOUT\r\nAIN";
// Vertical distance between pin rows. Pin p's controls sit rowPitch times p below IO0's, e.g. the
// name label at top 135 lands at 135 + 4 × 110 = 575 for IO4.
constexpr int rowPitch = 110;

// Finds the pin-row set whose IO0 record has the given name, by linear search with strcmp. It is
// called only while the form is expanded, so the scans are paid once per program run.
const pinRowSet &pinRowSetNamed(const char *name)
{
    for (const pinRowSet &set : pinRowSets)
        if (std::strcmp(set.io0.name, name) == 0)
            return set;
    // An order entry with no matching set is a table error. The exception leaves controls()
    // without a list, and because a local static whose initialisation throws is initialised again
    // on the next call, every later call throws too.
    throw std::logic_error(std::string("no pin-row set ") + name);
}

// Builds one pin's record from a set's IO0 record. For pin 0 the result matches io0 in every field
// but index, which is set to 0: top moves by 0, the frame parent becomes frames[0] with frame0's
// text, and the label text becomes IO0 again.
controlRecord pinRowMember(const pinRowSet &set, int pin)
{
    // Copying the whole record keeps every field not changed below the same for all five pins,
    // including size, font, locks, visibility and slider spec.
    controlRecord member = set.io0;
    // The five members of a set share the io0 name; the index is what tells them apart.
    member.index = pin;
    // Example: sldPWMFreqIO at top 121 ends at 121 + 2 × 110 = 341 for IO2.
    member.top += rowPitch * pin;
    // Only members inside a row frame move; the three page-level members keep tabMain as parent.
    // Every io0 record in pinRowSets must name a parent, since strcmp is called on it.
    if (std::strcmp(member.parent, "tabMain") != 0)
        member.parent = frames[pin];
    // Pin 0 keeps the tab index stored in io0, which orders its page-level controls differently
    // from the other pins. Pin 0 has its frame at 0, combo at 1 and label at 2, while pin 1's
    // combo, label and frame get 3, 4 and 5.
    if (pin > 0)
        member.tabIndex = set.pageLevel ? 3 * pin + set.tabIndexOther : set.tabIndexOther;
    // The name label's text is the only text that changes for every pin, e.g. IO3 for pin 3.
    if (std::strcmp(member.name, "lblNameIO") == 0)
        member.text = pinNames[pin];
    // Only IO1's mode list differs; the other pins keep the list stored in cboModeIO's io0 record.
    if (pin == 1 && std::strcmp(member.name, "cboModeIO") == 0)
        member.text = io1Modes;
    // Returned by value, so the io0 records in the table stay as written for the next pin.
    return member;
}

// Runs 4 to 6: the rest of the I2C page, the SPI page, the two timers and the footer.
const controlRecord afterPinRows[] = {
    {.name = "btnActivateI2C", .kind = K::PushButton, .parent = "tabMain", .page = 4, .left = 40, .top = 95,
     .width = 175, .height = 28, .tabIndex = 3, .text = "Activate I2C Mode", .font = calibri14},
    {.name = "gpbI2CSettings", .kind = K::GroupBox, .parent = "tabMain", .page = 4, .left = 40, .top = 125,
     .width = 560, .height = 100, .locks = LTR, .tabIndex = 4, .text = "I2C Settings", .font = calibri14,
     .enabled = false},
    {.name = "lblI2CClockFreqUnits", .kind = K::Label, .parent = "gpbI2CSettings", .page = 4, .left = 310,
     .top = 150, .width = 30, .height = 20, .tabIndex = 1, .text = "kHz", .font = calibri14, .textColour = black},
    {.name = "lblI2CClockFrequency", .kind = K::Label, .parent = "gpbI2CSettings", .page = 4, .left = 60,
     .top = 150, .width = 160, .height = 20, .tabIndex = 2, .text = "Clock Frequency:", .font = calibri14,
     .textColour = black},
    {.name = "lblI2CIntPullUpResistors", .kind = K::Label, .parent = "gpbI2CSettings", .page = 4, .left = 60,
     .top = 180, .width = 160, .height = 20, .tabIndex = 3, .text = "Internal Pull-Up Resistors:",
     .font = calibri14, .textColour = black},
    {.name = "rdoI2CPullUpsDisabled", .kind = K::RadioButton, .parent = "gpbI2CSettings", .page = 4,
     .left = 225, .top = 180, .width = 100, .height = 20, .tabIndex = 4, .text = "Disabled", .font = calibri14,
     .value = 1},
    {.name = "rdoI2CPullUpsEnabled", .kind = K::RadioButton, .parent = "gpbI2CSettings", .page = 4, .left = 350,
     .top = 180, .width = 100, .height = 20, .tabIndex = 5, .text = "Enabled", .font = calibri14, .value = 0},
    {.name = "txtI2CClockFreqKHz", .kind = K::NumberField, .parent = "gpbI2CSettings", .page = 4, .left = 225,
     .top = 144, .width = 80, .height = 28, .tabIndex = 0, .text = "400", .font = calibri14, .textColour = black,
     .backColour = white, .align = textAlign::centre, .limitText = 4},

    {.name = "gpbI2CTarget", .kind = K::GroupBox, .parent = "tabMain", .page = 4, .left = 40, .top = 230,
     .width = 560, .height = 50, .locks = LTR, .tabIndex = 5, .text = "Target Device", .font = calibri14,
     .enabled = false},
    {.name = "lblI2CTargetDeviceAddress", .kind = K::Label, .parent = "gpbI2CTarget", .page = 4, .left = 60,
     .top = 252, .width = 119, .height = 20, .tabIndex = 0, .text = "Address:", .font = calibri14,
     .textColour = black},
    {.name = "txtI2CTargetDeviceAddress", .kind = K::NumberField, .parent = "gpbI2CTarget", .page = 4,
     .left = 225, .top = 246, .width = 80, .height = 28, .tabIndex = 2, .text = "", .font = calibri14,
     .textColour = black, .backColour = white, .align = textAlign::centre},
    {.name = "btnI2CScan", .kind = K::PushButton, .parent = "gpbI2CTarget", .page = 4, .left = 335, .top = 245,
     .width = 245, .height = 28, .tabIndex = 3, .text = "Scan Entire Bus...", .font = calibri14},

    {.name = "gpbI2CRead", .kind = K::GroupBox, .parent = "tabMain", .page = 4, .left = 40, .top = 292,
     .width = 280, .height = 100, .tabIndex = 6, .text = "Read", .font = calibri14, .enabled = false},
    {.name = "txtI2CBytesToRead", .kind = K::NumberField, .parent = "gpbI2CRead", .page = 4, .left = 225,
     .top = 318, .width = 80, .height = 28, .tabIndex = 0, .text = "1", .font = calibri14, .textColour = black,
     .backColour = white, .align = textAlign::centre},
    {.name = "lblI2CBytesToRead", .kind = K::Label, .parent = "gpbI2CRead", .page = 4, .left = 60, .top = 324,
     .width = 100, .height = 20, .tabIndex = 1, .text = "Bytes To Read:", .font = calibri14, .textColour = black},
    {.name = "btnI2CReadBytes", .kind = K::PushButton, .parent = "gpbI2CRead", .page = 4, .left = 60, .top = 352,
     .width = 245, .height = 28, .tabIndex = 2, .text = "Read 1 Byte", .font = calibri14},

    {.name = "gpbI2CWrite", .kind = K::GroupBox, .parent = "tabMain", .page = 4, .left = 320, .top = 292,
     .width = 280, .height = 206, .locks = LTR, .tabIndex = 7, .text = "Write", .font = calibri14,
     .enabled = false},
    {.name = "btnI2CWriteBytes", .kind = K::PushButton, .parent = "gpbI2CWrite", .page = 4, .left = 335,
     .top = 463, .width = 245, .height = 28, .tabIndex = 0, .text = "Write 1 Byte", .font = calibri14},
    {.name = "txtI2CWriteBytes", .kind = K::TextArea, .parent = "gpbI2CWrite", .page = 4, .left = 335, .top = 318,
     .width = 245, .height = 112, .tabIndex = 1, .text = "0x00", .font = calibri14, .textColour = black,
     .backColour = white},
    {.name = "chkI2CSendRepeatedStart", .kind = K::CheckBox, .parent = "gpbI2CWrite", .page = 4, .left = 335,
     .top = 435, .width = 240, .height = 20, .tabIndex = 2, .text = "Send Repeated Start After Writing",
     .font = calibri14, .value = 0},

    {.name = "gpbI2CReadRegister", .kind = K::GroupBox, .parent = "tabMain", .page = 4, .left = 40, .top = 392,
     .width = 280, .height = 106, .tabIndex = 8, .text = "Read Register", .font = calibri14, .enabled = false},
    {.name = "txtI2CReadRegisterAddress", .kind = K::NumberField, .parent = "gpbI2CReadRegister", .page = 4,
     .left = 225, .top = 405, .width = 80, .height = 28, .tabIndex = 0, .text = "0x00", .font = calibri14,
     .textColour = black, .backColour = white, .align = textAlign::centre},
    {.name = "lblI2CRegisterAddress", .kind = K::Label, .parent = "gpbI2CReadRegister", .page = 4, .left = 60,
     .top = 412, .width = 121, .height = 20, .tabIndex = 1, .text = "Register Address:", .font = calibri14,
     .textColour = black},
    {.name = "btnI2CReadRegister", .kind = K::PushButton, .parent = "gpbI2CReadRegister", .page = 4, .left = 60,
     .top = 465, .width = 245, .height = 28, .tabIndex = 2, .text = "Read Register 0x00", .font = calibri14},
    {.name = "lblI2CReadRegBytesToRead", .kind = K::Label, .parent = "gpbI2CReadRegister", .page = 4, .left = 60,
     .top = 441, .width = 100, .height = 20, .tabIndex = 3, .text = "Bytes To Read:", .font = calibri14,
     .textColour = black},
    {.name = "txtI2CReadRegBytesToRead", .kind = K::NumberField, .parent = "gpbI2CReadRegister", .page = 4,
     .left = 225, .top = 435, .width = 80, .height = 28, .tabIndex = 4, .text = "1", .font = calibri14,
     .textColour = black, .backColour = white, .align = textAlign::centre},

    {.name = "btnActivateSPI", .kind = K::PushButton, .parent = "tabMain", .page = 3, .left = 40, .top = 95,
     .width = 175, .height = 28, .tabIndex = 0, .text = "Activate SPI Mode", .font = calibri14},
    {.name = "gpbSPISettings", .kind = K::GroupBox, .parent = "tabMain", .page = 3, .left = 40, .top = 125,
     .width = 560, .height = 150, .locks = LTR, .tabIndex = 1, .text = "SPI Settings", .font = calibri14,
     .enabled = false},
    {.name = "lblSPIClockFreqUnits", .kind = K::Label, .parent = "gpbSPISettings", .page = 3, .left = 310,
     .top = 150, .width = 30, .height = 20, .tabIndex = 0, .text = "kHz", .font = calibri14, .textColour = black},
    {.name = "lblSPIClockFrequency", .kind = K::Label, .parent = "gpbSPISettings", .page = 3, .left = 60,
     .top = 150, .width = 160, .height = 20, .tabIndex = 1, .text = "Clock Frequency:", .font = calibri14,
     .textColour = black},
    {.name = "txtSPIClockFreqKHz", .kind = K::NumberField, .parent = "gpbSPISettings", .page = 3, .left = 225,
     .top = 144, .width = 80, .height = 28, .tabIndex = 2, .text = "2000", .font = calibri14,
     .textColour = black, .backColour = white, .align = textAlign::centre, .limitText = 5},
    {.name = "lblSPIBitOrder", .kind = K::Label, .parent = "gpbSPISettings", .page = 3, .left = 60, .top = 180,
     .width = 160, .height = 20, .tabIndex = 3, .text = "Bit Order:", .font = calibri14, .textColour = black},
    {.name = "rdoSPILSBFirst", .kind = K::RadioButton, .parent = "gpbSPISettings", .page = 3, .left = 350,
     .top = 180, .width = 100, .height = 20, .tabIndex = 4, .text = "LSB-First", .font = calibri14, .value = 0},
    {.name = "rdoSPIMSBFirst", .kind = K::RadioButton, .parent = "gpbSPISettings", .page = 3, .left = 225,
     .top = 180, .width = 100, .height = 20, .tabIndex = 5, .text = "MSB-First", .font = calibri14, .value = 1},
    {.name = "lblSPIBitsPerTransfer", .kind = K::Label, .parent = "gpbSPISettings", .page = 3, .left = 60,
     .top = 210, .width = 160, .height = 20, .tabIndex = 6, .text = "Bits Per Transfer:", .font = calibri14,
     .textColour = black},
    {.name = "cboSPIBitsPerTransfer", .kind = K::ComboBox, .parent = "gpbSPISettings", .page = 3, .left = 225,
     .top = 209, .width = 200, .height = 22, .tabIndex = 7, .text = "", .font = calibri14, .value = 0},
    {.name = "lblSPIMode", .kind = K::Label, .parent = "gpbSPISettings", .page = 3, .left = 60, .top = 240,
     .width = 160, .height = 20, .tabIndex = 8, .text = "Mode:", .font = calibri14, .textColour = black},
    {.name = "cboSPIMode", .kind = K::ComboBox, .parent = "gpbSPISettings", .page = 3, .left = 225, .top = 239,
     .width = 200, .height = 22, .tabIndex = 9, .text = "", .font = calibri14, .value = 0},

    {.name = "gpbSPITargetDevice", .kind = K::GroupBox, .parent = "tabMain", .page = 3, .left = 40, .top = 280,
     .width = 560, .height = 50, .locks = LTR, .tabIndex = 2, .text = "Chip Select", .font = calibri14,
     .enabled = false},
    {.name = "lblSPITargetDevicePin", .kind = K::Label, .parent = "gpbSPITargetDevice", .page = 3, .left = 60,
     .top = 300, .width = 80, .height = 20, .tabIndex = 0, .text = "Pin:", .font = calibri14, .textColour = black},
    {.name = "cboSPITargetDevicePin", .kind = K::ComboBox, .parent = "gpbSPITargetDevice", .page = 3,
     .left = 150, .top = 299, .width = 120, .height = 22, .tabIndex = 1, .text = "", .font = calibri14,
     .value = 0},
    {.name = "cboSPITargetDevicePolarity", .kind = K::ComboBox, .parent = "gpbSPITargetDevice", .page = 3,
     .left = 429, .top = 299, .width = 120, .height = 22, .tabIndex = 2, .text = "", .font = calibri14,
     .value = 0},
    {.name = "lblSPITargetDevicePolarity", .kind = K::Label, .parent = "gpbSPITargetDevice", .page = 3,
     .left = 340, .top = 300, .width = 80, .height = 20, .tabIndex = 3, .text = "Polarity:", .font = calibri14,
     .textColour = black},

    {.name = "gpbSPITransfer", .kind = K::GroupBox, .parent = "tabMain", .page = 3, .left = 40, .top = 340,
     .width = 560, .height = 152, .locks = LTR, .tabIndex = 3, .text = "Transfer", .font = calibri14,
     .enabled = false},
    {.name = "txtSPITransfer", .kind = K::TextArea, .parent = "gpbSPITransfer", .page = 3, .left = 60, .top = 364,
     .width = 520, .height = 80, .tabIndex = 0, .text = "", .font = calibri14, .textColour = black,
     .backColour = white},
    {.name = "btnSPITransfer", .kind = K::PushButton, .parent = "gpbSPITransfer", .page = 3, .left = 478,
     .top = 450, .width = 100, .height = 28, .tabIndex = 1, .text = "Transfer", .font = calibri14},
    {.name = "btnSPITransferClear", .kind = K::PushButton, .parent = "gpbSPITransfer", .page = 3, .left = 60,
     .top = 450, .width = 100, .height = 28, .tabIndex = 2, .text = "Clear", .font = calibri14},

    {.name = "txtSPITransactionLog", .kind = K::TextArea, .parent = "tabMain", .page = 3, .left = 40, .top = 500,
     .width = 560, .height = 102, .locks = L::all, .tabIndex = 4, .text = "", .font = calibri14,
     .textColour = black, .backColour = white, .readOnly = true},
    {.name = "btnSPISaveLog", .kind = K::PushButton, .parent = "tabMain", .page = 3, .left = 496, .top = 618,
     .width = 85, .height = 28, .locks = L::left | L::right | L::bottom, .tabIndex = 5, .text = "Save Log...",
     .font = calibri14},
    {.name = "btnSPIClearLog", .kind = K::PushButton, .parent = "tabMain", .page = 3, .left = 402, .top = 618,
     .width = 85, .height = 28, .locks = L::left | L::bottom, .tabIndex = 6, .text = "Clear", .font = calibri14},

    {.name = "IDTimer", .kind = K::Timer, .period = 500, .mode = 0},
    {.name = "pollTimer", .kind = K::Timer, .period = 20, .mode = 0},
    // Its stored text has a blank before the colon; the texts written at run time have none.
    {.name = "lblModeFooter", .kind = K::Label, .parent = "", .left = 23, .top = 669, .width = 142, .height = 20,
     .locks = L::left | L::bottom, .tabIndex = 8, .text = "Mode : Disconnected", .font = systemDefault,
     .textColour = footerGrey},
};
// clang-format on

std::vector<controlRecord> expandForm()
{
    // Builds the list in creation order: the records before the IO page, then each pin's row, then
    // the records after it. In these tables each container appears before the controls that name
    // it as parent, and expanding rows in between keeps that true.
    std::vector<controlRecord> all(std::begin(beforePinRows), std::end(beforePinRows));
    // One row per pin up to setSize, each with one member per name in the chosen order array.
    for (int pin = 0; pin < mainWindowForm::setSize; ++pin) {
        // A generic lambda, so one loop body serves either order array. It looks up each name's
        // set and appends that set's member for the current pin.
        const auto addRow = [&](const auto &order) {
            for (const char *name : order)
                all.push_back(pinRowMember(pinRowSetNamed(name), pin));
        };
        // IO0 follows its own order, with the frame and its children before the combo box and name
        // label. IO1 to IO4 start with the combo box and name label, then the frame and its
        // children.
        if (pin == 0)
            addRow(io0Order);
        else
            addRow(otherRowOrder);
    }
    // The after-page records follow the last pin row, so the I2C groups, the SPI page, the timers
    // and the footer come after all 95 pin-row members.
    all.insert(all.end(), std::begin(afterPinRows), std::end(afterPinRows));
    return all;
}

using E = eventKind;
// clang-format off
const bindingRecord bindingTable[] = {
    {"COMPort", E::DataAvailable, "COMPort_DataAvailable"},
    {"btnExit", E::Action, "btnExit_Action"},
    {"btnConnDisconn", E::Action, "btnConnDisconn_Action"},
    {"btnRefresh", E::Action, "btnRefresh_Action"},
    {"cboHostAdapterList", E::KeyDown, "cboHostAdapterList_KeyDown"},
    {"tabMain", E::Change, "tabMain_Change"},
    {"sldrRed", E::ValueChanged, "sldrRed_ValueChanged"},
    {"sldrGreen", E::ValueChanged, "sldrGreen_ValueChanged"},
    {"sldrBlue", E::ValueChanged, "sldrBlue_ValueChanged"},
    {"btnReset", E::Action, "btnReset_Action"},
    {"btnBtldr", E::Action, "btnBtldr_Action"},
    {"btnI2CClearLog", E::Action, "btnI2CClearLog_Action"},
    {"btnI2CSaveLog", E::Action, "btnI2CSaveLog_Action"},
    {"btnSetHighIO", E::Action, "btnSetHighIO_Action"},
    {"btnSetLowIO", E::Action, "btnSetLowIO_Action"},
    {"btnUpdateValueIO", E::Action, "btnUpdateValueIO_Action"},
    {"sldOutValueIO", E::ValueChanged, "sldOutValueIO_ValueChanged"},
    {"sldPWMDutyIO", E::ValueChanged, "sldPWMDutyIO_ValueChanged"},
    {"sldPWMFreqIO", E::ValueChanged, "sldPWMFreqIO_ValueChanged"},
    {"cboModeIO", E::KeyDown, "cboModeIO_KeyDown"},
    {"cboModeIO", E::Change, "cboModeIO_Change"},
    {"btnActivateI2C", E::Action, "btnActivateI2C_Action"},
    {"rdoI2CPullUpsDisabled", E::Action, "rdoI2CPullUpsDisabled_Action"},
    {"rdoI2CPullUpsEnabled", E::Action, "rdoI2CPullUpsEnabled_Action"},
    {"txtI2CClockFreqKHz", E::KeyDown, "txtI2CClockFreqKHz_KeyDown"},
    {"txtI2CClockFreqKHz", E::ApplyValue, "txtI2CClockFreqKHz_ApplyValue"},
    {"txtI2CTargetDeviceAddress", E::KeyDown, "txtI2CTargetDeviceAddress_KeyDown"},
    {"txtI2CTargetDeviceAddress", E::ApplyValue, "txtI2CTargetDeviceAddress_ApplyValue"},
    {"btnI2CScan", E::Action, "btnI2CScan_Action"},
    {"txtI2CBytesToRead", E::KeyDown, "txtI2CBytesToRead_KeyDown"},
    {"txtI2CBytesToRead", E::ApplyValue, "txtI2CBytesToRead_ApplyValue"},
    {"btnI2CReadBytes", E::Action, "btnI2CReadBytes_Action"},
    {"btnI2CWriteBytes", E::Action, "btnI2CWriteBytes_Action"},
    {"txtI2CWriteBytes", E::KeyDown, "txtI2CWriteBytes_KeyDown"},
    {"txtI2CWriteBytes", E::TextChange, "txtI2CWriteBytes_TextChange"},
    {"txtI2CReadRegisterAddress", E::KeyDown, "txtI2CReadRegisterAddress_KeyDown"},
    {"txtI2CReadRegisterAddress", E::ApplyValue, "txtI2CReadRegisterAddress_ApplyValue"},
    {"btnI2CReadRegister", E::Action, "btnI2CReadRegister_Action"},
    {"txtI2CReadRegBytesToRead", E::KeyDown, "txtI2CReadRegBytesToRead_KeyDown"},
    {"txtI2CReadRegBytesToRead", E::ApplyValue, "txtI2CReadRegBytesToRead_ApplyValue"},
    {"btnActivateSPI", E::Action, "btnActivateSPI_Action"},
    {"txtSPIClockFreqKHz", E::KeyDown, "txtSPIClockFreqKHz_KeyDown"},
    {"txtSPIClockFreqKHz", E::ApplyValue, "txtSPIClockFreqKHz_ApplyValue"},
    {"rdoSPILSBFirst", E::Action, "rdoSPILSBFirst_Action"},
    {"rdoSPIMSBFirst", E::Action, "rdoSPIMSBFirst_Action"},
    {"cboSPIBitsPerTransfer", E::Change, "cboSPIBitsPerTransfer_Change"},
    {"cboSPIMode", E::Change, "cboSPIMode_Change"},
    {"cboSPITargetDevicePin", E::Change, "cboSPITargetDevicePin_Change"},
    {"cboSPITargetDevicePolarity", E::Change, "cboSPITargetDevicePolarity_Change"},
    {"txtSPITransfer", E::KeyDown, "txtSPITransfer_KeyDown"},
    {"btnSPITransfer", E::Action, "btnSPITransfer_Action"},
    {"btnSPITransferClear", E::Action, "btnSPITransferClear_Action"},
    {"btnSPISaveLog", E::Action, "btnSPISaveLog_Action"},
    {"btnSPIClearLog", E::Action, "btnSPIClearLog_Action"},
    {"IDTimer", E::Action, "IDTimer_Action"},
    {"pollTimer", E::Action, "pollTimer_Action"},
};
// clang-format on
} // namespace

// Expands the form on the first call and returns a view of that same vector ever after. The vector
// has static storage, so the span stays valid for the rest of the program. The language's rules
// for local statics make the first expansion run once, even when several threads call at the same
// time.
std::span<const controlRecord> mainWindowForm::controls()
{
    static const std::vector<controlRecord> all = expandForm();
    return all;
}

// Returns the binding table unchanged. Each row names a control, an event kind and a handler name,
// and a set's control appears once by name, not once per member.
std::span<const bindingRecord> mainWindowForm::bindings()
{
    // The array converts to a span of its full length. It has static storage in this file's
    // unnamed namespace, so the span outlives every caller.
    return bindingTable;
}

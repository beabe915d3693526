/*
 * Holds the I2C scan results dialog as two constant tables and returns each as a span over its
 * static array, so callers may keep the span for the whole run. The controls are listed in tab
 * order, not top to bottom: the two bottom buttons come first, and the target button starts
 * disabled.
 */
#include "ui/bus_panels/scanResultsForm.h"

namespace {
using K = controlKind;
using E = eventKind;

constexpr fontSpec calibri14{"Calibri", 14, false, false};
constexpr fontSpec calibri22Bold{"Calibri", 22, true, false};
constexpr uint32_t black = 0x000000;

// clang-format off
const controlRecord controlTable[] = {
    {.name = "btnClose", .kind = K::PushButton, .parent = "", .left = 20, .top = 230, .width = 75, .height = 22,
     .tabIndex = 0, .text = "Close", .font = calibri14},
    {.name = "btnTargetDevice", .kind = K::PushButton, .parent = "", .left = 100, .top = 230, .width = 150,
     .height = 22, .tabIndex = 1, .text = "Target Selected Device", .font = calibri14, .enabled = false},
    {.name = "lblTitle", .kind = K::Label, .parent = "", .left = 0, .top = 20, .width = 270, .height = 20,
     .tabIndex = 2, .text = "Scan Results", .font = calibri22Bold, .textColour = black, .align = textAlign::centre},
    {.name = "lstDevices", .kind = K::Listbox, .parent = "", .left = 20, .top = 75, .width = 230, .height = 150,
     .tabIndex = 3, .font = calibri14},
    {.name = "lblDescription", .kind = K::Label, .parent = "", .left = 20, .top = 52, .width = 230, .height = 20,
     .tabIndex = 4, .text = "I2C Devices Found At These Addresses:", .font = calibri14, .textColour = black},
};

// Each binding gives a control, an event kind and its handler by name as text; the list box has
// two, one for selection change and one for double-click.
const bindingRecord bindingTable[] = {
    {"btnClose", E::Action, "btnClose_Action"},
    {"btnTargetDevice", E::Action, "btnTargetDevice_Action"},
    {"lstDevices", E::Change, "lstDevices_Change"},
    {"lstDevices", E::DoubleClick, "lstDevices_DoubleClick"},
};
// clang-format on
} // namespace

std::span<const controlRecord> scanResultsForm::controls()
{
    return controlTable;
}

std::span<const bindingRecord> scanResultsForm::bindings()
{
    return bindingTable;
}

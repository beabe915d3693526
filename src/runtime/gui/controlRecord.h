#pragma once

#include <cstdint>

// One control of a window described as data: what the form builder needs to
// create it, place it, anchor it and give it its start values. A window's form
// is a table of these in creation order, parents before their children.
enum class controlKind
{
    Serial, // non-visual: the window's serial port
    Timer,  // non-visual: a window timer
    PushButton,
    Label,
    GroupBox,
    Slider,
    TabPanel,
    ComboBox,
    RadioButton,
    CheckBox,
    TextField,   // single-line field
    NumberField, // single-line number field (made by the window's factory)
    TextArea,
    Listbox,
};

// The window edges whose distance a control keeps when its container grows.
namespace lock {
constexpr uint8_t none = 0;
constexpr uint8_t left = 1;
constexpr uint8_t top = 2;
constexpr uint8_t right = 4;
constexpr uint8_t bottom = 8;
constexpr uint8_t leftTop = left | top;
constexpr uint8_t all = left | top | right | bottom;
} // namespace lock

enum class textAlign
{
    left,
    centre,
    right,
};

struct fontSpec
{
    const char *family = nullptr; // null: the control keeps its inherited font
    // In logical pixels, which is how the form's sizes fit their controls; 0: the platform's default size.
    int pixelSize = 0;
    bool bold = false;
    bool italic = false;
};

struct sliderSpec
{
    int minimum = 0;
    int maximum = 100;
    int value = 0;
    int lineStep = 1;
    int pageStep = 1;
    bool live = true; // raises its change event while dragged, not only on release
};

struct controlRecord
{
    // `Index` of a control that belongs to no control set: the lowest 32-bit integer.
    static constexpr int64_t noSet = -2147483648LL;
    static constexpr uint32_t noColour = 0xFFFFFFFFu;

    const char *name = "";
    controlKind kind = controlKind::Label;
    int64_t index = noSet;
    // Container by name: null or "" the window, "tabMain" the tab panel (with `page`),
    // a group box by name, or a set member as "name$index".
    const char *parent = nullptr;
    int page = 0; // page of the tab panel, 1-based; 0 none

    // Rectangle in the window's content coordinates at its design size, whatever the container.
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    uint8_t locks = lock::leftTop;
    int64_t tabIndex = 0;

    // Caption or text; for a combo box its rows and for a tab panel its pages, separated by CR LF.
    const char *text = "";
    fontSpec font = {};
    uint32_t textColour = noColour; // 0xRRGGBB
    uint32_t backColour = noColour; // 0xRRGGBB
    textAlign align = textAlign::left;
    bool enabled = true;
    bool visible = true;
    const char *helpTag = "";

    sliderSpec slider = {};
    int limitText = 0; // most characters a field takes; 0 no limit
    bool readOnly = false;
    // Combo box: the selected row (-1 none); tab panel: the page shown (0-based);
    // radio button and check box: 1 selected, 0 not.
    int64_t value = 0;

    // Timers: period in milliseconds; mode 0 off, 1 single shot, 2 repeating.
    int64_t period = 0;
    int64_t mode = 0;
};

// One event binding: every control (every member of a set) of `control` gets the
// handler `handler` for `event`.
enum class eventKind
{
    Action,
    Change,
    ValueChanged,
    KeyDown,
    TextChange,
    ApplyValue,
    DataAvailable,
    DoubleClick,
};

struct bindingRecord
{
    const char *control = "";
    eventKind event = eventKind::Action;
    const char *handler = "";
};

/*
 * Checks the static control table of the main window form and its event bindings. Each
 * controlRecord describes one control: name, index, kind, page, parent, geometry, anchor locks,
 * text, state and kind-specific values such as slider ranges and timer periods. Single controls
 * carry controlRecord::noSet as index, while members of a per-pin set carry 0 to 4, and the
 * helpers look records up by that name and index pair. The tests check totals, containers
 * preceding their children, the repeating per-pin layout, selected field values and the handler
 * bindings.
 */
#include "ui/main_window/mainWindowForm.h"

#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>

namespace {
// Linear search for the first record matching both name and index, or null; leaving out the index
// finds a single control, never a set member.
const controlRecord *findRecord(const char *name, int64_t index = controlRecord::noSet)
{
    for (const controlRecord &record : mainWindowForm::controls())
        if (std::strcmp(record.name, name) == 0 && record.index == index)
            return &record;
    return nullptr;
}

// Same match as findRecord but returns the table position, with the table size meaning not found
// so callers can compare it against real positions.
size_t positionOf(const char *name, int64_t index = controlRecord::noSet)
{
    const auto all = mainWindowForm::controls();
    for (size_t i = 0; i < all.size(); ++i)
        if (std::strcmp(all[i].name, name) == 0 && all[i].index == index)
            return i;
    return all.size();
}

bool isSetMember(const controlRecord &record)
{
    // Set members differ from single controls only in having an index other than noSet.
    return record.index != controlRecord::noSet;
}

// Names of the 19 per-pin control sets; each must have members 0 to 4 on the IO page.
const char *const setNames[] = {
    "gpbIOCtrl",      "lblIOCtrlStatus", "btnSetHighIO",     "btnSetLowIO",       "lblValueUnitsIO",
    "txtValueIO",     "lblValueTitleIO", "btnUpdateValueIO", "sldOutValueIO",     "lblFreqTitleIO",
    "lblDutyTitleIO", "sldPWMDutyIO",    "sldPWMFreqIO",     "lblPWMDutyUnitsIO", "lblPWMFreqUnitsIO",
    "txtPWMDutyIO",   "txtPWMFreqIO",    "cboModeIO",        "lblNameIO"};
} // namespace

TEST(MainWindowForm, Controls_Are171)
{
    EXPECT_EQ(mainWindowForm::controls().size(), 171u);
}

TEST(MainWindowForm, CountPerClass_MatchesTheFourPages)
{
    // Expected count per control kind; the values add up to the 171 records of Controls_Are171.
    const std::map<controlKind, int> expected = {
        {controlKind::Serial, 1},   {controlKind::Timer, 2},      {controlKind::PushButton, 32},
        {controlKind::Label, 62},   {controlKind::GroupBox, 15},  {controlKind::Slider, 18},
        {controlKind::TabPanel, 1}, {controlKind::ComboBox, 10},  {controlKind::RadioButton, 4},
        {controlKind::CheckBox, 1}, {controlKind::TextField, 15}, {controlKind::NumberField, 6},
        {controlKind::TextArea, 3}, {controlKind::Listbox, 1}};
    std::map<controlKind, int> counted;
    for (const controlRecord &record : mainWindowForm::controls())
        ++counted[record.kind];
    EXPECT_EQ(counted, expected);
}

TEST(MainWindowForm, CountPerPage_MatchesTheFourPages)
{
    // 0: window level and non-visual, 1 "Device", 2 "IO", 3 "SPI", 4 "I2C".
    const std::map<int, int> expected = {{0, 9}, {1, 14}, {2, 95}, {3, 24}, {4, 29}};
    std::map<int, int> counted;
    for (const controlRecord &record : mainWindowForm::controls())
        ++counted[record.page];
    EXPECT_EQ(counted, expected);
}

TEST(MainWindowForm, EveryContainer_ComesBeforeItsChildren)
{
    const auto all = mainWindowForm::controls();
    for (size_t i = 0; i < all.size(); ++i) {
        // A null parent counts as empty, so top-level controls are skipped.
        const QString parent = QString::fromUtf8(all[i].parent ? all[i].parent : "");
        if (parent.isEmpty())
            continue;
        // A parent written name$index names a set member, e.g. gpbIOCtrl$3 resolves to the
        // gpbIOCtrl record with index 3; without a dollar it is a single control looked up with
        // noSet.
        const qsizetype dollar = parent.indexOf(QLatin1Char('$'));
        const std::string name = (dollar < 0 ? parent : parent.left(dollar)).toStdString();
        const int64_t index = dollar < 0 ? controlRecord::noSet : parent.mid(dollar + 1).toLongLong();
        const size_t at = positionOf(name.c_str(), index);
        EXPECT_LT(at, i) << all[i].name << " before its container " << parent.toStdString();
        // positionOf returns the table size when the parent is missing; this stops the test before
        // all[at] is read.
        ASSERT_LT(at, all.size());
        EXPECT_TRUE(all[at].kind == controlKind::GroupBox || all[at].kind == controlKind::TabPanel)
            << all[i].name;
        // A control inside a container is on the container's page.
        if (all[at].kind == controlKind::GroupBox) {
            EXPECT_EQ(all[i].page, all[at].page) << all[i].name;
        }
    }
}

TEST(MainWindowForm, CreationRuns_StartAndEndWhereTheStepsSplit)
{
    // First and last control of each of the six creation runs of 30, 30, 30, 30, 30 and 21.
    struct split
    {
        size_t at;
        const char *name;
        int64_t index;
    };
    // Runs start at 0, 30, 60, 90, 120 and 150 and end at 29, 59, 89, 119, 149 and 170, so the
    // last run holds 170 - 150 + 1 = 21 records.
    const split splits[] = {{0, "COMPort", controlRecord::noSet},
                            {29, "lblValueTitleIO", 0},
                            {30, "btnUpdateValueIO", 0},
                            {59, "txtPWMDutyIO", 1},
                            {60, "lblPWMDutyUnitsIO", 1},
                            {89, "btnSetLowIO", 3},
                            {90, "sldOutValueIO", 3},
                            {119, "gpbI2CSettings", controlRecord::noSet},
                            {120, "lblI2CClockFreqUnits", controlRecord::noSet},
                            {149, "lblSPIBitOrder", controlRecord::noSet},
                            {150, "rdoSPILSBFirst", controlRecord::noSet},
                            {170, "lblModeFooter", controlRecord::noSet}};
    for (const split &row : splits)
        EXPECT_EQ(positionOf(row.name, row.index), row.at) << row.name;
}

TEST(MainWindowForm, SingleControls_CarryTheNoSetIndex)
{
    std::set<std::string> singles;
    for (const controlRecord &record : mainWindowForm::controls()) {
        if (isSetMember(record))
            continue;
        // noSet is the smallest 32-bit integer, so no pin index from 0 to 4 can equal it.
        EXPECT_EQ(record.index, -2147483648LL) << record.name;
        // Each single control name appears once; a duplicate would make findRecord return only the
        // first.
        EXPECT_TRUE(singles.insert(record.name).second) << "twice: " << record.name;
    }
    // 76 single controls plus 19 sets of 5 give 76 + 95 = 171, and the 95 set members match the IO
    // page's 95 records, so every IO page control belongs to a set.
    EXPECT_EQ(singles.size(), 76u);
}

TEST(MainWindowForm, EverySet_HasMembers0To4OnTheIOPage)
{
    std::map<std::string, std::set<int64_t>> members;
    for (const controlRecord &record : mainWindowForm::controls()) {
        // Only set members are gathered here, keyed by name, with every index seen for that name.
        if (!isSetMember(record))
            continue;
        members[record.name].insert(record.index);
        EXPECT_EQ(record.page, 2) << record.name;
    }
    EXPECT_EQ(members.size(), 19u);
    for (const char *set : setNames)
        EXPECT_EQ(members[set], (std::set<int64_t>{0, 1, 2, 3, 4})) << set;
}

TEST(MainWindowForm, SetMember_SitsOneRowPitchBelowThePreviousPin)
{
    for (const char *set : setNames) {
        const controlRecord *first = findRecord(set, 0);
        ASSERT_NE(first, nullptr) << set;
        for (int pin = 1; pin < 5; ++pin) {
            const controlRecord *member = findRecord(set, pin);
            ASSERT_NE(member, nullptr) << set << pin;
            EXPECT_EQ(member->left, first->left) << set << pin;
            // Pin rows are 110 units apart: pin 3's top is pin 0's top plus 330.
            EXPECT_EQ(member->top, first->top + 110 * pin) << set << pin;
            EXPECT_EQ(member->width, first->width) << set << pin;
            EXPECT_EQ(member->height, first->height) << set << pin;
            EXPECT_EQ(member->locks, first->locks) << set << pin;
            EXPECT_EQ(member->visible, first->visible) << set << pin;
            EXPECT_EQ(member->kind, first->kind) << set << pin;
            const std::string parent = first->parent;
            // Members parented to tabMain keep that parent; the rest sit in their own pin's group
            // box, e.g. pin 2 belongs to gpbIOCtrl$2.
            const std::string expectedParent =
                parent == "tabMain" ? parent : "gpbIOCtrl$" + std::to_string(pin);
            EXPECT_EQ(std::string(member->parent), expectedParent) << set << pin;
        }
    }
}

TEST(MainWindowForm, PinRowDifferences_AreTheNameTheModeRowsAndTheTabOrder)
{
    struct row
    {
        const char *set;
        int pin;
        const char *text;
        int64_t tabIndex;
    };
    // What differs between pins: the name label text, the mode list, where pin 1 offers AOUT in
    // place of PWM, and the tab index, e.g. sldPWMFreqIO pin 0 has 11 but pin 1 has 10.
    const row rows[] = {
        {"lblNameIO", 0, "IO0", 2},
        {"lblNameIO", 3, "IO3", 10},
        {"cboModeIO", 0, "----\r\nDIN\r\nDOUT\r\nPWM\r\nAIN", 1},
        {"cboModeIO", 1, "----\r\nDIN\r\nDOUT\r\nAOUT\r\nAIN", 3},
        {"cboModeIO", 4, "----\r\nDIN\r\nDOUT\r\nPWM\r\nAIN", 12},
        {"gpbIOCtrl", 0, "", 0},
        {"gpbIOCtrl", 4, "", 14},
        {"btnSetHighIO", 0, "Set High", 1},
        {"btnSetHighIO", 2, "Set High", 5},
        {"sldPWMFreqIO", 0, "", 11},
        {"sldPWMFreqIO", 1, "", 10},
        {"lblPWMFreqUnitsIO", 3, "Hz", 13},
        {"lblIOCtrlStatus", 2, "This channel is currently unassigned.", 0},
    };
    for (const row &expected : rows) {
        const controlRecord *member = findRecord(expected.set, expected.pin);
        ASSERT_NE(member, nullptr);
        EXPECT_STREQ(member->text, expected.text) << expected.set << expected.pin;
        EXPECT_EQ(member->tabIndex, expected.tabIndex) << expected.set << expected.pin;
    }
}

TEST(MainWindowForm, NamedControls_HaveTheirRectangleLocksTextAndState)
{
    struct row
    {
        const char *name;
        int64_t index;
        int left, top, width, height;
        uint8_t locks;
        const char *text;
        bool enabled;
        bool visible;
    };
    using namespace lock;
    constexpr int64_t none = controlRecord::noSet;
    // locks combine flags from the lock namespace; leftTop and all are combinations defined there.
    const row rows[] = {
        {"btnExit", none, 528, 665, 80, 28, right | bottom, "Exit", true, true},
        {"btnConnDisconn", none, 412, 21, 104, 28, leftTop, "Connect", false, true},
        {"btnRefresh", none, 516, 21, 104, 28, leftTop, "Refresh", true, true},
        {"cboHostAdapterList", none, 20, 22, 386, 24, leftTop, "", true, true},
        {"tabMain", none, 20, 60, 600, 600, all, "Device\r\nIO\r\nSPI\r\nI2C", true, true},
        {"lblModeFooter", none, 23, 669, 142, 20, left | bottom, "Mode : Disconnected", true, true},
        {"GroupBox1", none, 40, 98, 143, 160, leftTop, "LED", true, true},
        {"sldrBlue", none, 70, 197, 100, 24, leftTop, "", true, true},
        {"txtFWVersion", none, 233, 125, 99, 29, leftTop, "", true, true},
        {"btnBtldr", none, 208, 221, 124, 28, leftTop, "Bootloader", true, true},
        {"lstI2CTransactionLog", none, 40, 504, 560, 102, all, "", true, true},
        {"btnI2CClearLog", none, 412, 618, 85, 28, left | bottom, "Clear", true, true},
        {"btnI2CSaveLog", none, 506, 618, 85, 28, left | right | bottom, "Save Log...", true, true},
        {"gpbI2CSettings", none, 40, 125, 560, 100, left | top | right, "I2C Settings", false, true},
        {"gpbI2CRead", none, 40, 292, 280, 100, leftTop, "Read", false, true},
        {"txtI2CClockFreqKHz", none, 225, 144, 80, 28, leftTop, "400", true, true},
        {"btnI2CScan", none, 335, 245, 245, 28, leftTop, "Scan Entire Bus...", true, true},
        {"txtI2CWriteBytes", none, 335, 318, 245, 112, leftTop, "0x00", true, true},
        {"btnI2CReadRegister", none, 60, 465, 245, 28, leftTop, "Read Register 0x00", true, true},
        {"gpbSPITransfer", none, 40, 340, 560, 152, left | top | right, "Transfer", false, true},
        {"rdoSPILSBFirst", none, 350, 180, 100, 20, leftTop, "LSB-First", true, true},
        {"txtSPIClockFreqKHz", none, 225, 144, 80, 28, leftTop, "2000", true, true},
        {"txtSPITransactionLog", none, 40, 500, 560, 102, all, "", true, true},
        {"btnSPISaveLog", none, 496, 618, 85, 28, left | right | bottom, "Save Log...", true, true},
        {"btnSPIClearLog", none, 402, 618, 85, 28, left | bottom, "Clear", true, true},
        {"gpbIOCtrl", 4, 230, 540, 375, 100, left | top | right, "", true, true},
        {"lblIOCtrlStatus", 4, 250, 580, 335, 20, all, "This channel is currently unassigned.", true, true},
        {"lblNameIO", 4, 50, 575, 40, 30, leftTop, "IO4", true, true},
        {"txtValueIO", 0, 510, 140, 50, 28, top | right, "", true, false},
        {"btnUpdateValueIO", 1, 320, 249, 175, 28, left | top | right, "Update", true, false},
    };
    for (const row &expected : rows) {
        const controlRecord *record = findRecord(expected.name, expected.index);
        ASSERT_NE(record, nullptr) << expected.name;
        EXPECT_EQ(record->left, expected.left) << expected.name;
        EXPECT_EQ(record->top, expected.top) << expected.name;
        EXPECT_EQ(record->width, expected.width) << expected.name;
        EXPECT_EQ(record->height, expected.height) << expected.name;
        EXPECT_EQ(record->locks, expected.locks) << expected.name;
        EXPECT_STREQ(record->text, expected.text) << expected.name;
        EXPECT_EQ(record->enabled, expected.enabled) << expected.name;
        EXPECT_EQ(record->visible, expected.visible) << expected.name;
    }
}

TEST(MainWindowForm, SliderValues_AreThoseOfTheirRole)
{
    struct row
    {
        const char *name;
        int64_t index;
        sliderSpec slider;
    };
    // One member per set is sampled, since the per-pin layout test does not compare slider values
    // across pins.
    const row rows[] = {
        {"sldrRed", controlRecord::noSet, {0, 255, 0, 1, 1, true}},
        {"sldOutValueIO", 2, {0, 1024, 0, 1, 20, false}},
        {"sldPWMDutyIO", 3, {0, 1024, 0, 1, 20, true}},
        {"sldPWMFreqIO", 4, {750, 80000, 10000, 100, 1000, true}},
    };
    for (const row &expected : rows) {
        const controlRecord *record = findRecord(expected.name, expected.index);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->slider.minimum, expected.slider.minimum) << expected.name;
        EXPECT_EQ(record->slider.maximum, expected.slider.maximum) << expected.name;
        EXPECT_EQ(record->slider.value, expected.slider.value) << expected.name;
        EXPECT_EQ(record->slider.lineStep, expected.slider.lineStep) << expected.name;
        EXPECT_EQ(record->slider.pageStep, expected.slider.pageStep) << expected.name;
        EXPECT_EQ(record->slider.live, expected.slider.live) << expected.name;
    }
}

TEST(MainWindowForm, OnlyExit_CarriesATooltip)
{
    for (const controlRecord &record : mainWindowForm::controls()) {
        // Every record is checked: btnExit must carry exactly this tag and all others an empty
        // string, which EXPECT_STREQ does not treat as equal to null.
        const char *expected = std::strcmp(record.name, "btnExit") == 0 ? "Quit the application" : "";
        EXPECT_STREQ(record.helpTag, expected) << record.name;
    }
}

TEST(MainWindowForm, Timers_AreOffWithTheirPeriods)
{
    // The default index argument finds the single timer records.
    const controlRecord *id = findRecord("IDTimer");
    const controlRecord *poll = findRecord("pollTimer");
    ASSERT_TRUE(id && poll);
    EXPECT_EQ(id->period, 500);
    EXPECT_EQ(id->mode, 0);
    EXPECT_EQ(poll->period, 20);
    EXPECT_EQ(poll->mode, 0);
}

TEST(MainWindowForm, BindingsPerEvent_Make88Over56Handlers)
{
    // Counts records per name, so a set name counts 5 and a single control counts 1.
    std::map<std::string, int> members;
    for (const controlRecord &record : mainWindowForm::controls())
        ++members[record.name];

    const std::map<eventKind, int> expected = {{eventKind::Action, 38},       {eventKind::Change, 10},
                                               {eventKind::ValueChanged, 18}, {eventKind::KeyDown, 14},
                                               {eventKind::TextChange, 1},    {eventKind::ApplyValue, 6},
                                               {eventKind::DataAvailable, 1}};
    std::map<eventKind, int> counted;
    std::set<std::string> handlers;
    int total = 0;
    for (const bindingRecord &binding : mainWindowForm::bindings()) {
        ASSERT_TRUE(members.count(binding.control)) << binding.control;
        // Each binding is weighted by how many records share its control name, so a binding on a
        // set counts once per pin; that is how bindings with 56 distinct handlers reach 88 in
        // total.
        counted[binding.event] += members[binding.control];
        total += members[binding.control];
        EXPECT_TRUE(handlers.insert(binding.handler).second) << "twice: " << binding.handler;
        // Handlers are named control, underscore, event.
        EXPECT_EQ(std::string(binding.handler).rfind(std::string(binding.control) + "_", 0), 0u)
            << binding.handler;
    }
    EXPECT_EQ(counted, expected);
    EXPECT_EQ(total, 88);
    // Since each handler name was inserted once without a duplicate, 56 handlers also means
    // exactly 56 bindings.
    EXPECT_EQ(handlers.size(), 56u);
}

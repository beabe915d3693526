#include "ui/io_panel/ioPinPanel.h"

#include "app/App.h"
#include "protocol/zelvoHostAdapter.h"
#include "runtime/Text.h"
#include "ui/main_window/MainWindow.h"

#include <QSignalBlocker>

#include <array>
#include <optional>

namespace {

const QString unassignedStatus = QStringLiteral("[This channel is currently unassigned.]");
const QString chipSelectStatus = QStringLiteral("[This channel is currently assigned to SPI (CS).]");

// What a row shows for one reported mode word.
struct rowLayout
{
    const char *word;
    int entry;              // the mode combo's entry for the word
    bool status;            // status line
    const char *valueTitle; // caption of the value title; null hides it
    bool valueField;        // value field and its units
    bool outputButtons;     // Set High, Set Low
    bool update;            // Update button
    bool outputSlider;
    bool pwm; // frequency and duty groups
    enum class closing
    {
        none,
        queryValue,  // ask the adapter for the pin's value
        pressUpdate, // press the row's Update button
    } close;
    bool fillValueFromSlider; // AOUT: the value field shows the output slider
};

using C = rowLayout::closing;

// Compared in this order; the first equal word wins.
constexpr std::array<rowLayout, 6> layouts{{
    {"Unassigned", 0, true, nullptr, false, false, false, false, false, C::none, false},
    {"DIN", 1, false, "Value", true, false, true, false, false, C::pressUpdate, false},
    {"DOUT", 2, false, "Output", true, true, false, false, false, C::queryValue, false},
    {"PWM", 3, false, nullptr, false, false, false, false, true, C::none, false},
    {"AIN", 4, false, "Value", true, false, true, false, false, C::pressUpdate, false},
    {"AOUT", 3, false, "Value", true, false, false, true, false, C::none, true},
}};

// "DIN" reported for a row on "----": the row stays as the user left it, since
// "----" already goes to the adapter as "DIN".
constexpr rowLayout heldDIN{"DIN", 0, true, nullptr, false, false, false, false, false, C::none, false};

bool isPin(int64_t pin)
{
    return pin >= 0 && pin < zelvoHostAdapter::pinCount;
}

QString number(int64_t value)
{
    return QString::number(value);
}

void setItalic(QWidget &widget)
{
    QFont font = widget.font();
    font.setItalic(true);
    widget.setFont(font);
}

} // namespace

ioPinPanel::ioPinPanel(MainWindow &window) : m_window(window) {}

int64_t ioPinPanel::pwmFrequencyPartner(int64_t pin)
{
    switch (pin) {
    case 0:
        return 2;
    case 2:
        return 0;
    case 3:
        return 4;
    case 4:
        return 3;
    default:
        return -1;
    }
}

QString ioPinPanel::modeWordForComboText(const QString &text)
{
    // "----" means no mode of the user's own; the adapter knows that as digital in.
    if (text == QLatin1String("----"))
        return QStringLiteral("DIN");
    for (const char *word : {"DIN", "DOUT", "PWM", "AIN", "AOUT"})
        if (Text::equals(text, QLatin1String(word)))
            return QString::fromLatin1(word);
    return {};
}

std::shared_ptr<zelvoHostAdapter> ioPinPanel::adapter() const
{
    return m_window.zelvo();
}

// --- Handlers ---

void ioPinPanel::btnSetHighIO_Action(int64_t pin)
{
    const auto zelvo = adapter();
    if (!zelvo)
        return;
    zelvo->setIOpinValue(pin, QStringLiteral("HIGH"));
    m_window.txtValueIO(pin)->setText(QStringLiteral("1"));
}

void ioPinPanel::btnSetLowIO_Action(int64_t pin)
{
    const auto zelvo = adapter();
    if (!zelvo)
        return;
    zelvo->setIOpinValue(pin, QStringLiteral("LOW"));
    m_window.txtValueIO(pin)->setText(QStringLiteral("0"));
}

void ioPinPanel::btnUpdateValueIO_Action(int64_t pin)
{
    // The value comes back later through updateIOPinValue.
    if (const auto zelvo = adapter())
        zelvo->getIOpinValue(pin);
}

void ioPinPanel::setValueFromSlider(int64_t pin, bool duty)
{
    const auto zelvo = adapter();
    if (!zelvo)
        return;
    QSlider *slider = duty ? m_window.sldPWMDutyIO(pin) : m_window.sldOutValueIO(pin);
    const QString text = number(slider->value());
    // The field shows what is sent, whatever the adapter makes of it.
    (duty ? m_window.txtPWMDutyIO(pin) : m_window.txtValueIO(pin))->setText(text);
    // The duty goes out as a raw pin value (0 to 1024), like the output value.
    zelvo->setIOpinValue(pin, text);
}

void ioPinPanel::sldOutValueIO_ValueChanged(int64_t pin)
{
    setValueFromSlider(pin, false);
}

void ioPinPanel::sldPWMDutyIO_ValueChanged(int64_t pin)
{
    setValueFromSlider(pin, true);
}

void ioPinPanel::sldPWMFreqIO_ValueChanged(int64_t pin)
{
    const auto zelvo = adapter();
    if (!zelvo)
        return;
    const int value = m_window.sldPWMFreqIO(pin)->value();
    zelvo->setIOpinPWMFreq(pin, value);

    // Two pins share one PWM timer, so a partner laid out for PWM follows. Its
    // slider raises this handler once more for the partner row; the copy back
    // finds this slider at the value already and raises nothing, which ends it.
    // A partner hidden by its layout keeps its frequency and gets no command.
    const int64_t partner = pwmFrequencyPartner(pin);
    if (partner >= 0) {
        QSlider *other = m_window.sldPWMFreqIO(partner);
        if (!other->isHidden())
            other->setValue(value);
    }
    m_window.txtPWMFreqIO(pin)->setText(number(value));
}

bool ioPinPanel::cboModeIO_KeyDown(int64_t /*pin*/, const QString &key)
{
    // The user steps through the entries with the arrow keys but cannot type.
    if (key.isEmpty())
        return true;
    const char16_t code = key.at(0).unicode();
    constexpr char16_t upArrow = 30;
    constexpr char16_t downArrow = 31;
    return code != upArrow && code != downArrow;
}

void ioPinPanel::cboModeIO_Change(int64_t pin)
{
    // Only the user's choice gets here: code that sets a mode combo blocks its
    // signals, so a redraw never drives a pin the adapter did not ask to change.
    const auto zelvo = adapter();
    if (!zelvo)
        return;
    const QString text = m_window.cboModeIO(pin)->text();
    App::DebugLog(QStringLiteral("cboModeIO.Change: new Value = ") + text);
    // The SPI bus owns the pin rows' modes while it is active.
    if (Text::equals(zelvo->operationMode, QStringLiteral("SPI")))
        return;
    const QString word = modeWordForComboText(text);
    if (word.isEmpty())
        return;
    // The row is laid out when the adapter reports the new mode back.
    zelvo->setIOpinOpMode(pin, word);
}

// --- Window methods ---

void ioPinPanel::selectModeEntryQuietly(int64_t pin, int entry)
{
    comboBox *combo = m_window.cboModeIO(pin);
    const QSignalBlocker quiet(combo);
    combo->setListIndex(entry);
}

void ioPinPanel::updateIOpinMode(int64_t pin, const QString &mode)
{
    App::DebugLog(QStringLiteral("updateIOpinMode: pinNumber = ") + number(pin) +
                  QStringLiteral(", mode = ") + mode);
    if (!isPin(pin))
        return;

    const rowLayout *chosen = nullptr;
    for (const rowLayout &layout : layouts) {
        if (Text::equals(mode, QLatin1String(layout.word))) {
            chosen = &layout;
            break;
        }
    }
    if (!chosen)
        return;

    comboBox *combo = m_window.cboModeIO(pin);
    if (chosen->entry == 1 && combo->currentIndex() == 0)
        chosen = &heldDIN;
    else if (combo->currentIndex() != chosen->entry)
        selectModeEntryQuietly(pin, chosen->entry);

    QLabel *status = m_window.lblIOCtrlStatus(pin);
    status->setVisible(chosen->status);
    if (chosen == &layouts[0]) {
        status->setText(unassignedStatus);
        setItalic(*status);
    }

    QLabel *title = m_window.lblValueTitleIO(pin);
    title->setVisible(chosen->valueTitle != nullptr);
    if (chosen->valueTitle)
        title->setText(QString::fromLatin1(chosen->valueTitle));

    m_window.txtValueIO(pin)->setVisible(chosen->valueField);
    m_window.lblValueUnitsIO(pin)->setVisible(chosen->valueField);
    m_window.btnSetHighIO(pin)->setVisible(chosen->outputButtons);
    m_window.btnSetLowIO(pin)->setVisible(chosen->outputButtons);
    m_window.btnUpdateValueIO(pin)->setVisible(chosen->update);
    m_window.sldOutValueIO(pin)->setVisible(chosen->outputSlider);
    for (QWidget *control : std::initializer_list<QWidget *>{
             m_window.lblFreqTitleIO(pin), m_window.sldPWMFreqIO(pin), m_window.txtPWMFreqIO(pin),
             m_window.lblPWMFreqUnitsIO(pin), m_window.lblDutyTitleIO(pin), m_window.sldPWMDutyIO(pin),
             m_window.txtPWMDutyIO(pin), m_window.lblPWMDutyUnitsIO(pin)})
        control->setVisible(chosen->pwm);

    // The adapter is not asked for PWM or output settings: the sliders hold them.
    if (chosen->pwm) {
        m_window.txtPWMFreqIO(pin)->setText(number(m_window.sldPWMFreqIO(pin)->value()));
        m_window.txtPWMDutyIO(pin)->setText(number(m_window.sldPWMDutyIO(pin)->value()));
    }
    if (chosen->fillValueFromSlider)
        m_window.txtValueIO(pin)->setText(number(m_window.sldOutValueIO(pin)->value()));

    switch (chosen->close) {
    case C::none:
        break;
    case C::queryValue:
        if (const auto zelvo = adapter())
            zelvo->getIOpinValue(pin);
        break;
    case C::pressUpdate:
        // As a press of the row's Update button, also in a row whose frame is disabled.
        m_window.btnUpdateValueIO_Action(*m_window.btnUpdateValueIO(pin));
        break;
    }
}

void ioPinPanel::updateIOPinValue(int64_t pin, const QString &value)
{
    App::DebugLog(QStringLiteral("MainWindow.updateIOPinValue: pinNumber = ") + number(pin) +
                  QStringLiteral(", value = ") + value);
    if (!isPin(pin))
        return;
    // The reply's words after the pin's prefix; the second one is the value.
    const QStringList pieces = Text::Split(value, QLatin1Char(' '));
    m_window.txtValueIO(pin)->setText(pieces.size() >= 2 ? pieces.at(1) : value);
}

void ioPinPanel::updateIOPinChipSelect(int64_t pin)
{
    App::DebugLog(QStringLiteral("updateIOPinChipSelect"));
    // The callers pass the chip-select combo's row: 0 (or -1 for none) is IO0, 1 is IO1.
    if (pin >= zelvoHostAdapter::pinCount)
        return;
    const int64_t chipSelect = pin <= 0 ? 0 : pin;
    const int64_t freed = chipSelect == 0 ? 1 : 0;

    updateIOpinMode(chipSelect, QStringLiteral("Unassigned"));
    m_window.gpbIOCtrl(chipSelect)->setEnabled(false);
    selectModeEntryQuietly(chipSelect, 0);
    m_window.cboModeIO(chipSelect)->setEnabled(false);
    m_window.lblIOCtrlStatus(chipSelect)->setText(chipSelectStatus);
    m_window.lblNameIO(chipSelect)->setEnabled(false);

    updateIOpinMode(freed, QStringLiteral("Unassigned"));
    m_window.gpbIOCtrl(freed)->setEnabled(true);
    m_window.cboModeIO(freed)->setEnabled(true);
    m_window.lblIOCtrlStatus(freed)->setText(unassignedStatus);
    m_window.lblNameIO(freed)->setEnabled(true);
}

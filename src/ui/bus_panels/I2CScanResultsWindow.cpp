/*
 * Builds the I2C scan results dialog from a form description. The constructor first sets the
 * title, fixed size and modality, then a form builder creates the controls into m_registry and
 * binds their events by name to the four handler methods. The accessors fetch controls back from
 * that registry by name and class. Choosing a row, by button or double click, stores its first
 * cell and accepts, while the close button rejects. ShowModal hands the dialog to a process-wide
 * replaceable runner, or runs exec when none is set.
 */
#include "ui/bus_panels/I2CScanResultsWindow.h"

#include "runtime/gui/anchorLayout.h"
#include "runtime/gui/formBuilder.h"
#include "runtime/gui/listBox.h"
#include "ui/bus_panels/scanResultsForm.h"

#include <QLabel>
#include <QPushButton>

#include <stdexcept>
#include <utility>

namespace {
// A single runner serves every dialog and is held in a function-local static; it stays empty until
// setModalRunner stores one.
I2CScanResultsWindow::modalRunner &runner()
{
    static I2CScanResultsWindow::modalRunner current;
    return current;
}
} // namespace

I2CScanResultsWindow::I2CScanResultsWindow(QWidget *parent) : QDialog(parent)
{
    Layout();
    CreateControls();
}

I2CScanResultsWindow::modalRunner I2CScanResultsWindow::setModalRunner(modalRunner newRunner)
{
    // std::exchange stores the new runner and returns the old one, so a test can put the previous
    // runner back afterwards.
    return std::exchange(runner(), std::move(newRunner));
}

void I2CScanResultsWindow::Layout()
{
    constexpr auto record = scanResultsForm::window;
    setObjectName(QStringLiteral("I2CScanResultsWindow"));
    setWindowTitle(QString::fromUtf8(record.title));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(record.width, record.height);
    setModal(true);
}

void I2CScanResultsWindow::CreateControls()
{
    constexpr auto record = scanResultsForm::window;
    auto *layout = new anchorLayout(*this, QSize(record.width, record.height), this);

    formBuilder::hooks hooks;
    // Maps a binding's handler name to a callable, and unknown names get an empty handler. Each
    // bound callable ignores its sender and text, calls the member function and returns false.
    hooks.resolve = [this](const QString &name) -> formBuilder::handler {
        static const std::pair<const char *, void (I2CScanResultsWindow::*)()> handlers[] = {
            {"btnClose_Action", &I2CScanResultsWindow::btnClose_Action},
            {"btnTargetDevice_Action", &I2CScanResultsWindow::btnTargetDevice_Action},
            {"lstDevices_Change", &I2CScanResultsWindow::lstDevices_Change},
            {"lstDevices_DoubleClick", &I2CScanResultsWindow::lstDevices_DoubleClick},
        };
        for (const auto &[handlerName, method] : handlers) {
            if (name == QLatin1String(handlerName)) {
                return [this, method = method](QObject &, const QString &) {
                    (this->*method)();
                    return false;
                };
            }
        }
        return {};
    };
    formBuilder builder(*this, m_registry, *layout, std::move(hooks));
    builder.build(scanResultsForm::controls(), scanResultsForm::bindings());
}

template <class T> T *I2CScanResultsWindow::control(const char *name) const
{
    // A registered object that is not a T makes qobject_cast give null, and the lookup then throws
    // std::runtime_error, so the accessors below never return null.
    if (auto *typed = qobject_cast<T *>(m_registry.get(QString::fromLatin1(name))))
        return typed;
    throw std::runtime_error(std::string("control ") + name + " is not of the expected class");
}

QPushButton *I2CScanResultsWindow::btnClose() const
{
    return control<QPushButton>("btnClose");
}

QPushButton *I2CScanResultsWindow::btnTargetDevice() const
{
    return control<QPushButton>("btnTargetDevice");
}

QLabel *I2CScanResultsWindow::lblTitle() const
{
    return control<QLabel>("lblTitle");
}

listBox *I2CScanResultsWindow::lstDevices() const
{
    return control<listBox>("lstDevices");
}

QLabel *I2CScanResultsWindow::lblDescription() const
{
    return control<QLabel>("lblDescription");
}

void I2CScanResultsWindow::ShowModal()
{
    // A set runner replaces exec entirely, and the dialog counts as closed as soon as the runner
    // returns.
    if (const modalRunner &run = runner())
        run(*this);
    else
        exec();
}

void I2CScanResultsWindow::btnClose_Action()
{
    reject();
}

void I2CScanResultsWindow::btnTargetDevice_Action()
{
    chooseSelectedRow();
}

void I2CScanResultsWindow::lstDevices_Change()
{
    // The target button is enabled only while a row is selected; listIndex gives -1 for no
    // selection.
    btnTargetDevice()->setEnabled(lstDevices()->listIndex() != -1);
}

void I2CScanResultsWindow::lstDevices_DoubleClick()
{
    chooseSelectedRow();
}

void I2CScanResultsWindow::chooseSelectedRow()
{
    // A double click below the last row, with nothing selected, is no choice.
    const int64_t row = lstDevices()->listIndex();
    if (row == -1)
        return;
    // Column 0 of the chosen row becomes selectedTarget. accept runs only after it is stored, so
    // the value is there once the modal loop ends.
    m_selectedTarget = lstDevices()->cell(row, 0);
    accept();
}

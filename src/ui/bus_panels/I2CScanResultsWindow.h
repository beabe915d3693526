#pragma once

#include "runtime/gui/controlRegistry.h"

#include <QDialog>
#include <QString>

#include <functional>

class QLabel;
class QPushButton;
class listBox;

// The small modal dialog that lists the addresses a whole-bus I2C scan found
// and lets the user make one of them the target device. A new one is made for
// every use; the creator adds the rows, runs it with ShowModal and then reads
// selectedTarget. It sends nothing and touches nothing outside itself.
class I2CScanResultsWindow : public QDialog
{
    Q_OBJECT

public:
    explicit I2CScanResultsWindow(QWidget *parent = nullptr);

    // The address the user chose ("Target Selected Device" or a double click on
    // a row); empty when the dialog was closed without a choice.
    QString selectedTarget() const { return m_selectedTarget; }

    // Runs the dialog modally and returns when it has closed.
    void ShowModal();

    // Tests drive the dialog through a runner instead of a modal loop they would
    // have to wait on; the runner gets the filled dialog and closes it (or lets a
    // loop of its own run). Returns the previous runner; an empty one restores
    // the modal loop.
    using modalRunner = std::function<void(I2CScanResultsWindow &dialog)>;
    static modalRunner setModalRunner(modalRunner runner);

    // Controls, by name.
    QPushButton *btnClose() const;
    QPushButton *btnTargetDevice() const;
    QLabel *lblTitle() const;
    listBox *lstDevices() const;
    QLabel *lblDescription() const;

    // Bound control events.
    void btnClose_Action();
    void btnTargetDevice_Action();
    void lstDevices_Change();
    void lstDevices_DoubleClick();

private:
    void Layout();
    void CreateControls();
    // The choice shared by the button and the double click.
    void chooseSelectedRow();

    template <class T> T *control(const char *name) const;

    controlRegistry m_registry;
    QString m_selectedTarget;
};

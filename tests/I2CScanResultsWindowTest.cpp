/*
 * Drives the I2C scan results dialog through its public accessors: its fixed layout, how selecting
 * a list row enables Target Selected Device, and the ways it closes. ShownDialog fills the list
 * and shows the dialog non-modally so that clicks and key events reach live widgets. The target
 * button and a double-click on a selected row store that row's address in selectedTarget(), while
 * Close and Escape hide the dialog and leave it empty.
 */
#include "runtime/gui/listBox.h"
#include "ui/bus_panels/I2CScanResultsWindow.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {
// A filled dialog, shown (not modally) so it can be clicked.
struct ShownDialog
{
    explicit ShownDialog(const QStringList &addresses)
    {
        for (const QString &address : addresses)
            dialog.lstDevices()->addRow({address});
        dialog.show();
        // Running pending events once lets the shown dialog lay out its list, so row positions
        // read later are real ones.
        QApplication::processEvents();
    }
    void doubleClickAt(const QPoint &at)
    {
        QWidget *viewport = dialog.lstDevices()->viewport();
        // The event carries both the viewport-local point and its global equivalent, and goes to
        // the viewport because that is the widget that receives mouse input in a Qt item view.
        QMouseEvent click(QEvent::MouseButtonDblClick, at, viewport->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        // sendEvent delivers synchronously, so the dialog's handler has already run when
        // doubleClickAt returns.
        QApplication::sendEvent(viewport, &click);
    }
    QPoint rowCentre(int row) const
    {
        listBox *list = dialog.lstDevices();
        // Centre of the row's first-column cell in viewport coordinates, the same space
        // doubleClickAt takes.
        return list->visualRect(list->model()->index(row, 0)).center();
    }
    I2CScanResultsWindow dialog;
};
} // namespace

TEST(I2CScanResultsWindow, Built_ShowsItsFixedLayoutAndNoChoice)
{
    I2CScanResultsWindow dialog;
    EXPECT_EQ(dialog.windowTitle(), "I2C Scan Results");
    // Size, minimum and maximum are all equal, so the dialog cannot be resized.
    EXPECT_EQ(dialog.size(), QSize(270, 260));
    EXPECT_EQ(dialog.minimumSize(), QSize(270, 260));
    EXPECT_EQ(dialog.maximumSize(), QSize(270, 260));
    EXPECT_TRUE(dialog.isModal());
    struct Case
    {
        QWidget *control;
        QRect geometry;
        QString text;
    };
    const Case cases[] = {
        {dialog.btnClose(), {20, 230, 75, 22}, "Close"},
        {dialog.btnTargetDevice(), {100, 230, 150, 22}, "Target Selected Device"},
        {dialog.lblTitle(), {0, 20, 270, 20}, "Scan Results"},
        {dialog.lstDevices(), {20, 75, 230, 150}, ""},
        {dialog.lblDescription(), {20, 52, 230, 20}, "I2C Devices Found At These Addresses:"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.control->geometry(), c.geometry) << c.control->objectName().toStdString();
        // Only buttons and labels have text to compare; the list's empty text entry is never
        // checked.
        if (auto *button = qobject_cast<QPushButton *>(c.control)) {
            EXPECT_EQ(button->text(), c.text);
        } else if (auto *label = qobject_cast<QLabel *>(c.control)) {
            EXPECT_EQ(label->text(), c.text);
        }
    }
    EXPECT_TRUE(dialog.lblTitle()->font().bold());
    EXPECT_FALSE(dialog.btnTargetDevice()->isEnabled());
    EXPECT_TRUE(dialog.btnClose()->isEnabled());
    EXPECT_EQ(dialog.lstDevices()->rowCount(), 0);
    EXPECT_TRUE(dialog.selectedTarget().isEmpty());
}

TEST(I2CScanResultsWindow, SelectingARow_EnablesTheChoiceAndClearingDisablesIt)
{
    ShownDialog shown({"0x20", "0x50"});
    I2CScanResultsWindow &dialog = shown.dialog;
    EXPECT_EQ(dialog.lstDevices()->listIndex(), -1); // rows are added unselected
    EXPECT_FALSE(dialog.btnTargetDevice()->isEnabled());
    dialog.lstDevices()->setListIndex(0);
    EXPECT_TRUE(dialog.btnTargetDevice()->isEnabled());
    dialog.lstDevices()->setListIndex(1);
    EXPECT_TRUE(dialog.btnTargetDevice()->isEnabled());
    dialog.lstDevices()->setListIndex(-1);
    EXPECT_FALSE(dialog.btnTargetDevice()->isEnabled());
}

TEST(I2CScanResultsWindow, TargetSelectedDevice_ClosesWithTheRowsAddress)
{
    ShownDialog shown({"0x20", "0x50", "0x68"});
    shown.dialog.lstDevices()->setListIndex(1);
    shown.dialog.btnTargetDevice()->click();
    EXPECT_EQ(shown.dialog.selectedTarget(), "0x50");
    EXPECT_FALSE(shown.dialog.isVisible());
    // Choosing a target accepts the dialog rather than only hiding it.
    EXPECT_EQ(shown.dialog.result(), QDialog::Accepted);
}

TEST(I2CScanResultsWindow, DoubleClickOnARow_ChoosesIt)
{
    ShownDialog shown({"0x20", "0x50"});
    shown.dialog.lstDevices()->setListIndex(1);
    shown.doubleClickAt(shown.rowCentre(1));
    EXPECT_EQ(shown.dialog.selectedTarget(), "0x50");
    EXPECT_FALSE(shown.dialog.isVisible());
}

TEST(I2CScanResultsWindow, DoubleClickWithoutASelectedRow_DoesNothing)
{
    ShownDialog shown({"0x20"});
    shown.dialog.lstDevices()->setListIndex(-1);
    // Below the last row: nothing is selected, so there is nothing to choose.
    shown.doubleClickAt(QPoint(10, 140));
    // Asserted because if the click had selected the row, the checks after it would test a
    // different case.
    ASSERT_EQ(shown.dialog.lstDevices()->listIndex(), -1);
    EXPECT_TRUE(shown.dialog.selectedTarget().isEmpty());
    EXPECT_TRUE(shown.dialog.isVisible());
}

TEST(I2CScanResultsWindow, CloseAndCancelKey_LeaveNoChoice)
{
    {
        ShownDialog shown({"0x20"});
        shown.dialog.lstDevices()->setListIndex(0);
        shown.dialog.btnClose()->click();
        EXPECT_TRUE(shown.dialog.selectedTarget().isEmpty());
        EXPECT_FALSE(shown.dialog.isVisible());
    }
    {
        ShownDialog shown({"0x20"});
        shown.dialog.lstDevices()->setListIndex(0);
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        // Escape on a QDialog rejects it, which closes it without any choice.
        QApplication::sendEvent(&shown.dialog, &escape);
        EXPECT_TRUE(shown.dialog.selectedTarget().isEmpty());
        EXPECT_FALSE(shown.dialog.isVisible());
    }
}

TEST(I2CScanResultsWindow, ShowModal_ReturnsWhenTheDialogCloses)
{
    ShownDialog shown({"0x20", "0x50"});
    I2CScanResultsWindow &dialog = shown.dialog;
    // The real modal loop: a timer inside it makes the choice.
    QTimer::singleShot(0, &dialog, [&dialog] {
        dialog.lstDevices()->setListIndex(0);
        dialog.btnTargetDevice()->click();
    });
    // ShowModal blocks in its own event loop; the zero-delay timer fires inside that loop, and the
    // call returns once the click closes the dialog.
    dialog.ShowModal();
    EXPECT_EQ(dialog.selectedTarget(), "0x20");
}

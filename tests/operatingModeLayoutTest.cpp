/*
 * Checks how MainWindow::updateTabsBasedOnMode lays out the I2C, SPI and IO controls for each mode
 * word, and which commands it queues. The fixture builds the window without its first-use open and
 * fills the chip-select combos as opening would. It gives the window a command queue with no
 * sender and attaches an adapter whose port is a fake device on a pseudo-terminal. Queued commands
 * therefore stay put, and queued() drains them for comparison. rowsInMode() primes the five pin
 * rows and the adapter's pin modes, then empties the queue, so that only a layout's own commands
 * are seen.
 */
#include "protocol/serialCommand.h"
#include "protocol/serialQueue.h"
#include "protocol/zelvoHostAdapter.h"
#include "runtime/MessageBox.h"
#include "runtime/Serial.h"
#include "ui/main_window/MainWindow.h"
#include "ui/connection/connectionController.h"

#include "support/FakeAdapter.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Status text of a pin row that no bus owns. assigned() fills the bus and signal names into the
// matching assigned text.
const QString unassigned = QStringLiteral("[This channel is currently unassigned.]");

QString assigned(const char *bus, const char *signal)
{
    return QStringLiteral("[This channel is currently assigned to %1 (%2).]")
        .arg(QLatin1String(bus), QLatin1String(signal));
}

// A built window (without its Open hook) whose adapter is bound to a fake on a
// pseudo-terminal, with a command queue and no sender: what the layout queues
// stays in the queue for the test to read.
class OperatingModeLayout : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Message boxes are collected in messages, so tests can check that none were raised.
        // TearDown restores the previous handler.
        previousBox = MessageBox::setHandler([this](const QString &text) { messages << text; });
        // Any window left by an earlier test is dropped. With opening on first use turned off,
        // instance() builds a bare window.
        MainWindow::releaseInstance();
        MainWindow::setOpensOnFirstUse(false);
        w = &MainWindow::instance();
        // What Open puts in the chip-select lists.
        w->cboSPITargetDevicePin()->addItems({QStringLiteral("SS0/IO0"), QStringLiteral("SS1/IO1")});
        w->cboSPITargetDevicePin()->setListIndex(0);
        w->cboSPITargetDevicePolarity()->addItems(
            {QStringLiteral("Active Low"), QStringLiteral("Active High")});
        w->cboSPITargetDevicePolarity()->setListIndex(0);
        // This queue has no sender, so every command the layout queues stays there for queued() to
        // read.
        w->setCommandQueue(std::make_shared<serialQueue>());

        // The test stops here if the pseudo-terminal could not be made or the port could not be
        // opened, because every later step sends through that port.
        ASSERT_TRUE(fake.isValid());
        w->COMPort()->setPort(fake.ptyPath());
        ASSERT_TRUE(w->COMPort()->Open());
        adapter = std::make_shared<zelvoHostAdapter>(fake.ptyPath(), QStringLiteral(" 0x1234"));
        adapter->setUSBSerial(w->COMPort());
        adapter->operationMode = QStringLiteral("IO");
        w->zelvoHostAdapters().push_back(adapter);
        w->setZelvo(adapter);
        w->setConnectedAdapter(1);
    }
    void TearDown() override
    {
        MainWindow::releaseInstance();
        MainWindow::setOpensOnFirstUse(true);
        MessageBox::setHandler(previousBox);
    }

    QStringList queued()
    {
        QStringList lines;
        // remove() gives null once the queue is empty, which ends the loop and leaves the queue
        // empty.
        while (auto command = w->commandQueue()->remove())
            lines << command->cmd;
        return lines;
    }

    // Puts every row into a mode as the user would have, with the adapter agreeing.
    void rowsInMode(int index, zelvoHostAdapter::ioPinOpMode mode)
    {
        // The IO layout is applied first so the rows are enabled. Its IO0 query is drained at the
        // end along with anything the combo changes queued.
        w->updateTabsBasedOnMode(QStringLiteral("IO"));
        for (int64_t pin = 0; pin < 5; ++pin) {
            w->cboModeIO(pin)->setListIndex(index);
            *adapter->pinOpModeField(pin) = mode;
        }
        queued();
    }

    void expectRow(int64_t pin, bool enabled, const QString &status, const char *mode)
    {
        // Names the pin and the layout word in each failure message, since most tests call this
        // for several rows.
        SCOPED_TRACE(QStringLiteral("IO%1 after %2").arg(pin).arg(QLatin1String(mode)).toStdString());
        // A row counts as enabled only if its group, mode combo and name label all agree. The
        // status text is checked separately.
        EXPECT_EQ(w->gpbIOCtrl(pin)->isEnabled(), enabled);
        EXPECT_EQ(w->cboModeIO(pin)->isEnabled(), enabled);
        EXPECT_EQ(w->lblNameIO(pin)->isEnabled(), enabled);
        EXPECT_EQ(w->lblIOCtrlStatus(pin)->text(), status);
    }

    void expectGroups(bool i2c, bool spi)
    {
        // Each group is named in its failure, since five I2C groups and three SPI groups are
        // checked in one loop.
        for (QGroupBox *group : {w->gpbI2CSettings(), w->gpbI2CTarget(), w->gpbI2CRead(),
                                 w->gpbI2CReadRegister(), w->gpbI2CWrite()})
            EXPECT_EQ(group->isEnabled(), i2c) << group->objectName().toStdString();
        for (QGroupBox *group : {w->gpbSPISettings(), w->gpbSPITargetDevice(), w->gpbSPITransfer()})
            EXPECT_EQ(group->isEnabled(), spi) << group->objectName().toStdString();
    }

    FakeAdapter fake;
    MainWindow *w = nullptr;
    std::shared_ptr<zelvoHostAdapter> adapter;
    QStringList messages;
    MessageBox::Handler previousBox;
};

} // namespace

TEST_F(OperatingModeLayout, Disconnect_DisablesEverythingAndQueuesNothing)
{
    rowsInMode(2, zelvoHostAdapter::pinModeDOUT);
    // The rows were put in DOUT first, so the test shows that DISCONNECT disables them whatever
    // their mode was, and sends nothing.
    w->updateTabsBasedOnMode(QStringLiteral("DISCONNECT"));

    EXPECT_EQ(w->btnActivateI2C()->text(), "Activate I2C Mode");
    EXPECT_EQ(w->btnActivateSPI()->text(), "Activate SPI Mode");
    expectGroups(false, false);
    for (int64_t pin = 0; pin < 5; ++pin) {
        expectRow(pin, false, unassigned, "DISCONNECT");
        // A row owned by no bus shows its status in italics, and its value field is hidden.
        EXPECT_TRUE(w->lblIOCtrlStatus(pin)->font().italic());
        EXPECT_TRUE(w->txtValueIO(pin)->isHidden());
    }
    EXPECT_EQ(queued(), QStringList());
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(OperatingModeLayout, DisconnectFromFirstRow_ShowsThreeDashes)
{
    w->updateTabsBasedOnMode(QStringLiteral("IO"));
    queued();
    w->updateTabsBasedOnMode(QStringLiteral("DISCONNECT"));
    // The rows had only the IO layout and no chosen mode. After DISCONNECT every combo reads three
    // dashes.
    for (int64_t pin = 0; pin < 5; ++pin)
        EXPECT_EQ(w->cboModeIO(pin)->text(), "---") << pin;
    EXPECT_EQ(queued(), QStringList());
}

TEST_F(OperatingModeLayout, IO_EnablesEveryRowAndAsksForIO0)
{
    w->updateTabsBasedOnMode(QStringLiteral("DISCONNECT"));
    // Going from DISCONNECT to IO must queue exactly one command: the query for IO0's mode.
    w->updateTabsBasedOnMode(QStringLiteral("IO"));

    EXPECT_EQ(w->btnActivateI2C()->text(), "Activate I2C Mode");
    EXPECT_EQ(w->btnActivateSPI()->text(), "Activate SPI Mode");
    expectGroups(false, false);
    for (int64_t pin = 0; pin < 5; ++pin)
        expectRow(pin, true, unassigned, "IO");
    EXPECT_EQ(queued(), QStringList{"IO0 MODE ?"});
}

TEST_F(OperatingModeLayout, SPI_MarksBusPinsAndQueuesSettingQueriesThenChipSelect)
{
    struct Case
    {
        const char *name;
        int pinRow;
        const char *polarity;
        int64_t chipSelect;
        int64_t freePin;
        QStringList commands;
    };
    // The chip-select pin follows the SS row: row 0 gives IO0, row 1 gives IO1, and no row (-1)
    // falls back to IO0. The other pin of the pair stays free. Active Low makes the set-up drive
    // the pin HIGH, and Active High drives it LOW. The four SPI setting queries always come before
    // the pin set-up.
    const Case cases[] = {
        {"SS0, active low",
         0,
         "Active Low",
         0,
         1,
         {"SPI0 CLK ?", "SPI0 ORDER ?", "SPI0 MODE ?", "SPI0 TXBITS ?", "IO0 MODE DOUT", "IO0 VALUE HIGH"}},
        {"SS1, active low",
         1,
         "Active Low",
         1,
         0,
         {"SPI0 CLK ?", "SPI0 ORDER ?", "SPI0 MODE ?", "SPI0 TXBITS ?", "IO1 MODE DOUT", "IO1 VALUE HIGH"}},
        {"SS1, active high",
         1,
         "Active High",
         1,
         0,
         {"SPI0 CLK ?", "SPI0 ORDER ?", "SPI0 MODE ?", "SPI0 TXBITS ?", "IO1 MODE DOUT", "IO1 VALUE LOW"}},
        {"no row selected",
         -1,
         "Active Low",
         0,
         1,
         {"SPI0 CLK ?", "SPI0 ORDER ?", "SPI0 MODE ?", "SPI0 TXBITS ?", "IO0 MODE DOUT", "IO0 VALUE HIGH"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The rows start at combo index 2 with the adapter reporting DOUT. A pin-mode command seen
        // afterwards could then only come from the layout.
        rowsInMode(2, zelvoHostAdapter::pinModeDOUT);
        w->cboSPITargetDevicePin()->setListIndex(c.pinRow);
        w->cboSPITargetDevicePolarity()->setCurrentText(QString::fromLatin1(c.polarity));
        // Setting the two combos may queue commands. They are drained so that only the SPI
        // layout's commands remain.
        queued();

        w->updateTabsBasedOnMode(QStringLiteral("SPI"));

        EXPECT_EQ(w->btnActivateSPI()->text(), "Deactivate SPI Mode");
        EXPECT_EQ(w->btnActivateI2C()->text(), "Activate I2C Mode");
        expectGroups(false, true);
        expectRow(c.chipSelect, false, assigned("SPI", "CS"), "SPI");
        expectRow(c.freePin, true, unassigned, "SPI");
        expectRow(2, false, assigned("SPI", "MISO"), "SPI");
        expectRow(3, false, assigned("SPI", "SCK"), "SPI");
        expectRow(4, false, assigned("SPI", "MOSI"), "SPI");
        // The rows the bus takes over, IO2 to IO4, have their combo reset to index 0.
        for (int64_t pin : {2, 3, 4})
            EXPECT_EQ(w->cboModeIO(pin)->currentIndex(), 0) << pin;
        // In the no-row case the layout also selects the chip-select row it used, so the combo
        // goes from -1 to 0.
        EXPECT_EQ(w->cboSPITargetDevicePin()->currentIndex(), c.chipSelect);
        // Exactly the queries and the chip-select set-up: no pin-mode command from a redrawn combo.
        EXPECT_EQ(queued(), c.commands);
    }
}

TEST_F(OperatingModeLayout, I2C_MarksSdaSclLeavesIO1AndAsksForTheClock)
{
    rowsInMode(2, zelvoHostAdapter::pinModeDOUT);
    // A marker text on IO1. The I2C layout must leave this row untouched: its status, its combo
    // index and its enabled state.
    w->lblIOCtrlStatus(1)->setText(QStringLiteral("IO1 as it was"));

    w->updateTabsBasedOnMode(QStringLiteral("I2C"));

    EXPECT_EQ(w->btnActivateI2C()->text(), "Deactivate I2C Mode");
    EXPECT_EQ(w->btnActivateSPI()->text(), "Activate SPI Mode");
    expectGroups(true, false);
    expectRow(0, false, assigned("I2C", "SDA"), "I2C");
    expectRow(2, false, assigned("I2C", "SCL"), "I2C");
    expectRow(3, true, unassigned, "I2C");
    expectRow(4, true, unassigned, "I2C");
    EXPECT_EQ(w->lblIOCtrlStatus(1)->text(), "IO1 as it was");
    EXPECT_EQ(w->cboModeIO(1)->currentIndex(), 2);
    for (int64_t pin : {0, 2}) {
        EXPECT_EQ(w->cboModeIO(pin)->currentIndex(), 0) << pin;
        // The bus owns the pin: its output controls are gone.
        EXPECT_TRUE(w->btnSetHighIO(pin)->isHidden()) << pin;
    }
    EXPECT_EQ(queued(), QStringList{"I2C0 CLK ?"});
}

TEST_F(OperatingModeLayout, LayoutsInCode_NeverSendPinModeCommands)
{
    // Whatever the rows showed and whatever the adapter last reported, applying a
    // layout sends only its own queries.
    struct Case
    {
        const char *word;
        QStringList commands;
    };
    const Case cases[] = {
        {"DISCONNECT", {}},
        {"I2C", {"I2C0 CLK ?"}},
        {"SPI",
         {"SPI0 CLK ?", "SPI0 ORDER ?", "SPI0 MODE ?", "SPI0 TXBITS ?", "IO0 MODE DOUT", "IO0 VALUE HIGH"}},
    };
    // Combo indexes 1 to 4 are each paired with the same number cast to the adapter's pin mode.
    // Each pairing is then tried with every layout word.
    for (int row : {1, 2, 3, 4}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(
                QStringLiteral("rows on %1, then %2").arg(row).arg(QLatin1String(c.word)).toStdString());
            rowsInMode(row, static_cast<zelvoHostAdapter::ioPinOpMode>(row));
            w->cboSPITargetDevicePin()->setListIndex(0);
            queued();
            w->updateTabsBasedOnMode(QString::fromLatin1(c.word));
            EXPECT_EQ(queued(), c.commands);
        }
    }
}

TEST_F(OperatingModeLayout, UnknownWord_ChangesNothing)
{
    // The I2C layout is applied first, so any effect of an unknown word would show as a lost I2C
    // state.
    w->updateTabsBasedOnMode(QStringLiteral("I2C"));
    queued();
    // Empty, unrelated, longer and blank-prefixed words are all ignored, so only a whole known
    // word counts. Letter case is not checked here; SameWordTwice shows lower case is accepted.
    for (const char *word : {"", "None", "SPIX", " IO"}) {
        w->updateTabsBasedOnMode(QString::fromLatin1(word));
        EXPECT_EQ(w->btnActivateI2C()->text(), "Deactivate I2C Mode") << word;
        EXPECT_TRUE(w->gpbI2CSettings()->isEnabled()) << word;
        EXPECT_EQ(w->lblIOCtrlStatus(0)->text(), assigned("I2C", "SDA")) << word;
        EXPECT_EQ(queued(), QStringList()) << word;
    }
}

TEST_F(OperatingModeLayout, SameWordTwice_QueriesTwice)
{
    w->updateTabsBasedOnMode(QStringLiteral("I2C"));
    // Lower case is accepted. Applying the same layout again queries again instead of being
    // skipped.
    w->updateTabsBasedOnMode(QStringLiteral("i2c"));
    EXPECT_EQ(queued(), (QStringList{"I2C0 CLK ?", "I2C0 CLK ?"}));
}

TEST_F(OperatingModeLayout, HelpTags_OnlyTheI2CButton)
{
    // Of the controls this test checks, only the I2C activate button gets a tag. Turning tags off
    // clears it to an empty string.
    w->enableHelpTags(true);
    EXPECT_EQ(w->btnActivateI2C()->toolTip(),
              "Clicking this button will place the host adapter into I2C Mode.");
    w->enableHelpTags(false);
    EXPECT_EQ(w->btnActivateI2C()->toolTip(), "");
}

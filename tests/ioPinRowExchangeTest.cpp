#include "support/EventLoopWait.h"
#include "support/IoPanelRig.h"

#include <QCoreApplication>
#include <QKeyEvent>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {
void pressDown(QWidget *widget)
{
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &down);
}
} // namespace

// The whole road of a mode the user picks: the command, the adapter's "-OK",
// the mode query it brings, the row laid out from the report, and the value
// query of that layout. The report finds the combo on the chosen entry, so the
// exchange ends there instead of sending the mode again.
TEST(IoPinRowExchange, UserChosenMode_EndsAfterOneRoundWithTheValueShown)
{
    IoPanelRig rig;
    if (!rig.isValid())
        GTEST_SKIP() << "no pseudo-terminal";
    MainWindow &w = rig.window();
    rig.enableRows();
    {
        const QSignalBlocker quiet(w.cboModeIO(3));
        w.cboModeIO(3)->setListIndex(1);
    }
    rig.fake.on(QStringLiteral("IO3 MODE DOUT"), FakeAdapter::answer(QStringLiteral("-OK")));
    rig.fake.on(QStringLiteral("IO3 MODE ?"), FakeAdapter::answer(QStringLiteral("-IO3 MODE DOUT")));
    rig.fake.on(QStringLiteral("IO3 VALUE ?"), FakeAdapter::answer(QStringLiteral("-IO3 VALUE 1")));
    rig.startExchange();

    pressDown(w.cboModeIO(3));

    ASSERT_TRUE(EventLoopWait::until([&] { return w.txtValueIO(3)->text() == QLatin1String("1"); }, 5000ms));
    EventLoopWait::run(300ms); // room for any command that should not follow
    EXPECT_EQ(rig.fake.lines(), (QStringList{"IO3 MODE DOUT", "IO3 MODE ?", "IO3 VALUE ?"}));
    EXPECT_EQ(w.cboModeIO(3)->currentIndex(), 2);
    EXPECT_FALSE(w.btnSetHighIO(3)->isHidden());
    EXPECT_TRUE(w.lblIOCtrlStatus(3)->isHidden());
    EXPECT_EQ(rig.queue->size(), 0);
}

// A pin reported in another mode than its combo shows is redrawn only: no mode
// command goes back to the adapter, just the layout's value query.
TEST(IoPinRowExchange, ReportedModeChange_IsRedrawnWithoutAModeCommand)
{
    IoPanelRig rig;
    if (!rig.isValid())
        GTEST_SKIP() << "no pseudo-terminal";
    MainWindow &w = rig.window();
    rig.enableRows();
    rig.fake.on(QStringLiteral("IO1 MODE ?"), FakeAdapter::answer(QStringLiteral("-IO1 MODE AIN")));
    rig.fake.on(QStringLiteral("IO1 VALUE ?"), FakeAdapter::answer(QStringLiteral("-IO1 VALUE 1.65 V")));
    rig.startExchange();

    rig.adapter->getIOpinOpMode(1);

    ASSERT_TRUE(EventLoopWait::until([&] { return w.txtValueIO(1)->text() == QLatin1String("V"); }, 5000ms));
    EventLoopWait::run(300ms);
    EXPECT_EQ(rig.fake.lines(), (QStringList{"IO1 MODE ?", "IO1 VALUE ?"}));
    EXPECT_EQ(w.cboModeIO(1)->currentIndex(), 4);
}

// Moving a PWM frequency slider with its partner laid out for PWM puts both
// frequency commands on the wire, once each, and the pair settles.
TEST(IoPinRowExchange, PartnerFrequency_GoesOutOnceEach)
{
    IoPanelRig rig;
    if (!rig.isValid())
        GTEST_SKIP() << "no pseudo-terminal";
    MainWindow &w = rig.window();
    w.updateIOpinMode(0, QStringLiteral("PWM"));
    w.updateIOpinMode(2, QStringLiteral("PWM"));
    rig.startExchange();

    w.sldPWMFreqIO(2)->setValue(12000);

    ASSERT_TRUE(EventLoopWait::until([&] { return rig.fake.lineCount() >= 2; }, 5000ms));
    EventLoopWait::run(300ms);
    EXPECT_EQ(rig.fake.lines(), (QStringList{"IO2 PWMFREQ 12000", "IO0 PWMFREQ 12000"}));
    EXPECT_EQ(w.sldPWMFreqIO(0)->value(), 12000);
    EXPECT_EQ(w.txtPWMFreqIO(0)->text(), QStringLiteral("12000"));
    EXPECT_EQ(w.txtPWMFreqIO(2)->text(), QStringLiteral("12000"));
}

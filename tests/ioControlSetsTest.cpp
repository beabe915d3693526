/*
 * Tests that the IO page's controls form named sets, one member per pin, reachable through the
 * window's controlRegistry. registry.get(name, pin) finds a member, ioControlSets::isMemberOf
 * tells which set an object belongs to, and the "Index" property carries its pin. The last test
 * shows a handler of one set ignoring senders from other sets.
 */
#include "support/IoPanelRig.h"

#include "ui/io_panel/ioControlSets.h"

#include <QPushButton>

#include <gtest/gtest.h>

namespace {
// The nineteen set names, each looked up for pins 0 to 4.
const char *const setNames[] = {
    "gpbIOCtrl",      "lblIOCtrlStatus", "btnSetHighIO",     "btnSetLowIO",       "lblValueUnitsIO",
    "txtValueIO",     "lblValueTitleIO", "btnUpdateValueIO", "sldOutValueIO",     "lblFreqTitleIO",
    "lblDutyTitleIO", "sldPWMDutyIO",    "sldPWMFreqIO",     "lblPWMDutyUnitsIO", "lblPWMFreqUnitsIO",
    "txtPWMDutyIO",   "txtPWMFreqIO",    "cboModeIO",        "lblNameIO",
};
} // namespace

TEST(IoControlSets, EveryMember_IsOfItsOwnSetsClassWithItsPinAsIndex)
{
    IoPanelRig rig(false);
    const controlRegistry &registry = rig.window().controls();
    for (const char *set : setNames) {
        const QString name = QString::fromLatin1(set);
        for (int64_t pin = 0; pin < 5; ++pin) {
            QObject *member = registry.get(name, pin);
            EXPECT_TRUE(ioControlSets::isMemberOf(*member, name)) << set << pin;
            EXPECT_EQ(member->property("Index").toLongLong(), pin) << set;
            for (const char *other : setNames) {
                // Comparing pointers is enough because set and other both point at elements of the
                // same array.
                if (other != set) {
                    EXPECT_FALSE(ioControlSets::isMemberOf(*member, QString::fromLatin1(other)))
                        << set << other;
                }
            }
        }
    }
}

TEST(IoControlSets, Members_DeriveFromTheirKindsRuntimeControl)
{
    IoPanelRig rig(false);
    MainWindow &w = rig.window();
    // The typed accessors find them as their kind, and the slider is horizontal.
    EXPECT_NE(dynamic_cast<ioControlSets::cboModeIO *>(w.cboModeIO(2)), nullptr);
    EXPECT_NE(dynamic_cast<ioControlSets::sldPWMFreqIO *>(w.sldPWMFreqIO(4)), nullptr);
    EXPECT_EQ(w.sldPWMFreqIO(4)->orientation(), Qt::Horizontal);
    EXPECT_EQ(static_cast<ioControlSets::gpbIOCtrl *>(w.gpbIOCtrl(3))->Index(), 3);
    // make gives null for a name outside the sets.
    EXPECT_EQ(ioControlSets::make(QStringLiteral("btnExit"), 0, w), nullptr);
}

TEST(IoControlSets, MemberMadeWithoutIndex_IsMemberZero)
{
    // Made without an index, a member reports Index 0; setName holds its set's name as a static
    // string.
    ioControlSets::lblNameIO label;
    EXPECT_EQ(label.Index(), 0);
    EXPECT_STREQ(ioControlSets::lblNameIO::setName, "lblNameIO");
}

TEST(IoControlSets, SenderOfAnotherSet_ReachesNoRow)
{
    IoPanelRig rig;
    if (!rig.isValid())
        GTEST_SKIP() << "no pseudo-terminal";
    MainWindow &w = rig.window();
    // A "Set Low" member handed to the "Set High" handler, and a stray button.
    w.btnSetHighIO_Action(*w.btnSetLowIO(3));
    QPushButton stray;
    stray.setProperty("Index", 2);
    w.btnSetHighIO_Action(stray);
    EXPECT_TRUE(rig.takeQueued().empty());
    EXPECT_TRUE(w.txtValueIO(3)->text().isEmpty());
    // The right member works.
    w.btnSetHighIO_Action(*w.btnSetHighIO(3));
    EXPECT_EQ(rig.takeQueuedTexts(), QStringList{QStringLiteral("IO3 VALUE HIGH")});
}

/*
 * Tests versionSequence, which queries firmware version, hardware version and operation mode in
 * turn. Replies are fed through the adapter as the serial path would deliver them. The fake window
 * records every call, so the tests can show that nothing is displayed until the last reply. They
 * also show which part of each reply is stored, that the mode is stored before the tabs are laid
 * out, and that the finished sequence detaches from the adapter.
 */
#include "protocol/serialCommand.h"
#include "protocol/serialQueue.h"
#include "protocol/versionSequence.h"
#include "support/DebugLogRecorder.h"
#include "support/FakeWindow.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Adapter = zelvoHostAdapter;

// Records the adapter's mode at each layout, to show it is stored first.
class ModeWatchingWindow : public FakeWindow
{
public:
    // Holds the adapter's operationMode at each layout call. When this matches the stored mode,
    // the mode was set before the tabs were updated.
    QStringList modesSeen;
    void updateTabsBasedOnMode(const QString &mode) override
    {
        modesSeen << adapter->operationMode;
        FakeWindow::updateTabsBasedOnMode(mode);
    }
};

class VersionSequence : public ::testing::Test
{
protected:
    // Each call makes a new adapter whose mode is "None", so any stored mode shows as a change.
    void SetUp() override
    {
        window.adapter = std::make_shared<Adapter>(QStringLiteral("fake"), QStringLiteral(" 0x1"));
        window.adapter->operationMode = QStringLiteral("None");
    }

    // Answers the written head with `reply` and returns the line queued next.
    QString answer(const QString &reply)
    {
        // Marks the queued head as written, then delivers the reply through the adapter. An empty
        // result means nothing is queued next.
        EXPECT_NE(window.queue.markHeadSent(), nullptr);
        window.adapter->receiveSerial(reply, window);
        auto next = window.queue.peek();
        return next ? next->cmd : QString();
    }

    ModeWatchingWindow window;
};

TEST_F(VersionSequence, Constructor_HoldsTheThreeQueries)
{
    versionSequence sequence;
    EXPECT_EQ(sequence.name, "version");
    ASSERT_EQ(sequence.commands.size(), 3u);
    const struct
    {
        QString cmd;
        Adapter::zelvoSerialCommManagerState state;
    } expected[] = {
        {"+FWVER", Adapter::stateGetFWVersion},
        {"+HWVER", Adapter::stateGetHWVersion},
        {"+MODE 0 ?", Adapter::stateGetOperationMode},
    };
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(sequence.commands[i]->cmd, expected[i].cmd);
        EXPECT_EQ(sequence.commands[i]->cmdEnum, expected[i].state);
        EXPECT_TRUE(sequence.commands[i]->sequence);
    }
    EXPECT_TRUE(sequence.isComplete());
}

TEST_F(VersionSequence, Replies_AreStoredAndShownAtTheEnd)
{
    // The stored versions keep every character from the first blank on, that blank included, or
    // the whole reply if there is none. The stored mode is the third word, and it is empty when
    // that word is missing.
    const struct
    {
        const char *name;
        QString fw, hw, mode;
        QString fwStored, hwStored, modeStored;
    } cases[] = {
        {"plain", "-FWVER 1.2.3", "-HWVER B", "-MODE 0 I2C", " 1.2.3", " B", "I2C"},
        {"two words keep the rest", "-FWVER 1.0 beta", "-HWVER  2", "-MODE 0 SPI", " 1.0 beta", "  2", "SPI"},
        {"error replies", "-NG", "-NG", "-NG", "-NG", "-NG", ""},
        {"no blank keeps the whole reply", "1.2.3", "", "-MODE 0 ", "1.2.3", "", ""},
        {"short mode reply", "-FWVER 9", "-HWVER 9", "-MODE", " 9", " 9", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp() runs again for each case, so each case starts with a fresh adapter and a clean
        // recorder and queue.
        SetUp();
        window.calls.clear();
        window.modesSeen.clear();
        window.queue.removeAll();
        auto sequence = std::make_shared<versionSequence>();
        window.adapter->activeSequence = sequence;
        sequence->beginSequence();
        ASSERT_EQ(window.queue.peek()->cmd, "+FWVER");

        // An empty text would release without decoding; send a blank-free placeholder instead.
        const QString hwReply = c.hw.isEmpty() ? QStringLiteral("X") : c.hw;
        // The placeholder has no blank, so it is expected back whole.
        const QString hwStored = c.hw.isEmpty() ? QStringLiteral("X") : c.hwStored;

        EXPECT_EQ(answer(c.fw), "+HWVER");
        EXPECT_EQ(answer(hwReply), "+MODE 0 ?");
        // No window call happens before the last reply.
        EXPECT_TRUE(window.calls.isEmpty()) << window.calls.join(u';').toStdString();
        // Nothing is queued after the third reply.
        EXPECT_EQ(answer(c.mode), "");

        EXPECT_EQ(window.adapter->fwVersion, c.fwStored);
        EXPECT_EQ(window.adapter->hwVersion, hwStored);
        EXPECT_EQ(window.adapter->operationMode, c.modeStored);
        EXPECT_EQ(window.modesSeen, QStringList{c.modeStored});
        EXPECT_EQ(window.calls, (QStringList{"updateTabsBasedOnMode(" + c.modeStored + ")",
                                             "setFWVersionCaption(" + c.fwStored + ")",
                                             "setHWVersionCaption(" + hwStored + ")",
                                             "setModeFooterCaption(Mode: " + c.modeStored + ")"}));
        // When the sequence finishes it clears itself from the adapter, and sentIndex ends at 4.
        EXPECT_EQ(window.adapter->activeSequence, nullptr);
        EXPECT_EQ(sequence->sentIndex, 4);
    }
}

TEST_F(VersionSequence, HandleResponse_LogsTheBaseLine)
{
    // Calling handleResponse() on the sequence directly goes to the base handler, which logs the
    // reply.
    DebugLogRecorder log;
    versionSequence sequence;
    sequence.beginSequence();
    sequence.handleResponse(QStringLiteral("-FWVER 1"));
    EXPECT_TRUE(log.contains(QStringLiteral("Default base class handler: response-FWVER 1")));
}

} // namespace

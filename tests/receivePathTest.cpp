#include "protocol/serialQueue.h"
#include "support/ConnectedWindowRig.h"
#include "support/DebugLogRecorder.h"
#include "support/EventLoopWait.h"

#include <gtest/gtest.h>

#include <chrono>

// Replies through the window's own receive side: the quiet-gap framing of its
// serial port hands each chunk to the connected adapter's decoder.

using namespace std::chrono_literals;

namespace {
const QString rxPrefix = QStringLiteral("zelvo.receiveSerial: rxData = ");

QStringList receivedTexts(const DebugLogRecorder &log)
{
    QStringList texts;
    for (const QString &message : log.messages())
        if (message.startsWith(rxPrefix))
            texts << message.mid(rxPrefix.size());
    return texts;
}
} // namespace

// Replies that arrive together form one chunk: it answers the head command
// only, and the next command goes out and is released by its own reply.
TEST(ReceivePath, SeveralRepliesInOneWrite_AreOneChunkReleasingOneCommand)
{
    ConnectedWindowRig rig;
    if (!rig.isValid())
        GTEST_SKIP() << "no pseudo-terminal";
    rig.fake.on(QStringLiteral("+LED 1 0 0"), FakeAdapter::answer(QStringLiteral("-OK\r\n-OK")));
    rig.fake.on(QStringLiteral("+LED 2 0 0"), FakeAdapter::answer(QStringLiteral("-OK")));
    DebugLogRecorder log;
    rig.adapter->setLEDRGB(1, 0, 0);
    rig.adapter->setLEDRGB(2, 0, 0);

    ASSERT_TRUE(EventLoopWait::until([&] { return rig.window().commandQueue()->size() == 0; }, 5s));
    EventLoopWait::run(100ms); // room for a chunk that should not come
    EXPECT_EQ(rig.fake.lines(), (QStringList{"+LED 1 0 0", "+LED 2 0 0"}));
    EXPECT_EQ(receivedTexts(log), (QStringList{"-OK-OK\r\n", "-OK"}));
}

// A reply that is only a line end still answers its command: the queue moves
// on instead of waiting for ever (there is no reply time-out).
TEST(ReceivePath, BareLineEndReply_ReleasesItsCommand)
{
    ConnectedWindowRig rig;
    if (!rig.isValid())
        GTEST_SKIP() << "no pseudo-terminal";
    rig.fake.on(QStringLiteral("+LED 1 2 3"), FakeAdapter::answer(QString()));
    rig.fake.on(QStringLiteral("+MODE 0 ?"), FakeAdapter::answer(QStringLiteral("-MODE 0 IO")));
    DebugLogRecorder log;
    rig.adapter->setLEDRGB(1, 2, 3);
    rig.adapter->getOperationMode();

    ASSERT_TRUE(EventLoopWait::until([&] { return rig.window().lblModeFooter()->text() == "Mode: IO"; }, 5s))
        << rig.fake.lines().join(u'|').toStdString();
    EXPECT_EQ(rig.fake.lines().mid(0, 2), (QStringList{"+LED 1 2 3", "+MODE 0 ?"}));
    EXPECT_EQ(receivedTexts(log).mid(0, 2), (QStringList{"", "-MODE 0 IO"}));
}
